#pragma once
#include <string>
#include <vector>

namespace cvx {
// `clayvoxen list [--json]`: the stored projects, newest first.
int RunListCommand(const std::vector<std::string>& args);
}  // namespace cvx
