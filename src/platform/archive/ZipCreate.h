#pragma once
// Packs the regular files of one directory into a zip archive, each as an
// entry at the archive root named by its file name. Subdirectories, symbolic
// links and special files are left out. The archive is written to a
// temporary file beside `archive`, flushed to disk and renamed into place,
// replacing an earlier file of that name: a failed run leaves the old file
// (or none) and no partial archive.
#include <cstdint>
#include <filesystem>

#include "platform/archive/ArchiveResult.h"

namespace cvx {

enum class ZipCompression : int32_t {
    // Entries in formats that are compressed already (JPEG, PNG, MP4, ...)
    // are stored: Deflate costs time on them and gains next to nothing.
    // Everything else is deflated.
    Auto = 0,
    // Every entry deflated (an entry that would grow is stored instead).
    DeflateAll = 1,
};

struct ZipCreateOptions {
    ZipCompression compression = ZipCompression::Auto;
};

// Fails, writing nothing, when a file name breaks the entry name rule of
// ZipEntryName.h: such an archive could not be imported again.
ArchiveStatus CreateZipFromDirectory(const std::filesystem::path& directory,
                                     const std::filesystem::path& archive,
                                     const ZipCreateOptions& options = {});

}  // namespace cvx
