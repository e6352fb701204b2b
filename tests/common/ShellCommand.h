#pragma once
// Runs a shell command line in a test and collects what it writes to
// standard output, with its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace cvx::test {

struct CommandResult {
    int code = -1;  // -1 when it did not exit normally or could not start
    std::string out;
};

inline CommandResult RunShellCommand(const std::string& commandLine) {
    CommandResult r;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cvx::test
