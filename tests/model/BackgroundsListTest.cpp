/*
 * Checks how a background list is parsed from JSON and whether the shipped list matches its
 * picture files. The first two tests feed inline JSON to Parse and separate two outcomes: a bad
 * entry is dropped with a log line while the rest is kept, but a bad root folder or document shape
 * gives no list at all. The last test goes through LoadConfigured and then opens the listed
 * pictures under the assets directory.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/BackgroundsList.h"
#include "model/FrameOperations.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

TEST(BackgroundsList, ReadsTheListAndSkipsUnsafeOrRepeatedEntries) {
    LogCapture log;
    // Of nine entries, the first "sky" and "sea" survive. The seven others fail for a parent path,
    // a slash in the thumbnail name, ".." as id, a missing thumbnail, a numeric id, a non-object
    // entry and a repeated id.
    auto list = BackgroundsList::Parse(R"({"rootFolder": "backgrounds/studio", "backgrounds": [
        {"uniqueId": "sky", "thumbName": "sky-t.jpg", "imageName": "sky.jpg"},
        {"uniqueId": "up", "thumbName": "up-t.jpg", "imageName": "../../appdata"},
        {"uniqueId": "deep", "thumbName": "a/b.jpg", "imageName": "deep.jpg"},
        {"uniqueId": "..", "thumbName": "x-t.jpg", "imageName": "x.jpg"},
        {"uniqueId": "half", "imageName": "half.jpg"},
        {"uniqueId": 7, "thumbName": "n-t.jpg", "imageName": "n.jpg"},
        "nonsense",
        {"uniqueId": "sky", "thumbName": "sky2-t.jpg", "imageName": "sky2.jpg"},
        {"uniqueId": "sea", "thumbName": "sea-t.jpg", "imageName": "sea.jpg"}]})",
                                       "test");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->_rootFolder, "backgrounds/studio");
    ASSERT_EQ(list->_backgrounds.size(), 2u);
    EXPECT_EQ(list->_backgrounds[0].uniqueId, "sky");
    EXPECT_EQ(list->_backgrounds[0].imageName, "sky.jpg");
    EXPECT_EQ(list->_backgrounds[0].thumbName, "sky-t.jpg");
    EXPECT_EQ(list->_backgrounds[1].uniqueId, "sea");
    // One "Skipping" line per dropped entry: 9 listed minus 2 kept is 7.
    EXPECT_EQ(log.Count("Skipping"), 7u);
}

TEST(BackgroundsList, RejectsAFolderOutsideTheAssetsAndMalformedDocuments) {
    LogCapture log;
    // The first six documents have a bad or absent root folder, the seventh has an object where
    // the array belongs, and the last two are not a JSON object.
    for (const char* json : {R"({"rootFolder": "../outside", "backgrounds": []})",
                             R"({"rootFolder": "/etc", "backgrounds": []})",
                             R"({"rootFolder": "a/../..", "backgrounds": []})",
                             R"({"rootFolder": "a//b", "backgrounds": []})",
                             R"({"rootFolder": "", "backgrounds": []})",
                             R"({"backgrounds": []})",
                             R"({"rootFolder": "bg", "backgrounds": {}})",
                             R"([1, 2])",
                             "not json"})
        EXPECT_FALSE(BackgroundsList::Parse(json, "test")) << json;
    EXPECT_FALSE(BackgroundsList::LoadFromFile("/nonexistent/backgrounds.json"));
    EXPECT_TRUE(log.Contains("Background list not found: /nonexistent/backgrounds.json"));
}

// The backgrounds that ship with the app: all there, all full-size pictures.
TEST(BackgroundsList, TheShippedListNamesPicturesThatLoadAtFullSize) {
    Paths::ClearOverrides();
    auto list = BackgroundsList::LoadConfigured();
    ASSERT_TRUE(list);
    EXPECT_GE(list->_backgrounds.size(), 8u);
    std::set<std::string> ids;
    const auto root = Paths::AssetsDir() / list->_rootFolder;
    for (const auto& def : list->_backgrounds) {
        // insert().second is false when the id is already in the set, so a repeated id fails here
        // by name.
        EXPECT_TRUE(ids.insert(def.uniqueId).second) << def.uniqueId;
        Picture image = FrameOperations::LoadTextureFromFile(root / def.imageName);
        ASSERT_TRUE(image) << def.imageName;
        EXPECT_GE(image->width(), 1920) << def.imageName;
        EXPECT_GE(image->height(), 1080) << def.imageName;
        Picture thumb = FrameOperations::LoadTextureFromFile(root / def.thumbName);
        ASSERT_TRUE(thumb) << def.thumbName;
        EXPECT_LT(thumb->width(), image->width());
        // The tolerance leaves room for rounding to whole pixels: 1920x1080 is 1.778, a 240x134
        // thumbnail at 1.791 passes, and 240x133 at 1.805 does not.
        EXPECT_NEAR(static_cast<float>(thumb->width()) / static_cast<float>(thumb->height()),
                    static_cast<float>(image->width()) / static_cast<float>(image->height()), 0.02f);
        image.Destroy();
        thumb.Destroy();
    }
}

}  // namespace
}  // namespace cvx
