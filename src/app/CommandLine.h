#pragma once

namespace cvx {
// Parses the command line and runs what it asks for; returns the exit code.
int RunCommandLine(int argc, char** argv);
}  // namespace cvx
