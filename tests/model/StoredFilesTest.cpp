/*
 * Checks how project and app data files are read, repaired and written back. JSON text, from
 * golden files or written inline, is parsed and handed to Project::Read, or is placed on disk for
 * AppData to load. Well-formed files must come back byte for byte, unsafe or clashing ids are
 * dropped with a log line, bad numbers give way to defaults, and a project from version 1.0 is
 * brought up to date by loading it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/FrameOperations.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {
namespace {

const std::filesystem::path kData = std::filesystem::path(CLAYVOXEN_TEST_DATA_DIR) / "store";

// The getters show that the members were understood, and the final comparison that nothing was
// lost or reformatted on the way. Either check alone would miss some mistakes: a member could be
// carried through unchanged and still be misread.
TEST(StoredFiles, ProjectFileReadsAndWritesBackByteForByte) {
    const std::string golden = *ReadFileText(kData / "project-golden.json");
    auto doc = StoredDocument::Parse(golden);
    ASSERT_TRUE(doc);
    auto p = Project::Read(doc->root());
    EXPECT_EQ(p->id(), "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    ASSERT_EQ(p->frameCount(), 2);
    EXPECT_FLOAT_EQ(p->GetFrame(0)->soundDuration(), 1.25f);
    EXPECT_TRUE(p->GetFrame(0)->usesGreenscreen());
    EXPECT_FALSE(p->GetFrame(1)->hasSound());
    EXPECT_EQ(p->clipboardCount(), 1);
    EXPECT_EQ(p->fps(), 12);
    EXPECT_TRUE(p->isInSoundEditing());
    // NaN is unequal even to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(p->obsoleteAspectRatio()));
    EXPECT_EQ(p->lastEdited(), 5249201342178426880LL);
    // The escaped quotes must be decoded here and escaped again by Serialize.
    EXPECT_EQ(p->title(), "The \"Clay\" Cat");
    EXPECT_EQ(p->desiredAspectRatio(), Int2(16, 9));
    EXPECT_EQ(p->desiredCameraFrameSize(), Int2(1920, 1080));
    EXPECT_EQ(p->customBackgroundIds().size(), 1u);
    EXPECT_EQ(p->Serialize(), golden);
}

TEST(StoredFiles, AppDataFileReadsAndWritesBackByteForByte) {
    test::TempDataDir dir;
    const std::string golden = *ReadFileText(kData / "appdata-golden");
    // Has to be in place before instance() is called, since the values checked below come from
    // loading this file.
    ASSERT_TRUE(WriteFileAtomic(AppData::filePath(), golden));
    AppData& data = AppData::instance();
    EXPECT_EQ(data.frameQuality(), EFrameQuality::High);
    EXPECT_FLOAT_EQ(data.alphaDetectionSettings().hueTolerance, 0.21f);
    EXPECT_TRUE(data.stats().m_greenscreenTried);
    EXPECT_EQ(data.stats().m_greenscreenLastShownFileTime, 134105328000000000LL);
    ASSERT_TRUE(data.Save());
    EXPECT_EQ(*ReadFileText(AppData::filePath()), golden);
}

// Eleven frames go in and three come out. An unsafe image id costs the whole frame, while an
// unsafe sound or background id is merely cleared and the frame stays. The bad ids cover parent
// paths, separators, an empty name, control characters and excessive length.
TEST(StoredFiles, UnsafeIdsAndNumbersFromAFileAreNeutralised) {
    auto doc = StoredDocument::Parse(R"({"$id":0,"$type":"0|Project","m_id":"p",
        "m_frames":{"$id":1,"$type":"1|L","$rlength":11,"$rcontent":[
            {"$id":2,"$type":"2|F","m_imageId":"../../appdata"},
            {"$id":3,"$type":2,"m_imageId":""},
            {"$id":4,"$type":2,"m_imageId":"ok.jpg","m_soundId":"../x.wav","m_soundDuration":NaN,"m_backgroundId":"a/b.jpg"},
            {"$id":5,"$type":2,"m_imageId":"ok2.jpg","m_soundId":"s.wav","m_soundDuration":-4},
            {"$id":6,"$type":2,"m_imageId":".."},
            {"$id":8,"$type":2,"m_imageId":"."},
            {"$id":9,"$type":2,"m_imageId":"a\\b.jpg"},
            {"$id":10,"$type":2,"m_imageId":"nul\u0000.jpg"},
            {"$id":11,"$type":2,"m_imageId":"bell\u0007.jpg"},
            {"$id":12,"$type":2,"m_imageId":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
            {"$id":13,"$type":2,"m_imageId":"ok.jpg","m_soundId":"too\u0001.wav"}]},
        "m_fps":99,"m_aspectRatio":Infinity,
        "m_desiredAspectRatio":{"$type":"3|Int2","x":4,"y":0},
        "m_desiredCameraFrameSize":{"$type":3,"x":-640,"y":480},
        "m_customBackgroundIds":{"$id":7,"$type":"4|S","$rlength":2,"$rcontent":["..","fine.jpg"]}})");
    ASSERT_TRUE(doc);
    LogCapture log;
    auto p = Project::Read(doc->root());
    ASSERT_EQ(p->frameCount(), 3);
    EXPECT_EQ(p->GetFrame(0)->imageId(), "ok.jpg");
    EXPECT_EQ(p->GetFrame(2)->imageId(), "ok.jpg");
    EXPECT_FALSE(p->GetFrame(2)->hasSound());
    EXPECT_FALSE(p->GetFrame(0)->hasSound());
    EXPECT_FALSE(p->GetFrame(0)->usesGreenscreen());
    // NaN and -4 both end up as 0, so later arithmetic on durations meets neither.
    EXPECT_EQ(p->GetFrame(0)->soundDuration(), 0.0f);
    EXPECT_EQ(p->GetFrame(1)->soundDuration(), 0.0f);
    // The stored 99 is not accepted and reads as 12.
    EXPECT_EQ(p->fps(), 12);
    EXPECT_TRUE(std::isnan(p->obsoleteAspectRatio()));
    // One bad component voids the whole pair: 4 by 0 and -640 by 480 both read as zero, and the
    // good half is not kept.
    EXPECT_TRUE(p->desiredAspectRatio().IsZero());
    EXPECT_TRUE(p->desiredCameraFrameSize().IsZero());
    EXPECT_EQ(p->customBackgroundIds(), std::vector<std::string>{"fine.jpg"});
    // A lower bound. The input holds twelve bad ids, counting the empty one, and the test leaves
    // open how many of them are logged with this word.
    EXPECT_GE(log.Count("unsafe"), 10u);
}

// Safe ids that name another kind of file of the project: a later clash is
// dropped, so deleting one frame never deletes another frame's sound or
// the description. Ids older versions wrote still load.
TEST(StoredFiles, IdsNameFilesOfTheirOwnKindOnly) {
    // The clashes are of three sorts: an id used as a picture here and as a sound there, the name
    // of the description file, and names ending in "-t.jpg" or "-composite.jpg". The ending alone
    // is enough, as "b.jpg-composite.jpg" is refused although no frame has the picture b.jpg.
    auto doc = StoredDocument::Parse(R"({"$id":0,"$type":"0|Project","m_id":"p",
        "m_frames":{"$id":1,"$type":"1|L","$rlength":8,"$rcontent":[
            {"$id":2,"$type":2,"m_imageId":"a.jpg","m_soundId":"s.wav"},
            {"$id":3,"$type":2,"m_imageId":"s.wav"},
            {"$id":4,"$type":2,"m_imageId":"project.json"},
            {"$id":5,"$type":2,"m_imageId":"a.jpg-t.jpg"},
            {"$id":6,"$type":2,"m_imageId":"b.jpg-composite.jpg"},
            {"$id":7,"$type":2,"m_imageId":"c.jpg","m_soundId":"a.jpg"},
            {"$id":8,"$type":2,"m_imageId":"d.jpg","m_soundId":"c.jpg-t.jpg"},
            {"$id":9,"$type":2,"m_imageId":"a.jpg","m_soundId":"s.wav"}]},
        "m_clipboard":{"$id":20,"$type":"1|L","$rlength":1,"$rcontent":[
            {"$id":21,"$type":2,"m_imageId":"e.jpg","m_soundId":"project.json"}]},
        "m_customBackgroundIds":{"$id":30,"$type":"4|S","$rlength":3,"$rcontent":["bg.jpg","c.jpg","s.wav"]}})");
    ASSERT_TRUE(doc);
    LogCapture log;
    auto p = Project::Read(doc->root());
    std::vector<std::string> frames;
    for (const auto& f : p->frames()) frames.push_back(f->imageId() + "|" + f->soundId().value_or(""));
    // The last frame repeats the ids of the first and is kept: frames may share files of the same
    // kind. A clashing sound id leaves its frame in place but silent, as with c.jpg and d.jpg.
    EXPECT_EQ(frames, (std::vector<std::string>{"a.jpg|s.wav", "c.jpg|", "d.jpg|", "a.jpg|s.wav"}));
    ASSERT_EQ(p->clipboardCount(), 1);
    EXPECT_FALSE(p->clipboard()[0]->hasSound());
    EXPECT_EQ(p->customBackgroundIds(), std::vector<std::string>{"bg.jpg"});
    // Four image ids, two sound ids in the strip, one sound id on the clipboard and two background
    // ids make nine.
    EXPECT_EQ(log.Count("names another file"), 9u);

    // The ids the app writes pass untouched.
    auto golden = StoredDocument::Parse(*ReadFileText(kData / "project-golden.json"));
    ASSERT_TRUE(golden);
    // A second capture, because the first already holds the nine lines from above.
    LogCapture quiet;
    EXPECT_EQ(Project::Read(golden->root())->Serialize(), *ReadFileText(kData / "project-golden.json"));
    EXPECT_FALSE(quiet.Contains("names another file"));
}

TEST(StoredFiles, ProjectFromVersion1_0IsMigratedOnLoad) {
    test::TempDataDir dir;
    const auto projDir = dir.projects() / "project-1.0";
    std::filesystem::create_directories(projDir);
    std::filesystem::copy_file(kData / "project-1.0" / "project.json", projDir / "project.json");
    // The migrated project is expected to report the size of this picture as its frame size, so
    // the file must exist before the library is loaded.
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(test::GradientPicture(64, 48), projDir / "first.jpg"));

    LogCapture log;
    // This access loads the library and migrates the project, so the folder and the log capture
    // have to be ready by now.
    auto& projects = AppData::instance().projects();
    ASSERT_EQ(projects.size(), 1u);
    const auto& p = *projects[0];
    EXPECT_EQ(p.clipboardCount(), 0);
    // 1333 to 1000 is 64 / 48 = 1.333..., written as whole thousandths.
    EXPECT_EQ(p.desiredAspectRatio(), Int2(1333, 1000));
    EXPECT_EQ(p.desiredCameraFrameSize(), Int2(64, 48));
    EXPECT_TRUE(p.customBackgroundIds().empty());
    EXPECT_EQ(p.fps(), 5);
    EXPECT_TRUE(log.Contains("Migrated project to 1.1, Ratio: [1333;1000], Frame size: [64;48]"));

    // The rewritten file holds the new members.
    auto doc = StoredDocument::Parse(*ReadFileText(projDir / "project.json"));
    // Nothing here calls Save, so finding the new members on disk shows that loading wrote the
    // file back.
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->root().List("m_clipboard"));
    EXPECT_TRUE(doc->root().List("m_customBackgroundIds"));
    EXPECT_EQ(doc->root().Record("m_desiredCameraFrameSize")->Int("x"), 64);
}

}  // namespace
}  // namespace cvx
