/*
 * Copies a regular file by filling a temporary file in the target's directory and giving it the
 * target's name as the last step. CopyFileAtomic checks both ends, streams the data and flushes
 * it, and Claim then renames it, or links it where no-replace renames are not supported. A failure
 * up to and including that step removes the temporary file.
 */
#include "platform/os/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cvx {
namespace {

// Returns false in every case, so callers can report and return in one expression. An err of 0
// means there is no system error text to append.
bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = err ? what + ": " + std::strerror(err) : what;
    return false;
}

// Gives the finished temporary file the target's name.
bool Claim(const std::string& temp, const std::filesystem::path& target, bool replaceExisting, std::string* error) {
    if (replaceExisting) {
        if (::rename(temp.c_str(), target.c_str()) == 0) return true;
        return Fail(error, "cannot replace " + target.string(), errno);
    }
    // The kernel tests for the target and renames in one step. A separate check beforehand would
    // leave a gap in which another process could create the file and lose it.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return Fail(error, target.string() + " exists already", 0);
    // These three errors mean that the flag or the call is not supported here; other errors are
    // final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Fail(error, "cannot create " + target.string(), errno);
    // File systems without no-replace renames: a hard link refuses an
    // existing name just as well.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) return Fail(error, target.string() + " exists already", 0);
    return Fail(error, "cannot create " + target.string(), errno);
}

}  // namespace

bool CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target,
                    bool replaceExisting, std::string* error) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(error, "cannot open " + source.string(), errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return Fail(error, source.string() + " is not a file", 0);
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        ::close(in);
        return Fail(error, target.string() + " is a directory", 0);
    }

    // A rename cannot cross file systems, so the temporary file must sit beside the target. A bare
    // name such as "a.zip" has no parent and uses the current directory.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string tempName = ".";
    tempName += target.filename().string();
    tempName += ".tmp-XXXXXX";
    std::string temp = (dir / tempName).string();
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return Fail(error, "cannot create a file in " + dir.string(), err);
    }
    ::fchmod(out, 0644);

    bool ok = true;
    std::vector<char> buffer(1 << 18);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = Fail(error, "cannot read " + source.string(), errno);
            break;
        }
        if (n == 0) break;
        // One write may take fewer bytes than asked, so the loop goes on from where the last one
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                ok = Fail(error, "cannot write " + target.string(), errno);
                break;
            }
            done += w;
        }
    }
    ::close(in);
    if (ok && ::fsync(out) != 0) ok = Fail(error, "cannot flush " + target.string(), errno);
    // The descriptor is closed even after a failure, but a close error is reported only if nothing
    // failed earlier, which keeps the first reason.
    if (::close(out) != 0 && ok) ok = Fail(error, "cannot close " + target.string(), errno);
    if (ok) ok = Claim(temp, target, replaceExisting, error);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the new name durable too.
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

}  // namespace cvx
