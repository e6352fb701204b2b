/*
 * Tests the data directory and then the projects directory before a command reads them, printing
 * the reason on failure.
 */
#include "app/DataDirCheck.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/AppData.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace {
bool Readable(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return true;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "clayvoxen: the data directory %s is not a directory\n", dir.c_str());
        return false;
    }
    // Opening the directory tests real access rather than permission bits, and leaves the cause in
    // errno for the message.
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        std::fprintf(stderr, "clayvoxen: cannot read the data directory %s: %s\n", dir.c_str(), std::strerror(errno));
        return false;
    }
    ::closedir(d);
    return true;
}
}  // namespace

// The second check runs only if the first passes, so at most one message is printed.
bool CheckDataDirReadable() { return Readable(Paths::DataDir()) && Readable(AppData::projectsPath()); }

}  // namespace cvx
