/*
 * Decides whether the stored library can be used before a command relies on it. Both directories
 * go through the same test, which tells "not there yet" from "there but unusable" and prints the
 * reason for a refusal on stderr.
 */
#include "app/DataDirCheck.h"

#include <dirent.h>
#include <sys/stat.h>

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
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // no data yet
        // A symbolic-link loop or a file in the path is no empty library.
        std::fprintf(stderr, "clayvoxen: cannot use the data directory %s: %s\n", dir.c_str(), std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "clayvoxen: the data directory %s is not a directory\n", dir.c_str());
        return false;
    }
    // stat needs no read permission on the directory itself, so only opening it shows that it can
    // be listed.
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        std::fprintf(stderr, "clayvoxen: cannot read the data directory %s: %s\n", dir.c_str(), std::strerror(errno));
        return false;
    }
    ::closedir(d);
    return true;
}
}  // namespace

// The first failure ends the test, so only one reason is printed.
bool CheckDataDirReadable() { return Readable(Paths::DataDir()) && Readable(AppData::projectsPath()); }

}  // namespace cvx
