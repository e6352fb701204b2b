/*
 * Starts programs in two ways after resolving the name through FindExecutable. SpawnDetached forks
 * twice and learns from a pipe whether exec worked, then forgets the program. ChildProcess uses
 * posix_spawn and keeps the pid and the read end of a stdout pipe; Poll has to be called
 * repeatedly to empty that pipe and to reap the child. A positive m_pid means a child not yet
 * reaped, and it is reset once waiting has settled, so no later signal can hit a reused pid.
 */
#include "platform/os/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace cvx {
namespace {

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

bool IsExecutableFile(const std::filesystem::path& path) {
    struct stat info {};
    // Directories usually pass the X_OK test too, hence the check for a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The C view of an argument vector; the strings must outlive it.
std::vector<char*> CArgv(std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (std::string& a : argv) out.push_back(a.data());
    // exec and posix_spawn find the end of the arguments by this null pointer.
    out.push_back(nullptr);
    return out;
}

// Repeats a wait that a signal interrupted. With WNOHANG a result of 0 means the child is still
// running; a negative result is a real error, such as no such child.
pid_t WaitRetrying(pid_t pid, int* status, int options) {
    for (;;) {
        const pid_t r = ::waitpid(pid, status, options);
        if (r >= 0 || errno != EINTR) return r;
    }
}

}  // namespace

std::filesystem::path FindExecutable(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path path(name);
        return IsExecutableFile(path) ? path : std::filesystem::path();
    }
    const char* env = std::getenv("PATH");
    // The fallback applies only when PATH is unset; a PATH set to nothing has no directories and
    // finds nothing.
    const std::string_view dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    // The bound is inclusive so that a last entry is handled like the others: for "/a:" begin
    // reaches 3, yields an empty entry, becomes 4 and ends the loop.
    while (begin <= dirs.size()) {
        size_t end = dirs.find(':', begin);
        if (end == std::string_view::npos) end = dirs.size();
        const std::string_view dir = dirs.substr(begin, end - begin);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        begin = end + 1;
    }
    return {};
}

