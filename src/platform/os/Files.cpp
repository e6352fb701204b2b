/*
 * Reads whole files into memory and replaces files in one step. The public readers are thin
 * wrappers around ReadWholeInto, which works on a descriptor and refuses anything but a regular
 * file. WriteFileAtomic goes through a fixed order of temporary file, write, fsync, close, rename
 * and directory fsync, and removes the temporary file when a step up to the rename fails. Its
 * writes draw on a process-wide budget that tests can set to imitate a full disk.
 */
#include "platform/os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace cvx {

namespace {
// Returns false so that a failing function can store the reason and return in one statement.
bool Why(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Plain POSIX reads: stream reads of a directory or a failing device throw
// from inside the standard library instead of reporting an error. The open
// does not block, so a FIFO or device in a file's place is refused instead
// of hanging the reader.
template <class Buffer>
bool ReadWholeInto(const std::filesystem::path& path, Buffer& out, uint64_t maxBytes = UINT64_MAX,
                   std::string* error = nullptr) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY stops a
    // terminal at this path from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Why(error, std::strerror(errno));
    struct stat st {};
    // The check uses the open descriptor rather than the path, so it describes the same file that
    // is read below even if the path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Why(error, "not a regular file");
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Why(error, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    // The reported size is just a first guess. Without a limit, a 10-byte file fills the buffer,
    // which grows to 4106 bytes; the next read returns 0 and the buffer is cut back to 10. This
    // also reads files that report a size of 0 but have content, as many under /proc do.
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (true) {
        if (got == out.size()) {  // the file may have grown
            if (out.size() >= maxBytes) {
                ::close(fd);
                return Why(error, "larger than " + std::to_string(maxBytes) + " bytes");
            }
            out.resize(static_cast<size_t>(std::min<uint64_t>(out.size() + 4096, maxBytes)));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            return Why(error, std::strerror(err));
        }
        // The buffer has room for at least one byte at this point, so 0 means the end of the file.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Drops the unused tail, which is also what remains when the file shrank after fstat.
    out.resize(got);
    return true;
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::filesystem::path& path) {
    Buffer out;
    if (!ReadWholeInto(path, out)) return std::nullopt;
    return out;
}
}  // namespace

std::optional<std::string> ReadFileTextAtMost(const std::filesystem::path& path, uint64_t maxBytes,
                                              std::string* error) {
    std::string out;
    if (!ReadWholeInto(path, out, maxBytes, error)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

bool ReadFileBytesInto(const std::filesystem::path& path, std::vector<uint8_t>& into) {
    return ReadWholeInto(path, into);
}

namespace {
// Takes the error number as an argument because close and unlink in the caller's cleanup may
// change errno.
bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}
}  // namespace

namespace {
constexpr int64_t kNoBudget = -1;
std::atomic<int64_t> g_writeBudget{kNoBudget};

// How much of `wanted` the budget lets through; 0 (errno ENOSPC) when spent.
size_t TakeFromBudget(size_t wanted) {
    // With 10 bytes left, a request for 4 gets 4, a following one for 8 gets the remaining 6, and
    // the next gets 0 with ENOSPC. When another thread changes the budget first, the failed
    // exchange reloads `left` and the loop recomputes the share.
    int64_t left = g_writeBudget.load();
    while (left != kNoBudget) {
        const int64_t take = std::min<int64_t>(left, static_cast<int64_t>(wanted));
        if (g_writeBudget.compare_exchange_weak(left, left - take)) {
            if (take == 0) errno = ENOSPC;
            return static_cast<size_t>(take);
        }
    }
    return wanted;
}
}  // namespace

void SetWriteBudgetForTesting(std::optional<uint64_t> bytes) {
    // Capped because a larger value would turn negative in the cast; UINT64_MAX would become -1
    // and read as no limit.
    g_writeBudget = bytes ? static_cast<int64_t>(std::min<uint64_t>(*bytes, INT64_MAX)) : kNoBudget;
}

std::optional<uint64_t> WriteBudgetLeftForTesting() {
    const int64_t left = g_writeBudget.load();
    if (left == kNoBudget) return std::nullopt;
    return static_cast<uint64_t>(left);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string* error) {
    // The temporary file has to be in the target's own directory, since rename cannot move a file
    // across file systems. A bare file name has no parent, so the current directory is used.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-XXXXXX";
    std::string tmpl = (dir / name).string();
    // mkstemp replaces the X characters in `tmpl` with the name it chose, which unlink and rename
    // use later. It creates the file readable by its owner alone, hence the change of mode that
    // follows.
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file in " + dir.string(), errno);
    ::fchmod(fd, 0644);

    size_t written = 0;
    while (written < bytes.size()) {
        const size_t allowed = TakeFromBudget(bytes.size() - written);
        // A spent budget takes the same path as a failed write, with errno already set by
        // TakeFromBudget.
        ssize_t n = allowed == 0 ? -1 : ::write(fd, bytes.data() + written, allowed);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            return Fail(error, "cannot write " + path.string(), err);
        }
        // A write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Fail(error, "cannot flush " + path.string(), err);
    }
    // Some file systems report a write error only on close, so the old file is not replaced until
    // this succeeds.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return Fail(error, "cannot close " + path.string(), err);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return Fail(error, "cannot replace " + path.string(), err);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Failures here are ignored, because the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

}  // namespace cvx
