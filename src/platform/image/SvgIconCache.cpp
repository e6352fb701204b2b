/*
 * Looks a picture up by path and size and draws it on a miss.
 */
#include "platform/image/SvgIconCache.h"

#include "platform/image/SvgRaster.h"
#include "platform/os/Log.h"

namespace cvx {

Picture SvgIconCache::Get(const std::filesystem::path& path, int width, int height) {
    // A first request inserts an empty entry, which passes both tests below and gets drawn.
    Entry& entry = m_entries[Key{path.string(), width, height}];
    if (entry.failed) return {};
    if (entry.picture) return entry.picture;
    std::string error;
    entry.picture = SvgRaster::RasteriseFile(path, width, height, &error);
    if (!entry.picture) {
        entry.failed = true;
        Log::Warning("Icon not drawn: " + error);
    }
    return entry.picture;
}

}  // namespace cvx
