#pragma once
// Owning handles for libzip objects and its error texts; used only inside
// the archive code.
#include <zip.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/archive/ArchiveResult.h"

namespace cvx::zipdetail {

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
// Discarding never writes: handles that must write call zip_close themselves.
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

std::string ZipErrorText(zip_error_t* error);
std::string ZipErrorText(int code);

// Opens an existing archive read-only. Without libzip's consistency check
// (ZIP_CHECKCONS): it refuses the common archives whose sizes follow the
// data in descriptors, and it is not needed, since entries are read by the
// central directory and their bytes counted and checked by CRC. It would
// also refuse duplicate names without saying which; the extraction plan
// reports them by name.
ArchiveResult<ZipPtr> OpenZipForReading(const std::filesystem::path& archive);

// An entry name fit for a message: quoted, control bytes and backslashes
// escaped so that hostile names cannot forge lines.
std::string QuoteEntryName(std::string_view name);

}  // namespace cvx::zipdetail
