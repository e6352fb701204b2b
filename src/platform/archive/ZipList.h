#pragma once
// Lists the entries of a zip archive as the archive declares them (names
// unchecked, sizes as declared): for inspection, not for trust.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/ArchiveResult.h"

namespace cvx {

enum class ZipMethod : int32_t { Store = 0, Deflate = 1, Other = 2 };

struct ZipEntryInfo {
    std::string name;         // as stored, legacy encodings converted to UTF-8
    uint64_t size = 0;        // declared uncompressed size
    uint64_t compressedSize = 0;
    ZipMethod method = ZipMethod::Other;
};

// The entries in archive order.
ArchiveResult<std::vector<ZipEntryInfo>> ListZipEntries(const std::filesystem::path& archive);

}  // namespace cvx
