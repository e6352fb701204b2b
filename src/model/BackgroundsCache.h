#pragma once
// The full pictures of the green-screen backgrounds last used: at most two
// stay loaded. The cache owns them; an evicted picture is destroyed at once,
// and whoever still holds its handle (a camera showing it) sees it gone
// rather than dangling.
#include <functional>
#include <optional>
#include <string>

#include "model/ALRUCache.h"
#include "model/BackgroundImageDef.h"
#include "platform/image/Picture.h"

namespace cvx {

class BackgroundsCache : public ALRUCache<Picture> {
public:
    static constexpr size_t MAX_LOADED = 2;

    // How a background id becomes its descriptor (the catalogue's lookup).
    using DefinitionLookup = std::function<std::optional<BackgroundImageDef>(const std::string&)>;

    explicit BackgroundsCache(DefinitionLookup lookup) : m_lookup(std::move(lookup)) {}
    ~BackgroundsCache() override { Clear(); }
    BackgroundsCache(const BackgroundsCache&) = delete;
    BackgroundsCache& operator=(const BackgroundsCache&) = delete;

protected:
    bool IsFull() override { return _cacheDict.size() > MAX_LOADED; }
    void DestroyItem(Picture& item) override { item.Destroy(); }
    // The picture at the descriptor's image path; none, logged, when it does
    // not load.
    Picture LoadItem(const std::string& id) override;

private:
    DefinitionLookup m_lookup;
};

}  // namespace cvx
