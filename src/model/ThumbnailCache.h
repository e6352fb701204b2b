#pragma once
// The process-wide cache of thumbnail sprites shown by the strips, least
// recently used first out. Keyed by project id and image id together: an
// imported copy of a project carries the same image ids as its original.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/image/Picture.h"

namespace cvx {

class ThumbnailCache {
public:
    // Additions evict while this many entries or more are held, so at most
    // MAX_THUMBS - 1 stay.
    static constexpr int MAX_THUMBS = 50;

    // One cached thumbnail. The cache owns the sprite and its picture.
    struct CacheEntry {
        std::string projectId;
        std::string frameId;  // the image id
        Sprite sprite;

        // Destroys the sprite's picture, then the sprite; nothing without one.
        void DestroySprite();
    };

    // The instance, created empty on first use. Main thread only.
    static ThumbnailCache& Instance();

    // The cached sprite, which becomes the most recently used; none when absent.
    Sprite GetThumbnail(const std::string& projectId, const std::string& frameId);
    // Caches `sprite`. For a key already cached only the sprite is replaced:
    // the entry keeps its place and the sprite it held is not destroyed
    // (the caller replaced it knowingly). Otherwise the entry goes first and,
    // unless managed manually, the oldest entries are removed while 50 or
    // more are held; the new entry is never among them.
    void AddThumbnail(const std::string& projectId, const std::string& frameId, Sprite sprite);
    // Drops the entry and destroys its sprite and picture.
    void RemoveThumbnail(const std::string& projectId, const std::string& frameId);
    // Destroys every cached sprite and picture and empties the cache.
    void CleanCache();

    // When set, additions never evict.
    bool manageManually() const { return m_manageManually; }
    void setManageManually(bool value) { m_manageManually = value; }

    size_t count() const { return _cacheList.size(); }

private:
    struct Key {
        std::string projectId;
        std::string frameId;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using EntryList = std::list<CacheEntry>;

    static std::unique_ptr<ThumbnailCache> s_thumbnailCache;

    // Recency order, most recently added or used first; the map points into
    // it, so a hit moves its entry to the front without a search.
    EntryList _cacheList;
    std::unordered_map<Key, EntryList::iterator, KeyHash> _cacheDict;
    bool m_manageManually = false;
};

}  // namespace cvx
