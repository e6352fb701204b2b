/*
 * Works out the folders for data, cache, assets and documentation without creating any. Data and
 * cache come from the override, then the XDG variable, then HOME. Assets are looked up in the
 * override, beside an installed binary, in the source tree for a build-tree run, and finally at
 * the compiled-in install path. The overrides are plain statics without a lock, so they must not
 * change while another thread asks for a path.
 */
#include "platform/os/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "BuildInfo.h"

namespace cvx::Paths {
namespace {
std::filesystem::path& DataOverride() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& AssetsOverride() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path FromXdg(const char* variable, const char* homeFallback) {
    const char* xdg = std::getenv(variable);
    // A relative value is ignored. XDG_DATA_HOME=/srv/data gives /srv/data/clayvoxen; when it is
    // unset, HOME=/home/user gives /home/user/.local/share/clayvoxen.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "clayvoxen";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? home : "/tmp";
    return base / homeFallback / "clayvoxen";
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

bool RunsFromBuildTree() {
    const std::string exe = ExecutablePath().string();
    // The trailing slash keeps a sibling such as /src/build2 from matching /src/build.
    const std::string build = std::string(build::kBuildDir) + "/";
    return exe.compare(0, build.size(), build) == 0;
}

// PREFIX/share of an installed binary (PREFIX/bin/clayvoxen), when the
// installed assets are there; checked before the build tree so that a copy
// installed into a folder of the build tree still reads its own.
std::filesystem::path InstalledShareDir() {
    const auto exe = ExecutablePath();
    if (exe.empty()) return {};
    // /usr/bin/clayvoxen leads to /usr/share.
    auto share = exe.parent_path().parent_path() / "share";
    std::error_code ec;
    if (!std::filesystem::is_directory(share / "clayvoxen" / "config", ec)) return {};
    return share;
}
}  // namespace

std::filesystem::path DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    return FromXdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path CacheDir() {
    // One data override moves the cache too, so both stay under the same folder.
    if (!DataOverride().empty()) return DataOverride() / "cache";
    return FromXdg("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path AssetsDir() {
    if (!AssetsOverride().empty()) return AssetsOverride();
    if (auto share = InstalledShareDir(); !share.empty()) return share / "clayvoxen";
    if (RunsFromBuildTree()) return build::kSourceAssetsDir;
    return build::kInstallDataDir;
}

std::filesystem::path DocsDir() {
    if (auto share = InstalledShareDir(); !share.empty()) return share / "doc" / "clayvoxen";
    if (RunsFromBuildTree()) return build::kSourceDocsDir;
    return build::kInstallDocsDir;
}

std::filesystem::path GeneratedAssetsDir() {
    // An installed copy gets an empty path, meaning there is no such folder.
    if (!InstalledShareDir().empty()) return {};
    if (RunsFromBuildTree()) return build::kGeneratedAssetsDir;
    return {};
}

void SetDataDirOverride(const std::filesystem::path& dir) { DataOverride() = dir; }
void SetAssetsDirOverride(const std::filesystem::path& dir) { AssetsOverride() = dir; }
// An empty path counts as no override, so clearing restores the normal lookup.
void ClearOverrides() {
    DataOverride().clear();
    AssetsOverride().clear();
}

}  // namespace cvx::Paths
