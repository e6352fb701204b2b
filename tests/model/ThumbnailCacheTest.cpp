/*
 * Exercises the shared thumbnail cache, which holds sprites by project and image id and normally
 * keeps at most 49. A sprite or picture tests false once it has been destroyed, so the tests hold
 * on to their own handles and use them to see what the cache evicted. The cache is one object for
 * the whole process, so the fixture empties it and restores automatic eviction around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/SpriteExtensions.h"
#include "model/ThumbnailCache.h"

namespace cvx {
namespace {

class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        cache().CleanCache();
        // Manual management would otherwise carry over into the next test and switch eviction off
        // there.
        cache().setManageManually(false);
    }
    static ThumbnailCache& cache() { return ThumbnailCache::Instance(); }

    static Sprite NewSprite() { return SpriteExtensions::CreateSpriteQuickly(CreatePicture(2, 2, PixelFormat::RGB24, false)); }
    static std::string Id(int i) { return "frame-" + std::to_string(i) + ".jpg"; }

    // Adds Id(0)..Id(n-1) under project "p" and returns their sprites.
    static std::vector<Sprite> AddMany(int n, std::vector<Picture>* pictures = nullptr) {
        std::vector<Sprite> sprites;
        for (int i = 0; i < n; ++i) {
            sprites.push_back(NewSprite());
            // Pictures are collected separately because they cannot be reached through a sprite
            // that has been destroyed.
            if (pictures) pictures->push_back(sprites.back()->texture);
            cache().AddThumbnail("p", Id(i), sprites.back());
        }
        return sprites;
    }
};

TEST_F(ThumbnailCacheTest, InstanceIsOneObject) { EXPECT_EQ(&ThumbnailCache::Instance(), &cache()); }

TEST_F(ThumbnailCacheTest, SixtyAdditionsKeepTheFortyNineNewest) {
    std::vector<Picture> pictures;
    const std::vector<Sprite> sprites = AddMany(60, &pictures);
    EXPECT_EQ(cache().count(), 49u);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const auto index = static_cast<size_t>(i);
        // 60 additions minus 49 kept leaves 11 to evict: the oldest, 0 to 10.
        const bool evicted = i < 11;
        EXPECT_EQ(static_cast<bool>(sprites[index]), !evicted);
        EXPECT_EQ(static_cast<bool>(pictures[index]), !evicted);
        // A hit also moves the entry to the front, but nothing is added afterwards, so these
        // lookups cannot change what is evicted.
        EXPECT_TRUE(cache().GetThumbnail("p", Id(i)) == (evicted ? Sprite{} : sprites[index]));
    }
}

TEST_F(ThumbnailCacheTest, AGetMovesTheEntryToTheFront) {
    const std::vector<Sprite> sprites = AddMany(49);
    // The cache is exactly full. This lookup makes entry 0 the newest, so entry 1 is next to go.
    EXPECT_TRUE(cache().GetThumbnail("p", Id(0)) == sprites[0]);
    cache().AddThumbnail("p", "new.jpg", NewSprite());
    EXPECT_EQ(cache().count(), 49u);
    EXPECT_TRUE(sprites[0]);
    EXPECT_FALSE(sprites[1]);  // the oldest after the hit
}

TEST_F(ThumbnailCacheTest, ReAddSwapsOnlyTheSprite) {
    const std::vector<Sprite> sprites = AddMany(49);
    Sprite replacement = NewSprite();
    // Adding under a key already present changes the sprite in place: the count stays at 49 and
    // the old sprite is not destroyed.
    cache().AddThumbnail("p", Id(0), replacement);
    EXPECT_EQ(cache().count(), 49u);
    EXPECT_TRUE(sprites[0]) << "the replaced sprite belongs to the caller now";

    // Id(0) kept its place as the oldest, so the next addition evicts it.
    cache().AddThumbnail("p", "new.jpg", NewSprite());
    EXPECT_FALSE(cache().GetThumbnail("p", Id(0)));
    EXPECT_FALSE(replacement);
    EXPECT_TRUE(sprites[0]);
    // One addition evicts one entry, and that was Id(0), so its neighbour is untouched.
    EXPECT_TRUE(sprites[1]);
}

TEST_F(ThumbnailCacheTest, ProjectsSharingAnImageIdDoNotCollide) {
    Sprite original = NewSprite(), imported = NewSprite();
    cache().AddThumbnail("original", "same.jpg", original);
    cache().AddThumbnail("imported", "same.jpg", imported);
    EXPECT_EQ(cache().count(), 2u);
    EXPECT_TRUE(cache().GetThumbnail("original", "same.jpg") == original);
    EXPECT_TRUE(cache().GetThumbnail("imported", "same.jpg") == imported);
    // Removal goes by project as well as image id, so the sprite of the other project must
    // survive.
    cache().RemoveThumbnail("original", "same.jpg");
    EXPECT_FALSE(original);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(cache().GetThumbnail("imported", "same.jpg") == imported);
}

TEST_F(ThumbnailCacheTest, RemoveAndCleanDestroySpritesAndPictures) {
    const std::vector<Sprite> sprites = AddMany(3);
    // Taken before the removal, while the sprites can still be followed to their pictures.
    const Picture picture0 = sprites[0]->texture, picture1 = sprites[1]->texture;
    cache().RemoveThumbnail("p", Id(0));
    // Removing an unknown key changes nothing, as the count of 2 below shows.
    cache().RemoveThumbnail("p", "absent.jpg");
    EXPECT_FALSE(sprites[0]);
    EXPECT_FALSE(picture0);
    EXPECT_EQ(cache().count(), 2u);
    cache().CleanCache();
    EXPECT_EQ(cache().count(), 0u);
    EXPECT_FALSE(sprites[1]);
    EXPECT_FALSE(picture1);
    EXPECT_FALSE(sprites[2]);
}

TEST_F(ThumbnailCacheTest, ManualManagementNeverEvicts) {
    cache().setManageManually(true);
    const std::vector<Sprite> sprites = AddMany(60);
    EXPECT_EQ(cache().count(), 60u);
    EXPECT_TRUE(sprites[0]);
    cache().setManageManually(false);
    // Switching back does not have to trim by itself; this addition does. 61 entries minus 49 is
    // 12, so 0 to 11 go and 12 is the oldest one kept.
    cache().AddThumbnail("p", "new.jpg", NewSprite());
    EXPECT_EQ(cache().count(), 49u);
    EXPECT_FALSE(sprites[11]);
    EXPECT_TRUE(sprites[12]);
}

TEST_F(ThumbnailCacheTest, GetOfAnAbsentKeyGivesNone) {
    AddMany(2);
    EXPECT_FALSE(cache().GetThumbnail("p", "absent.jpg"));
    // Id(0) is cached under "p", so asking for it under another project finds nothing.
    EXPECT_FALSE(cache().GetThumbnail("other", Id(0)));
}

}  // namespace
}  // namespace cvx
