#pragma once
#include <string>
#include <vector>

namespace cvx {
// `clayvoxen export PROJECT --format mp4|gif|zip [-o FILE] [--json]` and
// `clayvoxen export --all --format mp4 -o DIR [--json]`: the app's exporters
// on a headless engine.
int RunExportCommand(const std::vector<std::string>& args);
}  // namespace cvx
