/*
 * Feeds TutorialsList::FromJson inline JSON and a folder path, then checks which records survive,
 * in what order, and how their file names are joined to that folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/TutorialsList.h"

namespace cvx {
namespace {

// Records name files inside the tutorials folder only; a broken record is
// skipped and the others kept.
TEST(TutorialsList, KeepsGoodRecordsInOrderAndSkipsBrokenOrUnsafeOnes) {
    const auto list = TutorialsList::FromJson(nlohmann::json::parse(R"({"tutorials": [
        {"titleId": "A", "clip": "a.mp4", "thumbnail": "a.jpg"},
        {"titleId": "B", "videoURL": "https://example.org/b.mp4"},
        {"clip": "untitled.mp4"},
        {"titleId": "NO_SOURCE"},
        {"titleId": "CLIMBS", "clip": "../outside.mp4"},
        {"titleId": "FOLDER", "clip": "sub/inner.mp4"},
        {"titleId": "BAD_THUMB", "clip": "c.mp4", "thumbnail": "/etc/passwd"},
        "not a record",
        {"titleId": "C", "clip": "c.mp4"}
    ]})"),
                                              "/assets/tutorials");
    // Of nine records only A, B and the last C survive. BAD_THUMB has a usable clip, yet its bad
    // thumbnail drops the whole record.
    ASSERT_EQ(list.tutorials().size(), 3u);
    const TutorialData& a = list.tutorials()[0];
    EXPECT_EQ(a.titleId, "A");
    EXPECT_EQ(a.clip, "/assets/tutorials/a.mp4");
    EXPECT_EQ(a.thumbnail, "/assets/tutorials/a.jpg");
    EXPECT_EQ(a.sourceType(), TutorialData::ETutorialSource::Local);
    EXPECT_EQ(list.tutorials()[1].sourceType(), TutorialData::ETutorialSource::Streaming);
    EXPECT_EQ(list.tutorials()[2].titleId, "C");
    EXPECT_TRUE(list.tutorials()[2].thumbnail.empty());

    // A missing key, a value that is no array and a root that is no object are all valid JSON, and
    // each must give an empty list rather than an exception.
    for (const char* broken : {R"({})", R"({"tutorials": 3})", R"([1, 2])"})
        EXPECT_TRUE(TutorialsList::FromJson(nlohmann::json::parse(broken), "/x").tutorials().empty()) << broken;
}

}  // namespace
}  // namespace cvx
