#pragma once
// Helper programs (the desktop's file chooser, xdg-open) started from an
// argument vector, never through a shell: every string reaches the program
// as one argument, whatever characters it holds.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cvx {

// The executable a program name stands for: a name holding '/' as it is,
// otherwise the first executable file of that name in $PATH (empty entries
// are skipped rather than read as the current directory). Empty when there
// is none.
std::filesystem::path FindExecutable(std::string_view name);

// Starts argv[0] (found as FindExecutable does) with stdin from /dev/null
// and returns without waiting. The program runs as a grandchild that is
// re-parented at once, so it never becomes a zombie of ours and nothing has
// to reap it. False, with the reason in `error`, when it could not start
// (not found, not executable, exec failed).
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error = nullptr);

// A child whose standard output is collected and whose end is noticed by
// polling, so the caller's thread never waits for it.
class ChildProcess {
public:
    ChildProcess() = default;
    // Ends a child still running (SIGTERM, then SIGKILL) and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (found as FindExecutable does) with stdin from
    // /dev/null, stdout into a pipe and stderr inherited. False, with the
    // reason in `error`, when it could not start or a child is running.
    bool Start(const std::vector<std::string>& argv, std::string* error = nullptr);

    // Reads what the child has written so far and checks whether it has
    // ended, without blocking. True once it has ended (and been reaped).
    bool Poll();

    bool running() const { return m_pid > 0; }
    // After the end: whether it exited by itself, and its exit status
    // (the signal number when killed by one).
    bool exitedNormally() const { return m_exitedNormally; }
    int exitCode() const { return m_exitCode; }
    // What it wrote to stdout, up to MAX_OUTPUT bytes; `outputTruncated`
    // tells whether it wrote more.
    const std::string& output() const { return m_output; }
    bool outputTruncated() const { return m_truncated; }

    // Ends a running child now: SIGTERM, a short grace, then SIGKILL.
    void Terminate();

    static constexpr size_t MAX_OUTPUT = 1 << 20;

private:
    void DrainOutput();
    void ClosePipe();
    void Finish(int status);

    pid_t m_pid = -1;
    int m_pipe = -1;
    std::string m_output;
    bool m_truncated = false;
    bool m_exitedNormally = false;
    int m_exitCode = -1;
};

}  // namespace cvx