bool SpawnDetached(const std::vector<std::string>& argvIn, std::string* error) {
    if (argvIn.empty()) return Fail(error, "no program to start");
    const std::filesystem::path exe = FindExecutable(argvIn[0]);
    if (exe.empty()) return Fail(error, argvIn[0] + " not found");

    // Everything the children use is prepared here: between fork and exec
    // only async-signal-safe calls are allowed (other threads may hold the
    // allocator's locks).
    std::vector<std::string> argv = argvIn;
    std::vector<char*> cargv = CArgv(argv);
    const std::string exePath = exe.string();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return Fail(error, std::string("pipe: ") + std::strerror(errno));

    const pid_t middle = ::fork();
    if (middle < 0) {
        // Saved first, because the close calls may overwrite errno.
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Fail(error, std::string("fork: ") + std::strerror(err));
    }
    if (middle == 0) {
        ::close(report[0]);
        // The second fork lets the middle process exit at once, so the program is orphaned and its
        // new parent reaps it.
        const pid_t program = ::fork();
        if (program < 0) {
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(1);
        }
        if (program == 0) {
            ::setsid();  // out of our terminal's job control
            // The signal mask and an ignored SIGPIPE both survive exec, so without this the
            // program would start with ours.
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            const int devNull = ::open("/dev/null", O_RDONLY);
            // If stdin was closed, open itself returns 0; closing it then would take away the
            // stdin just made.
            if (devNull >= 0 && devNull != 0) {
                ::dup2(devNull, 0);
                ::close(devNull);
            }
            // Our descriptors stay ours; the report pipe closes on exec too.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            ::execve(exePath.c_str(), cargv.data(), environ);
            // Reached only when execve failed. The report pipe is still open here, since
            // close_range merely marked it to close on exec.
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }

    ::close(report[1]);
    int status = 0;
    // Reaps the middle process, which exits without waiting for the program, so this wait is
    // short.
    WaitRetrying(middle, &status, 0);
    // The pipe reaches end of file when exec succeeds (close-on-exec) and
    // carries errno when it fails.
    int childErrno = 0;
    ssize_t got;
    do {
        // Our write end must already be closed, or end of file would not arrive after a successful
        // exec and this read would block.
        got = ::read(report[0], &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof childErrno))
        return Fail(error, "cannot start " + exePath + ": " + std::strerror(childErrno));
    return true;
}

ChildProcess::~ChildProcess() {
    Terminate();
    ClosePipe();
}

bool ChildProcess::Start(const std::vector<std::string>& argvIn, std::string* error) {
    if (running()) return Fail(error, "a child is running already");
    if (argvIn.empty()) return Fail(error, "no program to start");
    const std::filesystem::path exe = FindExecutable(argvIn[0]);
    if (exe.empty()) return Fail(error, argvIn[0] + " not found");

    // From here the previous run's results are gone, even if starting fails below; the checks
    // above leave them readable.
    ClosePipe();
    m_output.clear();
    m_truncated = false;
    m_exitedNormally = false;
    m_exitCode = -1;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return Fail(error, std::string("pipe: ") + std::strerror(errno));
    // Only our end is non-blocking; the child writes as usual.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // Must follow the dup2: it closes the pipe's original descriptors as well, leaving the child
    // only 0, 1 and 2.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Ignored signals stay ignored across exec, so all are set back to their defaults.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv = argvIn;
    std::vector<char*> cargv = CArgv(argv);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, &attributes, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    // posix_spawn returns the error number itself, so the message is made from rc and not errno.
    if (rc != 0) {
        ::close(fds[0]);
        return Fail(error, "cannot start " + exe.string() + ": " + std::strerror(rc));
    }
    // Set only on success, so a failed start leaves running() false.
    m_pid = pid;
    m_pipe = fds[0];
    return true;
}

bool ChildProcess::Poll() {
    // Emptying the pipe on each call also keeps the child going, as it would block writing to a
    // full one.
    DrainOutput();
    if (m_pid <= 0) return true;
    int status = 0;
    const pid_t r = WaitRetrying(m_pid, &status, WNOHANG);
    // Still running, even if its stdout has reached end of file: a child may close that early.
    if (r == 0) return false;
    if (r < 0) {
        // Someone else reaped it (SIGCHLD ignored): the status is lost.
        m_pid = -1;
        m_exitedNormally = false;
        m_exitCode = -1;
        ClosePipe();
        return true;
    }
    DrainOutput();  // everything it wrote before exiting is in the pipe now
    ClosePipe();
    Finish(status);
    return true;
}

void ChildProcess::Terminate() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        // Nonzero covers both a reaped child and a failed wait; in either case nothing is left to
        // wait for. The 50 rounds of 2 ms give roughly 100 ms of grace, during which the caller is
        // blocked.
        if (WaitRetrying(m_pid, &status, WNOHANG) != 0) {
            m_pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        // Waiting without WNOHANG is acceptable here, since SIGKILL cannot be caught or ignored.
        WaitRetrying(m_pid, &status, 0);
        m_pid = -1;
    }
    m_exitedNormally = false;
    m_exitCode = SIGTERM;
    // Output not yet read is dropped; only what earlier polls collected remains.
    ClosePipe();
}

void ChildProcess::DrainOutput() {
    if (m_pipe < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pipe, buffer, sizeof buffer);
        if (n > 0) {
            // Cannot wrap, as appends are capped at the room left. With 576 bytes of room, a read
            // of 4096 keeps 576 and sets the flag; reading then continues so the child does not
            // stall.
            const size_t room = MAX_OUTPUT - m_output.size();
            const auto got = static_cast<size_t>(n);
            m_output.append(buffer, got < room ? got : room);
            if (got > room) m_truncated = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) ClosePipe();  // every writer has closed it
        return;                   // EAGAIN: nothing more for now
    }
}

void ChildProcess::ClosePipe() {
    if (m_pipe >= 0) ::close(m_pipe);
    // The reset makes repeated calls harmless and turns DrainOutput into a no-op.
    m_pipe = -1;
}

// Decodes a status from a successful wait: exit(3) gives a normal end with code 3, death by
// SIGKILL an abnormal one with code 9.
void ChildProcess::Finish(int status) {
    m_pid = -1;
    if (WIFEXITED(status)) {
        m_exitedNormally = true;
        m_exitCode = WEXITSTATUS(status);
    } else {
        m_exitedNormally = false;
        m_exitCode = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
}

}  // namespace cvx
