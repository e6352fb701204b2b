#pragma once
// Unpacks a zip archive into a directory that does not exist yet.
//
// The archive is treated as hostile. Every entry is checked before anything
// is written: names must obey the rule of ZipEntryName.h; symbolic links and
// other special entries (by the Unix mode in the external attributes) are
// refused; so are encrypted entries, unsupported methods, a name given twice
// and a name that is both a file and a directory. Directory entries ("a/")
// are created; nested paths are accepted and their directories created, up
// to a depth limit, the folders they imply counting against the entry limit.
// Entries whose stored bytes overlap are refused. The declared sizes
// together must fit the byte budget; and since declared
// sizes can lie, the bytes are counted while inflating: an entry that
// inflates past its declared size is refused at once (a zip bomb stops
// within its first chunk), and one that falls short is refused too. CRC
// errors and truncated or corrupt data fail as well.
//
// The entries are written into a scratch directory beside the target
// (".<target name>.partial-XXXXXX"), flushed, and the scratch directory is
// renamed to the target at the end. On any failure the scratch directory is
// removed: the target never exists half-filled. Files are created 0644 and
// directories 0755 whatever the archive says.
#include <cstdint>
#include <filesystem>

#include "platform/archive/ArchiveResult.h"

namespace cvx {

struct ZipExtractLimits {
    // Entries and the folders their paths imply, counted together.
    uint64_t maxEntries = 100'000;
    // Path components of an entry, the file's own name included.
    uint64_t maxDepth = 32;
    // Inflated bytes of all entries together. The budget is further capped
    // by the free space of the target's file system less `freeSpaceMargin`.
    uint64_t maxTotalBytes = uint64_t{16} << 30;
    uint64_t freeSpaceMargin = uint64_t{256} << 20;
};

// `target` must not exist; its parent directory must.
ArchiveStatus ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target,
                         const ZipExtractLimits& limits = {});

}  // namespace cvx
