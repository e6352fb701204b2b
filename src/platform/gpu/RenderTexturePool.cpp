/*
 * Recycles render targets through one process-wide list guarded by a mutex. GetTemporary takes a
 * matching target out of the list or creates one, and ReleaseTemporary puts it back and destroys
 * the oldest beyond the limit.
 */
#include "platform/gpu/RenderTexturePool.h"

#include <algorithm>
#include <vector>
#include <mutex>

namespace cvx::RenderTexturePool {

namespace {
struct Pool {
    std::mutex mutex;
    std::vector<RenderTexture> free;  // oldest given back first; room reserved, so steady use allocates nothing
    // One more than MAX_FREE, because a release appends first and trims afterwards.
    Pool() { free.reserve(MAX_FREE + 1); }
    Stats counts;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

RenderTexture GetTemporary(int width, int height, RenderTextureFormat format) {
    width = std::max(1, width);
    height = std::max(1, height);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    std::erase_if(pool.free, [](const RenderTexture& t) { return !t; });  // destroyed by a holder
    // The most recently given back match: it is the likeliest still in cache.
    for (auto it = pool.free.rbegin(); it != pool.free.rend(); ++it) {
        RenderTextureData& t = **it;
        if (t.width() == width && t.height() == height && t.format() == format) {
            // Copied before the erase, so that `t` still refers to a live target afterwards.
            RenderTexture target = *it;
            // A reverse iterator's base() points one element further on, so it is advanced first
            // to erase the matched element itself.
            pool.free.erase(std::next(it).base());
            t.MarkPooled(true, false);
            // The previous user may have changed these modes.
            t.setFilterMode(FilterMode::Point);
            t.setWrapMode(TextureWrapMode::Clamp);
            ++pool.counts.reused;
            return target;
        }
    }
    RenderTexture target = CreateRenderTexture(width, height, format);
    target->MarkPooled(true, false);
    ++pool.counts.created;
    return target;
}

void ReleaseTemporary(const RenderTexture& target) {
    if (!target || !target->fromPool() || target->isFree()) return;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    target->MarkPooled(true, true);
    pool.free.push_back(target);
    while (pool.free.size() > MAX_FREE) {
        // Destroyed explicitly, since dropping the pool's handle would not free a target that
        // others still hold.
        pool.free.front().Destroy();
        pool.free.erase(pool.free.begin());
    }
}

Stats stats() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    Stats s = pool.counts;
    // Targets destroyed by a holder stay listed until the next GetTemporary, so only live ones are
    // counted.
    s.free = static_cast<size_t>(std::count_if(pool.free.begin(), pool.free.end(), [](const RenderTexture& t) {
        return static_cast<bool>(t);
    }));
    return s;
}

void Clear() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    for (auto& t : pool.free) t.Destroy();
    pool.free.clear();
    pool.counts = {};
}

}  // namespace cvx::RenderTexturePool
