/*
 * Keeps sprites in a recency list and finds them through a map of list iterators. A hit moves its
 * node to the front, an addition goes in at the front and evicts from the back, and removal takes
 * an entry out of both containers before destroying its sprite. List and map must change together,
 * since an iterator left in the map after its node is erased would dangle.
 */
#include "model/ThumbnailCache.h"

#include <functional>
#include <utility>

namespace cvx {

std::unique_ptr<ThumbnailCache> ThumbnailCache::s_thumbnailCache;

void ThumbnailCache::CacheEntry::DestroySprite() {
    if (!sprite) return;
    sprite->texture.Destroy();
    sprite.Destroy();
}

size_t ThumbnailCache::KeyHash::operator()(const Key& key) const {
    const size_t a = std::hash<std::string>{}(key.projectId);
    const size_t b = std::hash<std::string>{}(key.frameId);
    // Mixing in shifted copies of a makes the result depend on order, so swapping the two ids
    // normally gives a different hash.
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

ThumbnailCache& ThumbnailCache::Instance() {
    if (!s_thumbnailCache) s_thumbnailCache = std::make_unique<ThumbnailCache>();
    return *s_thumbnailCache;
}

Sprite ThumbnailCache::GetThumbnail(const std::string& projectId, const std::string& frameId) {
    auto found = _cacheDict.find(Key{projectId, frameId});
    if (found == _cacheDict.end()) return {};
    // splice relinks the node without copying it, so the iterator held in _cacheDict stays valid.
    _cacheList.splice(_cacheList.begin(), _cacheList, found->second);
    return found->second->sprite;
}

void ThumbnailCache::AddThumbnail(const std::string& projectId, const std::string& frameId, Sprite sprite) {
    Key key{projectId, frameId};
    if (auto found = _cacheDict.find(key); found != _cacheDict.end()) {
        found->second->sprite = std::move(sprite);
        return;
    }
    _cacheList.push_front(CacheEntry{projectId, frameId, std::move(sprite)});
    _cacheDict.emplace(std::move(key), _cacheList.begin());
    if (m_manageManually) return;
    // With 49 entries held, an addition makes 50 and one is evicted. It is a loop because a list
    // filled under manual management may need to lose many.
    while (_cacheList.size() >= static_cast<size_t>(MAX_THUMBS)) {
        const Key oldest{_cacheList.back().projectId, _cacheList.back().frameId};  // a copy: the entry goes
        RemoveThumbnail(oldest.projectId, oldest.frameId);
    }
}

void ThumbnailCache::RemoveThumbnail(const std::string& projectId, const std::string& frameId) {
    auto found = _cacheDict.find(Key{projectId, frameId});
    if (found == _cacheDict.end()) return;
    CacheEntry entry = std::move(*found->second);
    _cacheList.erase(found->second);
    _cacheDict.erase(found);
    entry.DestroySprite();
}

void ThumbnailCache::CleanCache() {
    EntryList entries = std::move(_cacheList);
    // A moved-from list has no guaranteed content, so it is emptied explicitly.
    _cacheList.clear();
    _cacheDict.clear();
    for (CacheEntry& entry : entries) entry.DestroySprite();
}

}  // namespace cvx
