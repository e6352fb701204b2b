#pragma once
// Where the app keeps its files: the private data directory (projects and
// "appdata"), a cache directory for temporary export files, and the read-only
// asset directory.
#include <filesystem>

namespace cvx::Paths {

// Private data directory: the override, else $XDG_DATA_HOME/clayvoxen, else
// ~/.local/share/clayvoxen.
std::filesystem::path DataDir();
// Temporary cache: inside the overridden data directory when there is one
// (tests and portable use), else $XDG_CACHE_HOME/clayvoxen or ~/.cache/clayvoxen.
std::filesystem::path CacheDir();
// Read-only assets: the override, else PREFIX/share/clayvoxen of a binary
// installed as PREFIX/bin/clayvoxen, else the source tree's assets/ when run
// from the build tree, else the configured install prefix's.
std::filesystem::path AssetsDir();
// The user guide: PREFIX/share/doc/clayvoxen of an installed binary, else
// the source tree's docs/ when run from the build tree.
std::filesystem::path DocsDir();
// Assets the build generates (the edition's configuration); empty when the
// generated files live in AssetsDir itself (an installed copy).
std::filesystem::path GeneratedAssetsDir();

void SetDataDirOverride(const std::filesystem::path& dir);
void SetAssetsDirOverride(const std::filesystem::path& dir);
void ClearOverrides();

}  // namespace cvx::Paths
