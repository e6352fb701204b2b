#pragma once
#include <string>
#include <vector>

namespace cvx {
// `clayvoxen import FILE.zip [--json]`: imports as the app does and prints
// the new project's id; a refused archive exits with 2.
int RunImportCommand(const std::vector<std::string>& args);
}  // namespace cvx
