/*
 * Reads each entry's metadata from the central directory into a list, without inflating any data.
 * The handle from OpenZipForReading lives until the function returns, which keeps the borrowed zip
 * pointer usable throughout the loop.
 */
#include "platform/archive/ZipList.h"

#include "platform/archive/ZipHandles.h"

namespace cvx {

using zipdetail::OpenZipForReading;
using zipdetail::ZipErrorText;

ArchiveResult<std::vector<ZipEntryInfo>> ListZipEntries(const std::filesystem::path& archive) {
    auto opened = OpenZipForReading(archive);
    if (!opened) return ArchiveError{opened.message()};
    zip_t* zip = opened.value().get();

    std::vector<ZipEntryInfo> entries;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(zip, 0));
    entries.reserve(count);
    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // One unreadable entry fails the whole call, and the entries gathered so far are dropped,
        // so a caller never mistakes a partial list for a complete one.
        if (zip_stat_index(zip, i, 0, &st) != 0)
            return ArchiveError{"cannot read archive " + archive.string() + ": " + ZipErrorText(zip_get_error(zip))};
        ZipEntryInfo info;
        info.name = st.name ? st.name : "";
        info.size = st.size;
        info.compressedSize = st.comp_size;
        info.method = st.comp_method == ZIP_CM_STORE     ? ZipMethod::Store
                      : st.comp_method == ZIP_CM_DEFLATE ? ZipMethod::Deflate
                                                         : ZipMethod::Other;
        entries.push_back(std::move(info));
    }
    return entries;
}

}  // namespace cvx
