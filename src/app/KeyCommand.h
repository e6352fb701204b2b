#pragma once
#include <string>
#include <vector>

namespace cvx {
// `clayvoxen key PICTURE.jpg [--background ID|FILE] [--pick X,Y | --color
// R,G,B] [--tolerance T] [-o COMPOSITE.jpg] [--mask MASK.png]`: keys one
// picture as the app re-keys a frame, with the stored key settings unless
// told otherwise, and writes the composite (JPEG) and the mask (8-bit grey
// PNG, white where the subject is). Exit codes: 0 ok, 2 a file that cannot
// be read or written, 64 usage.
int RunKeyCommand(const std::vector<std::string>& args);
}  // namespace cvx
