/*
 * Loads a background's full picture on a cache miss, by way of its descriptor; an empty result is
 * cached too, so a failure is not retried until evicted.
 */
#include "model/BackgroundsCache.h"

#include "model/FrameOperations.h"
#include "platform/os/Log.h"

namespace cvx {

Picture BackgroundsCache::LoadItem(const std::string& id) {
    const auto def = m_lookup ? m_lookup(id) : std::nullopt;
    if (!def) return {};  // the lookup has said why
    const std::string path = def->imagePath();
    Picture picture = FrameOperations::LoadTextureFromFile(path);
    if (!picture) Log::Error("Failed to load background texture at: " + path);
    return picture;
}

}  // namespace cvx
