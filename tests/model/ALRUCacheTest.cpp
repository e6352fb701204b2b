#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "model/ALRUCache.h"
#include "platform/image/Picture.h"
#include "platform/os/Clock.h"

namespace cvx {
namespace {

// Pictures by key; keys in `failing` fail to load. Every picture made is
// kept in `made` so the test can see which were destroyed.
class PictureCache : public ALRUCache<Picture> {
public:
    // A third entry makes the cache full, so it settles at two.
    std::function<bool(size_t)> isFull = [](size_t count) { return count > 2; };
    std::set<std::string> failing;
    std::map<std::string, int> loads;
    std::map<std::string, Picture> made;
    int destroyCalls = 0;

    // Clear has to run here: once the base destructor runs, virtual calls no longer reach this
    // class's DestroyItem.
    ~PictureCache() override { Clear(); }

protected:
    bool IsFull() override { return isFull(_cacheDict.size()); }
    void DestroyItem(Picture& item) override {
        // Also counts the empty picture stored for a failed load.
        ++destroyCalls;
        item.Destroy();
    }
    Picture LoadItem(const std::string& id) override {
        ++loads[id];
        if (failing.count(id)) return {};
        Picture p = CreatePicture(2, 2, PixelFormat::RGB24, false);
        made[id] = p;
        return p;
    }
};

TEST(ALRUCache, EvictsTheLeastRecentlyUsed) {
    PictureCache cache;
    for (const char* key : {"b1", "b2", "b3"}) EXPECT_TRUE(cache.GetOrLoad(key)) << key;
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_FALSE(cache.Contains("b1"));
    EXPECT_FALSE(cache.made["b1"]);  // destroyed
    EXPECT_TRUE(cache.made["b2"]);
    EXPECT_TRUE(cache.made["b3"]);

    // The order, oldest first, was b2, b3. This hit turns it into b3, b2, so loading b4 pushes out
    // b3.
    Picture b2 = cache.GetOrLoad("b2");  // a hit refreshes b2
    EXPECT_TRUE(b2 == cache.made["b2"]);
    EXPECT_EQ(cache.loads["b2"], 1);
    EXPECT_TRUE(cache.GetOrLoad("b4"));
    EXPECT_TRUE(cache.Contains("b2"));
    EXPECT_TRUE(cache.Contains("b4"));
    EXPECT_FALSE(cache.Contains("b3"));
    EXPECT_FALSE(cache.made["b3"]);
    EXPECT_TRUE(b2);

    // An evicted key loads again.
    EXPECT_TRUE(cache.GetOrLoad("b1"));
    EXPECT_EQ(cache.loads["b1"], 2);
}

// Every clock the app has stands still: recency must still order the
// entries, each eviction taking exactly the least recently used.
TEST(ALRUCache, KeepsTheOrderWhileTheClockStandsStill) {
    Clock::SetTestUtcTicks(Clock::kTicksAtUnixEpoch);
    Clock::SetTestMonotonicSeconds(5.0);
    PictureCache cache;
    cache.isFull = [](size_t count) { return count > 3; };
    for (const char* key : {"k0", "k1", "k2"}) cache.GetOrLoad(key);
    const struct {
        const char* hit;
        const char* load;
        const char* evicted;
    } steps[] = {{"k0", "k3", "k1"}, {"k2", "k4", "k0"}, {"k4", "k5", "k3"}, {"k2", "k6", "k4"}};
    for (const auto& s : steps) {
        cache.GetOrLoad(s.hit);
        cache.GetOrLoad(s.load);
        EXPECT_FALSE(cache.Contains(s.evicted)) << s.load;
        EXPECT_EQ(cache.count(), 3u);
    }
    Clock::SetTestUtcTicks(std::nullopt);
    Clock::SetTestMonotonicSeconds(std::nullopt);
}

TEST(ALRUCache, AFailedLoadIsCachedAsNoneUntilEvicted) {
    PictureCache cache;
    cache.failing = {"bad"};
    EXPECT_FALSE(cache.GetOrLoad("bad"));
    EXPECT_FALSE(cache.GetOrLoad("bad"));
    EXPECT_EQ(cache.loads["bad"], 1);
    EXPECT_TRUE(cache.Contains("bad"));

    cache.GetOrLoad("x");
    cache.GetOrLoad("y");  // evicts "bad", the oldest
    EXPECT_FALSE(cache.Contains("bad"));
    EXPECT_EQ(cache.destroyCalls, 1);  // DestroyItem saw the none value
    cache.failing.clear();
    EXPECT_TRUE(cache.GetOrLoad("bad"));
    EXPECT_EQ(cache.loads["bad"], 2);
}

TEST(ALRUCache, NeverEvictsTheKeyJustLoaded) {
    PictureCache cache;
    // Always full, so eviction can stop only by sparing the newest key, which leaves one entry.
    cache.isFull = [](size_t) { return true; };
    Picture a = cache.GetOrLoad("a");
    EXPECT_TRUE(a);
    EXPECT_EQ(cache.count(), 1u);
    Picture b = cache.GetOrLoad("b");
    EXPECT_TRUE(b);
    EXPECT_FALSE(a);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.Contains("b"));
    // Hits do not evict.
    EXPECT_TRUE(cache.GetOrLoad("b"));
    EXPECT_EQ(cache.loads["b"], 1);
}

TEST(ALRUCache, ClearDestroysEveryItem) {
    PictureCache cache;
    cache.failing = {"bad"};
    cache.GetOrLoad("a");
    cache.GetOrLoad("bad");
    cache.Clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.destroyCalls, 2);
    EXPECT_FALSE(cache.made["a"]);
}

// Items need not be handles: here the cache owns plain values and counts
// what it gives up.
class SquareCache : public ALRUCache<int> {
public:
    std::vector<int> destroyed;

protected:
    bool IsFull() override { return _cacheDict.size() > 3; }
    void DestroyItem(int& item) override { destroyed.push_back(item); }
    int LoadItem(const std::string& id) override { return std::stoi(id) * std::stoi(id); }
};

TEST(ALRUCache, HoldsPlainValuesInAccessOrder) {
    SquareCache cache;
    for (const char* key : {"1", "2", "3", "1", "4", "5", "1", "6"}) cache.GetOrLoad(key);
    // After 1, 2, 3 the repeated 1 moves to the back. Loading 4 drops 2 (value 4), loading 5 drops
    // 3 (value 9), and after another hit on 1, loading 6 drops 4 (value 16).
    EXPECT_EQ(cache.destroyed, (std::vector<int>{4, 9, 16}));
    EXPECT_EQ(cache.GetOrLoad("1"), 1);
    EXPECT_TRUE(cache.Contains("5"));
    EXPECT_TRUE(cache.Contains("6"));
}

}  // namespace
}  // namespace cvx
