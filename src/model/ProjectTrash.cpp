/*
 * Moves a project's files into and out of a folder inside the project by rename, so no contents
 * are copied. Put and Restore both go through MoveNoReplace, which refuses to overwrite and leaves
 * errno for their log lines. Hold and Settle meet on a flock of the project directory: Holds share
 * it, while Settle wants it alone and gives up when another has it. The object keeps just the
 * path; the state itself is on disk.
 */
#include "model/ProjectTrash.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/os/Log.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {
// A rename or removal changes the entries of a directory, so it is the directory that needs the
// fsync. Failures are dropped here and callers get no sign of them.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Never over an existing file: a name in the trash may be a different
// generation of the same file.
bool MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL is how a file system without support for the flag answers; the check and plain rename
    // below stand in for it.
    if (errno != EINVAL) return false;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

ProjectTrash::Hold::Hold(const fs::path& projectDir) {
    m_fd = ::open(projectDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each Hold opens the directory anew and flock belongs to that opening, so even a Settle in
    // the same process conflicts with it. Shared locks let several Holds coexist.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_SH) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ProjectTrash::Hold::~Hold() {
    if (m_fd >= 0) ::close(m_fd);
}

ProjectTrash::ProjectTrash(fs::path projectDir) : m_projectDir(std::move(projectDir)) {}

bool ProjectTrash::Put(const std::string& name) const {
    const fs::path from = m_projectDir / name;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (::mkdir(folder().c_str(), 0755) != 0 && errno != EEXIST) {
        Log::Error("Cannot create the trash of " + m_projectDir.string() + ": " + std::strerror(errno));
        return false;
    }
    const fs::path to = folder() / name;
    if (::lstat(to.c_str(), &st) == 0) {
        // An older file of that name, from a save that never finished.
        std::error_code ec;
        // If this removal fails, the move below finds the name taken and Put returns false with
        // the file still in the project.
        fs::remove(to, ec);
    }
    if (!MoveNoReplace(from, to)) {
        Log::Error("Cannot move " + from.string() + " to the trash: " + std::strerror(errno));
        return false;
    }
    return true;
}

bool ProjectTrash::Restore(const std::string& name) const {
    const fs::path from = folder() / name, to = m_projectDir / name;
    if (MoveNoReplace(from, to)) return true;
    if (errno != ENOENT) Log::Error("Cannot take " + name + " back from the trash: " + std::strerror(errno));
    return false;
}

bool ProjectTrash::Remove(const std::string& name) const {
    std::error_code ec;
    const bool removed = fs::remove(folder() / name, ec);
    if (ec) Log::Error("Cannot remove " + name + " from the trash of " + m_projectDir.string() + ": " + ec.message());
    return removed;
}

std::vector<std::string> ProjectTrash::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

bool ProjectTrash::Empty() const {
    std::error_code ec;
    if (fs::symlink_status(folder(), ec).type() == fs::file_type::not_found) return true;
    fs::remove_all(folder(), ec);
    if (ec) {
        Log::Error("Cannot empty the trash of " + m_projectDir.string() + ": " + ec.message());
        return false;
    }
    SyncDirectory(m_projectDir);
    return true;
}

void ProjectTrash::Settle(const std::function<bool(const std::string&)>& stillNamed) const {
    std::error_code ec;
    if (fs::symlink_status(folder(), ec).type() == fs::file_type::not_found) return;
    const int dir = ::open(m_projectDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0 && ::flock(dir, LOCK_EX | LOCK_NB) != 0) {
        ::close(dir);
        Log::Info("The trash of " + m_projectDir.string() + " is held by an open editor; left as it is");
        return;
    }
    // Names returns a finished list, so the renames don't disturb a directory walk in progress.
    for (const auto& name : Names())
        if (stillNamed(name) && Restore(name))
            Log::Warning("Took " + name + " of " + m_projectDir.string() + " back from the trash");
    // Flushes the restored names before Empty starts deleting.
    SyncDirectory(m_projectDir);
    Empty();
    if (dir >= 0) ::close(dir);
}

}  // namespace cvx
