/*
 * Clears up or sets aside directories and files that unfinished work left behind. Deleting and
 * recovering both start with a rename, so a project directory leaves its place in one step or
 * stays whole where it was. Slow removal comes after that and may fail without harm, because
 * EmptyDeletedArea can finish it later. Problems are logged, and only DeleteProjectDirectory
 * reports one to its caller.
 */
#include "model/LibraryHousekeeping.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx::LibraryHousekeeping {

namespace fs = std::filesystem;

namespace {
// Taken when the program starts: every temporary older than this belongs
// to a write that can no longer finish.
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now();

// Flushes the directory's own entries, which is what makes a rename in it last through a power
// cut. Best effort: a directory that cannot be opened is skipped.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path DeletedArea() { return Paths::DataDir() / kDeletedAreaName; }
}  // namespace

bool IsAtomicWriteTemporary(std::string_view name) {
    constexpr std::string_view marker = ".tmp-";
    // The shortest match has 13 characters: the dot, one name character, the 5 of the marker and 6
    // at the end, as in ".a.tmp-Ab12Cd". The check also keeps the subtraction below from wrapping
    // around.
    if (name.size() < 1 + 1 + marker.size() + 6 || name.front() != '.') return false;
    const size_t at = name.size() - 6 - marker.size();
    if (name.substr(at, marker.size()) != marker) return false;
    for (char c : name.substr(at + marker.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

void SweepStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsAtomicWriteTemporary(name)) continue;
        std::error_code fileEc;
        // The last fileEc test matters: when the time cannot be read, last_write_time returns the
        // smallest time, which would pass for a stale file.
        if (!it->is_regular_file(fileEc) || it->last_write_time(fileEc) >= kProcessStart || fileEc) continue;
        if (fs::remove(it->path(), fileEc)) Log::Info("Removed a stale temporary file " + it->path().string());
    }
}

bool DeleteProjectDirectory(const fs::path& projectDir, std::string* error) {
    std::error_code ec;
    // Nothing there counts as deleted. symlink_status does not follow links, so a dangling link
    // still counts as present.
    if (fs::symlink_status(projectDir, ec).type() == fs::file_type::not_found) return true;
    fs::create_directories(DeletedArea(), ec);
    // A fresh name for each deletion, so the rename cannot hit what an earlier one left.
    const fs::path parked = DeletedArea() / NewGuid();
    if (ec || ::rename(projectDir.c_str(), parked.c_str()) != 0) {
        const std::string why =
            "cannot delete " + projectDir.string() + ": " + (ec ? ec.message() : std::string(std::strerror(errno)));
        Log::Error(why);
        if (error) *error = why;
        return false;
    }
    // Flushed before the removal starts, so that a crash during it should not bring back a
    // half-emptied project.
    SyncDirectory(projectDir.parent_path());
    fs::remove_all(parked, ec);
    // The project has already left the library, so leftovers are worth a warning and the result is
    // still true.
    if (ec) Log::Warning("Could not remove " + parked.string() + " yet: " + ec.message());
    return true;
}

void EmptyDeletedArea() {
    std::error_code ec;
    if (fs::symlink_status(DeletedArea(), ec).type() == fs::file_type::not_found) return;
    fs::remove_all(DeletedArea(), ec);
    if (ec) Log::Warning("Could not empty " + DeletedArea().string() + ": " + ec.message());
}

// Temporaries go first, since one alone would make the directory look as if it held files. If the
// emptiness check itself fails, the directory is moved, not removed.
void SettleDirectoryWithoutDescription(const fs::path& projectDir) {
    SweepStaleTemporaries(projectDir);
    std::error_code ec;
    // A trash here holds only what a first save was replacing: it counts as
    // the user's files like everything else.
    if (fs::is_empty(projectDir, ec) && !ec) {
        fs::remove(projectDir, ec);
        if (!ec) Log::Info("Removed the empty project directory " + projectDir.string());
        return;
    }
    const fs::path area = Paths::DataDir() / kRecoveredName;
    fs::create_directories(area, ec);
    fs::path target = area / projectDir.filename();
    // Finds a free name so that earlier recoveries are kept: "abc", then "abc-2", then "abc-3".
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = area / (projectDir.filename().string() + "-" + std::to_string(n));
    if (::rename(projectDir.c_str(), target.c_str()) != 0) {
        Log::Warning("The project directory " + projectDir.string() +
                     " has no description and could not be moved to " + area.string() + ": " + std::strerror(errno));
        return;
    }
    Log::Warning("The project directory " + projectDir.string() + " had no description; its files are in " +
                 target.string());
}

}  // namespace cvx::LibraryHousekeeping
