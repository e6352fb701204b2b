#pragma once
// How far a running export is: which stage, and how many of its frames that
// stage has done. Read once per frame by the progress display.
#include <string>

namespace cvx {

struct ExportProgress {
    std::string stage;  // "pictures", "encoding", "gallery", "archive"; empty when idle
    int done = 0;
    int total = 0;
};

}  // namespace cvx
