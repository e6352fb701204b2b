/*
 * Gives the archive code its error texts, its flush to disk and the parent directory in which
 * temporary files are made.
 */
#include "platform/archive/DurableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cvx::zipdetail {

std::string SystemErrorText(int err) { return std::strerror(err); }

bool SyncPath(const std::filesystem::path& path) {
    // Read-only access is enough for fsync, and a directory cannot be opened for writing.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    // close may change errno, so the value left by fsync is kept across it.
    int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

std::filesystem::path ParentDirectory(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace cvx::zipdetail
