#pragma once
// A keyed cache that evicts the least recently used entries while the
// subclass says it is full. Recency is an access counter, not a clock: a
// clock can tie or step back and then make the entry just loaded look the
// oldest. The entry a miss has just loaded is never evicted by that miss.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace cvx {

template <class T>
struct CacheEntry {
    std::string id;
    T value;
    uint64_t lastAccessed = 0;  // the cache's access counter at the last use
};

template <class T>
class ALRUCache {
public:
    virtual ~ALRUCache() = default;

    // The cached item; on a miss LoadItem's result, cached even when it is
    // none (a failed load is remembered until evicted), then the least
    // recently used other entries are destroyed while IsFull().
    T GetOrLoad(const std::string& key) {
        const uint64_t now = ++m_accessCounter;
        if (auto it = _cacheDict.find(key); it != _cacheDict.end()) {
            it->second.lastAccessed = now;
            return it->second.value;
        }
        T value = LoadItem(key);
        _cacheDict.insert_or_assign(key, CacheEntry<T>{key, value, now});
        while (IsFull()) {
            auto oldest = _cacheDict.end();
            for (auto it = _cacheDict.begin(); it != _cacheDict.end(); ++it) {
                if (it->first == key) continue;
                if (oldest == _cacheDict.end() || it->second.lastAccessed < oldest->second.lastAccessed) oldest = it;
            }
            if (oldest == _cacheDict.end()) break;  // only the new entry is left
            DestroyItem(oldest->second.value);
            _cacheDict.erase(oldest);
        }
        return value;
    }

    // DestroyItem on every cached item, then forgets them all. A subclass
    // that owns its items calls this from its own destructor.
    void Clear() {
        for (auto& [id, entry] : _cacheDict) DestroyItem(entry.value);
        _cacheDict.clear();
    }

    size_t count() const { return _cacheDict.size(); }
    bool Contains(const std::string& key) const { return _cacheDict.count(key) != 0; }

protected:
    virtual bool IsFull() = 0;
    // Also called with the none value of a failed load.
    virtual void DestroyItem(T& item) = 0;
    virtual T LoadItem(const std::string& id) = 0;

    std::unordered_map<std::string, CacheEntry<T>> _cacheDict;

private:
    uint64_t m_accessCounter = 0;
};

}  // namespace cvx
