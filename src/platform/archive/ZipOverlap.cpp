/*
 * Finds entries of a zip archive whose stored bytes share part of the file, reading the file
 * directly instead of through libzip. The end record is located from the back of the file and
 * leads, through the Zip64 records if needed, to the central directory. Each central record then
 * yields one extent, completed from the entry's local header, and the extents are sorted and
 * compared. Structure that cannot be followed ends the search without an error, so success means
 * only that no overlap was found.
 */
#include "platform/archive/ZipOverlap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/ZipHandles.h"

namespace cvx::zipdetail {

namespace {

constexpr uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr uint32_t kZip64Locator = 0x07064b50;
constexpr uint32_t kZip64End = 0x06064b50;
constexpr uint32_t kCentralRecord = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;

// Reads a little-endian number of up to 8 bytes, highest byte first: 50 4b 05 06 becomes
// 0x06054b50. The caller must ensure that `bytes` bytes are readable at `p`.
uint64_t Le(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Owns the descriptor, hence no copying. If fstat fails the size stays 0, and every non-empty Read
// is refused.
class File {
public:
    explicit File(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) m_size = static_cast<uint64_t>(st.st_size);
    }
    ~File() {
        if (m_fd >= 0) ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return m_fd >= 0; }
    uint64_t size() const { return m_size; }
    bool Read(uint64_t offset, size_t count, std::vector<uint8_t>& into) const {
        // Subtracting rather than adding keeps a huge offset taken from the archive from wrapping
        // round. It also precedes the resize, so a false length cannot cause a large allocation.
        if (offset > m_size || count > m_size - offset) return false;
        into.resize(count);
        size_t got = 0;
        while (got < count) {
            ssize_t n = ::pread(m_fd, into.data() + got, count - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int m_fd;
    uint64_t m_size = 0;
};

// Half-open range of file offsets: `end` is the first byte after the entry's data.
struct Extent {
    uint64_t start = 0, end = 0;
    std::string name;
};

}  // namespace

ArchiveStatus CheckEntriesDoNotOverlap(const std::filesystem::path& archive) {
    const std::string where = "cannot extract " + archive.string() + ": ";
    // Anything this reader cannot follow, libzip has refused already or
    // will refuse while reading; only a clear overlap is reported here.
    File file(archive);
    if (!file.ok() || file.size() < 22) return {};
    std::vector<uint8_t> tail;
    // The end record has 22 fixed bytes and a comment whose 16-bit length allows at most 65535
    // more.
    const uint64_t tailSize = std::min<uint64_t>(file.size(), 22 + 65535);
    if (!file.Read(file.size() - tailSize, static_cast<size_t>(tailSize), tail)) return {};
    size_t eocd = tail.size();
    // Searches backwards, so the signature nearest the end of the file wins. The size check above
    // keeps the subtraction from underflowing; a 22-byte tail tests index 0 only.
    for (size_t i = tail.size() - 22 + 1; i-- > 0;)
        if (Le(&tail[i], 4) == kEndOfCentralDirectory) {
            eocd = i;
            break;
        }
    if (eocd == tail.size()) return {};
    const uint64_t eocdOffset = file.size() - tailSize + eocd;
    uint64_t count = Le(&tail[eocd + 10], 2), cdSize = Le(&tail[eocd + 12], 4), cdOffset = Le(&tail[eocd + 16], 4);
    // A saturated field means the real value is in the Zip64 end record, found through the 20-byte
    // locator directly before the end record.
    if ((count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) && eocdOffset >= 20) {
        std::vector<uint8_t> locator, end64;
        if (file.Read(eocdOffset - 20, 20, locator) && Le(locator.data(), 4) == kZip64Locator &&
            file.Read(Le(&locator[8], 8), 56, end64) && Le(end64.data(), 4) == kZip64End) {
            count = Le(&end64[32], 8);
            cdSize = Le(&end64[40], 8);
            cdOffset = Le(&end64[48], 8);
        }
    }
    std::vector<uint8_t> cd;
    if (!file.Read(cdOffset, static_cast<size_t>(std::min<uint64_t>(cdSize, file.size())), cd)) return {};

    std::vector<Extent> extents;
    std::vector<uint8_t> local;
    size_t at = 0;
    for (uint64_t i = 0; i < count && at + 46 <= cd.size() && Le(&cd[at], 4) == kCentralRecord; ++i) {
        const uint8_t* r = &cd[at];
        uint64_t compSize = Le(r + 20, 4), rawSize = Le(r + 24, 4), offset = Le(r + 42, 4);
        const size_t nameLen = Le(r + 28, 2), extraLen = Le(r + 30, 2), commentLen = Le(r + 32, 2);
        if (at + 46 + nameLen + extraLen + commentLen > cd.size()) break;
        // Zip64 sizes and offset, in this order, for the fields that overflowed.
        for (size_t e = at + 46 + nameLen; e + 4 <= at + 46 + nameLen + extraLen;) {
            const uint64_t id = Le(&cd[e], 2), len = Le(&cd[e + 2], 2);
            if (id == 0x0001) {
                size_t f = e + 4;
                const size_t stop = std::min<size_t>(e + 4 + len, at + 46 + nameLen + extraLen);
                // Only saturated fields occupy 8 bytes here: if just `offset` is 0xFFFFFFFF, the
                // first value is the offset.
                for (uint64_t* field : {&rawSize, &compSize, &offset})
                    if (*field == 0xFFFFFFFF && f + 8 <= stop) {
                        *field = Le(&cd[f], 8);
                        f += 8;
                    }
                break;
            }
            e += 4 + len;
        }
        Extent x;
        x.name.assign(reinterpret_cast<const char*>(r + 46), nameLen);
        x.start = offset;
        if (!file.Read(offset, 30, local) || Le(local.data(), 4) != kLocalHeader) {
            at += 46 + nameLen + extraLen + commentLen;
            continue;  // libzip reports a missing local header itself
        }
        // Name and extra lengths come from the local header, as they may differ from the central
        // copy. With offset 100, a 5-byte name, no extra and 20 data bytes, the end is 155; an
        // entry starting at 155 does not overlap.
        x.end = offset + 30 + Le(&local[26], 2) + Le(&local[28], 2) + compSize;
        extents.push_back(std::move(x));
        at += 46 + nameLen + extraLen + commentLen;
    }
    // After sorting, comparing neighbours suffices: an extent reaching into any later one also
    // reaches past the start of its immediate successor.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    for (size_t i = 1; i < extents.size(); ++i)
        if (extents[i].start < extents[i - 1].end)
            return ArchiveError{where + "entries " + QuoteEntryName(extents[i - 1].name) + " and " +
                                QuoteEntryName(extents[i].name) + " overlap"};
    return {};
}

}  // namespace cvx::zipdetail
