/*
 * Drives a project through capture, strip and clipboard edits, sounds, backgrounds, thumbnails,
 * saving and loading, and checks the result in memory, on disk and after a reload. Tests that
 * store files declare a TempDataDir first, because a project writes into the projects directory as
 * soon as a frame is captured. Shot captures the frames and remembers their image ids; its Order
 * names the strip by those ids, while Snapshot and FilesIn record state for comparison before and
 * after a failed save. Files are shared between copied frames, so many checks ask whether a file
 * outlives one of its users.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "common/WriteBudget.h"
#include "model/Project.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {
namespace {

using test::GradientPicture;
using test::TempDataDir;
using test::ToneClip;

// A project with `n` captured frames F0..F(n-1), their image ids in order.
struct Shot {
    std::shared_ptr<Project> project = std::make_shared<Project>();
    std::vector<std::string> ids;
    // Index -1 appends, so ids[i] belongs to the i-th capture. Each frame gets a different
    // gradient; with keyed set, a third picture is passed, which the project stores as the
    // composite.
    explicit Shot(int n, bool keyed = false) {
        for (int i = 0; i < n; ++i) {
            CameraFrame cf{GradientPicture(32, 16, i), {}, keyed ? GradientPicture(32, 16, i + 1) : Picture{}};
            auto f = project->InsertNewFrame(cf, -1);
            EXPECT_TRUE(f);
            ids.push_back(f->imageId());
        }
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& f : project->frames()) {
            // Copies carry the image id of their original and so print the same name. An id that
            // was not captured here gives the count as its number, F6 for a Shot of 6, which lies
            // outside the real names F0 to F5.
            auto it = std::find(ids.begin(), ids.end(), f->imageId());
            out.push_back("F" + std::to_string(it - ids.begin()));
        }
        return out;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(project->runtimeProjectPath() / name); }
    bool PicturesExist(int i) const { return Exists(ids[static_cast<size_t>(i)]); }
};

// Image and sound of every frame, strip then clipboard.
std::vector<std::string> Snapshot(const Project& p) {
    std::vector<std::string> out;
    for (const auto& f : p.frames()) out.push_back(f->imageId() + "|" + f->soundId().value_or(""));
    // Marks where the clipboard begins; without it, moving the last strip frame to an empty
    // clipboard would give the same list.
    out.push_back("--");
    for (const auto& f : p.clipboard()) out.push_back(f->imageId() + "|" + f->soundId().value_or(""));
    return out;
}

std::vector<std::string> Names(std::initializer_list<int> idx) {
    std::vector<std::string> out;
    for (int i : idx) out.push_back("F" + std::to_string(i));
    return out;
}

TEST(Project, FirstCaptureCreatesTheDirectoryWithPicturesAndDescription) {
    TempDataDir dir;
    Shot shot(1, /*keyed=*/true);
    auto& p = *shot.project;
    EXPECT_TRUE(std::filesystem::exists(p.infoFilePath()));
    EXPECT_TRUE(shot.Exists(shot.ids[0]));
    EXPECT_TRUE(shot.Exists(shot.ids[0] + "-composite.jpg"));
    EXPECT_EQ(p.desiredAspectRatio(), Int2(32, 16));
    EXPECT_EQ(shot.ids[0].size(), 36u + 4u);
    EXPECT_TRUE(shot.ids[0].ends_with(".jpg"));
    // No save is requested here: the capture itself must have written the description.
    auto reloaded = Project::LoadFromFile(p.runtimeProjectPath());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetFrame(0)->imageId(), shot.ids[0]);
    EXPECT_EQ(reloaded->GetFrame(0)->LoadCompositeOrColorImage()->width(), 32);
}

TEST(Project, ACaptureThatCannotBeStoredRecordsNothing) {
    TempDataDir dir;
    auto p = std::make_shared<Project>();
    // The projects directory is a file: no project directory can be made.
    std::ofstream(dir.projects()) << "x";
    LogCapture log;
    EXPECT_FALSE(p->InsertNewFrame(CameraFrame{GradientPicture(8, 8), {}, {}}, -1));
    EXPECT_EQ(p->frameCount(), 0);
    // The ratio is taken from a first stored capture, so a failed one must leave it at zero.
    EXPECT_TRUE(p->desiredAspectRatio().IsZero());
    EXPECT_FALSE(p->InsertNewFrame(CameraFrame{}, -1));
    // With the obstacle gone, the next capture can fail only because of its index: 5 lies past the
    // end of an empty strip. It must be refused without leaving a project directory behind.
    std::filesystem::remove(dir.projects());
    EXPECT_FALSE(p->InsertNewFrame(CameraFrame{GradientPicture(8, 8), {}, {}}, 5));  // off the strip
    EXPECT_EQ(p->frameCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(p->runtimeProjectPath()));
}

TEST(Project, CopiesShareFilesUntilTheLastUserIsDeleted) {
    TempDataDir dir;
    Shot shot(6);
    auto& p = *shot.project;
    p.GetFrame(3)->setBackgroundId("beach");
    // Ranges include both ends: {2, 4} is three frames, and the copies go in front of index 5.
    auto copies = p.InsertFrameCopies({2, 4}, 5);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(shot.Order(), Names({0, 1, 2, 3, 4, 2, 3, 4, 5}));
    // A copy shows the same composite, so it keeps the background it was keyed over.
    EXPECT_EQ(copies[1]->backgroundId(), "beach");
    EXPECT_FALSE(copies[0]->usesGreenscreen());
    // Removes the originals; their copies slide into places 2 to 4 and keep the files in use. The
    // same call again then deletes the last users, and the files go with them.
    p.DeleteFrames({2, 4});
    EXPECT_EQ(shot.Order(), Names({0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(shot.PicturesExist(i)) << i;
    p.DeleteFrames({2, 4});
    EXPECT_EQ(shot.Order(), Names({0, 1, 5}));
    for (int i : {2, 3, 4}) EXPECT_FALSE(shot.PicturesExist(i)) << i;
    EXPECT_TRUE(shot.PicturesExist(5));
    // Off-strip parts of a range are ignored.
    p.DeleteFrames({2, 9});
    // Three frames were left, so {2, 9} was cut to index 2, which held F5.
    EXPECT_EQ(shot.Order(), Names({0, 1}));
}

TEST(Project, ClipboardFramesKeepTheirFiles) {
    TempDataDir dir;
    Shot shot(3, /*keyed=*/true);
    auto& p = *shot.project;
    ASSERT_TRUE(p.SetSoundToFrame(1, ToneClip(441)));
    const std::string sound = *p.GetFrame(1)->soundId();
    p.InsertFrameCopies({1, 1}, 2);           // F0 F1 F1' F2
    p.MoveFramesToClipboard({2, 2});          // the copy goes to the clipboard
    p.DeleteFrames({1, 1});                   // the original goes
    EXPECT_TRUE(shot.PicturesExist(1));
    EXPECT_TRUE(shot.Exists(shot.ids[1] + "-composite.jpg"));
    EXPECT_TRUE(shot.Exists(sound));
    // A composite shared with a clipboard frame stays too.
    p.InsertFrameCopies({0, 0}, 1);
    // The strip is F0, its copy and F2 at this point. The copy replaces F1 on the clipboard, so
    // the composite of F0 has two users and its deletion is refused until the clipboard is
    // emptied.
    p.MoveFramesToClipboard({1, 1});
    EXPECT_FALSE(p.GetFrame(0)->DeleteCompositeImage(p));
    EXPECT_TRUE(shot.Exists(shot.ids[0] + "-composite.jpg"));
    p.DeleteFramesInClipboard();
    EXPECT_TRUE(p.GetFrame(0)->DeleteCompositeImage(p));
    EXPECT_FALSE(shot.Exists(shot.ids[0] + "-composite.jpg"));

    // Saved with a clipboard, loaded again: the clipboard frames resolve their files.
    p.MoveFramesToClipboard({0, 0});
    ASSERT_TRUE(p.SaveInfo());
    auto reloaded = Project::LoadFromFile(p.runtimeProjectPath());
    ASSERT_EQ(reloaded->clipboardCount(), 1);
    EXPECT_TRUE(reloaded->clipboard()[0]->LoadColorImage());
}

TEST(Project, ReplacingTheClipboardLeavesTheOldFramesFiles) {
    TempDataDir dir;
    Shot shot(4);
    auto& p = *shot.project;
    // Leaves F2 F3 on the strip, so the next {0, 0} takes F2 and pushes F0 and F1 off the
    // clipboard. Their files stay although the project no longer names them.
    p.MoveFramesToClipboard({0, 1});
    p.MoveFramesToClipboard({0, 0});
    EXPECT_EQ(p.clipboardCount(), 1);
    EXPECT_EQ(p.clipboard()[0]->imageId(), shot.ids[2]);
    EXPECT_EQ(shot.Order(), Names({3}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shot.PicturesExist(i));
    p.InsertFramesFromClipboard(1);
    EXPECT_EQ(shot.Order(), Names({3, 2}));
    EXPECT_EQ(p.clipboardCount(), 0);
}

TEST(Project, SoundsAreSharedMovedAndReplaced) {
    TempDataDir dir;
    Shot shot(8);
    auto& p = *shot.project;
    ASSERT_TRUE(p.SetSoundToFrame(3, ToneClip(44100)));
    EXPECT_FLOAT_EQ(p.GetFrame(3)->soundDuration(), 1.0f);
    const std::string first = *p.GetFrame(3)->soundId();

    // Replaced: the old WAV goes, the new clip's length is taken.
    ASSERT_TRUE(p.SetSoundToFrame(3, ToneClip(22050)));
    const std::string second = *p.GetFrame(3)->soundId();
    EXPECT_FALSE(shot.Exists(first));
    EXPECT_TRUE(shot.Exists(second));
    EXPECT_FLOAT_EQ(p.GetFrame(3)->soundDuration(), 0.5f);

    // MoveSound(3, 7) onto a frame with its own sound.
    ASSERT_TRUE(p.SetSoundToFrame(7, ToneClip(4410)));
    const std::string seventh = *p.GetFrame(7)->soundId();
    // The target's own WAV is deleted, and the moved sound keeps its file name; what changes is
    // the frame that refers to it.
    p.MoveSound(3, 7);
    EXPECT_FALSE(shot.Exists(seventh));
    EXPECT_EQ(p.GetFrame(7)->soundId(), second);
    EXPECT_FALSE(p.GetFrame(3)->hasSound());
    EXPECT_TRUE(shot.Exists(second));

    // Two frames share a sound: the file goes with the second.
    p.InsertFrameCopies({7, 7}, 8);
    // The copy landed at index 8 with the same sound id, so deleting at 7 must leave the file for
    // it.
    p.DeleteSound(7, true);
    EXPECT_TRUE(shot.Exists(second));
    p.DeleteSound(8, true);
    EXPECT_FALSE(shot.Exists(second));
    EXPECT_EQ(p.soundCount(), 0);
}

TEST(Project, AFailedSoundWriteKeepsTheOldSound) {
    TempDataDir dir;
    Shot shot(1);
    auto& p = *shot.project;
    ASSERT_TRUE(p.SetSoundToFrame(0, ToneClip(441)));
    const std::string old = *p.GetFrame(0)->soundId();
    LogCapture log;
    EXPECT_FALSE(p.SetSoundToFrame(0, AudioClip{}));
    EXPECT_FALSE(p.SaveSound(AudioClip{}));
    EXPECT_FALSE(p.SaveSound(CreateAudioClip("bad", 10, 0, 44100)));  // no channels: cannot encode
    EXPECT_EQ(p.GetFrame(0)->soundId(), old);
    EXPECT_TRUE(shot.Exists(old));
}

// Everything the strip and clipboard name, sorted: what must exist on disk.
std::vector<std::string> NamedFiles(const Project& p) {
    std::vector<std::string> out;
    for (const auto& list : {p.frames(), p.clipboard()})
        for (const auto& f : list) {
            out.push_back(f->imageId());
            if (f->hasSound()) out.push_back(*f->soundId());
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The description fails to save on a full disk: the operation says so, the
// project in memory is the one on disk, and no file is lost or left over.
TEST(Project, AFailedSaveLeavesTheProjectAsOnDisk) {
    const CameraFrame capture{GradientPicture(32, 16, 9), {}, {}};
    // Measured in a throwaway project, whose directory goes at the end of the block. The budget
    // has to equal the stored picture's size: less would stop the picture itself, more could let
    // the description through.
    uint64_t pictureBytes = 0;
    {
        TempDataDir dir;
        Project probe;
        auto f = probe.InsertNewFrame(capture, -1);
        ASSERT_TRUE(f);
        pictureBytes = std::filesystem::file_size(probe.runtimeProjectPath() / f->imageId());
    }
    const uint64_t wavBytes = EncodeWav(*ToneClip(441))->size();
    struct Case {
        const char* name;
        uint64_t budget;  // lets the operation's new files through, not the description
        std::function<bool(Project&)> op;
    };
    const Case cases[] = {
        {"DeleteFrames", 0, [](Project& p) { return p.DeleteFrames({1, 2}); }},
        {"InsertFrameCopies", 0, [](Project& p) { return !p.InsertFrameCopies({0, 1}, 3).empty(); }},
        {"InsertNewFrame", pictureBytes, [&](Project& p) { return p.InsertNewFrame(capture, 1) != nullptr; }},
        {"SetSoundToFrame", wavBytes, [](Project& p) { return p.SetSoundToFrame(1, ToneClip(441)); }},
        {"moves, then a save",
         0, [](Project& p) {
             // These edits are made in memory and then saved in one go. When the save fails, they
             // must be undone together, since the project has to match the disk.
             p.MoveFrames(0, 1, 2);
             p.DeleteSound(1, true);
             p.MoveFramesToClipboard({0, 0});
             return AppData::instance().SaveProject(AppData::instance().projects().back());
         }},
    };
    for (const auto& c : cases) {
        TempDataDir dir;
        Shot shot(4);
        auto& p = *shot.project;
        ASSERT_TRUE(p.SetSoundToFrame(1, ToneClip(100)));
        // Loads a second instance of the same project from disk, separate from the one Shot holds;
        // the sound was set first so that both have it.
        AppData::instance().ReloadAllProjects();
        ASSERT_EQ(AppData::instance().projects().size(), 1u);
        // The moves case works on the listed instance; the others on the shot's.
        Project& target = std::string(c.name).starts_with("moves") ? *AppData::instance().projects().back() : p;
        const auto order = Snapshot(target);
        const auto files = FilesIn(target.runtimeProjectPath());
        LogCapture log;
        {
            // The write budget lasts until the closing brace. It must end before the retry, which
            // needs room to write.
            test::ScopedWriteBudget full(c.budget);
            EXPECT_FALSE(c.op(target)) << c.name;
        }
        EXPECT_NE(target.lastError().find("No space left on device"), std::string::npos) << c.name;
        EXPECT_EQ(Snapshot(target), order) << c.name;
        EXPECT_EQ(FilesIn(target.runtimeProjectPath()), files) << c.name;
        auto reloaded = Project::LoadFromFile(target.runtimeProjectPath());
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(Snapshot(*reloaded), order) << c.name;
        // Works again once there is room.
        EXPECT_TRUE(c.op(target)) << c.name;
        EXPECT_TRUE(target.lastError().empty());
        for (const auto& name : NamedFiles(target)) EXPECT_TRUE(std::filesystem::exists(target.runtimeProjectPath() / name)) << c.name << " " << name;
        // Success must also remove the trash folder: files put there are needed only until the new
        // description is saved.
        EXPECT_FALSE(std::filesystem::exists(target.trash().folder())) << c.name;
    }
}

// A kill after files went to the trash but before the description was
// saved: the next load takes back what the description still names.
TEST(Project, ALoadTakesBackTrashedFilesTheDescriptionStillNames) {
    TempDataDir dir;
    Shot shot(3);
    auto& p = *shot.project;
    ASSERT_TRUE(p.SetSoundToFrame(0, ToneClip(441)));
    const std::string sound = *p.GetFrame(0)->soundId();
    // Put moves a file out of the project directory without touching the description, which
    // reproduces the state of a run that stopped between the two steps.
    ASSERT_TRUE(p.trash().Put(shot.ids[0]));
    ASSERT_TRUE(p.trash().Put(sound));
    // No frame names this one, so loading must discard it instead of bringing it back.
    std::ofstream(p.runtimeProjectPath() / "stale.jpg") << "x";
    ASSERT_TRUE(p.trash().Put("stale.jpg"));
    auto reloaded = Project::LoadFromFile(p.runtimeProjectPath());
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(shot.PicturesExist(0));
    EXPECT_TRUE(shot.Exists(sound));
    EXPECT_FALSE(shot.Exists("stale.jpg"));
    EXPECT_FALSE(std::filesystem::exists(p.trash().folder()));
    EXPECT_TRUE(reloaded->GetFrame(0)->LoadSound());
}

TEST(Project, MovesFollowTheStripRules) {
    struct Case {
        const char* name;
        int frames;
        std::function<void(Project&)> op;
        std::vector<std::string> order;
    };
    // The two moves count their target differently. MoveFrames takes an index in the strip without
    // the moved block: (0,1,3) on 6 frames leaves 2 3 4 5 and inserts before the 5, and on 5
    // frames (0,1,4) is refused because 3 remain. MoveFrame takes an index in the strip as it was:
    // (1,4) puts F1 before F4, and (0,5) on 5 frames means the end.
    const Case cases[] = {
        {"MoveFrames(2,4,0)", 6, [](Project& p) { p.MoveFrames(2, 4, 0); }, Names({2, 3, 4, 0, 1, 5})},
        {"MoveFrames(0,1,3)", 6, [](Project& p) { p.MoveFrames(0, 1, 3); }, Names({2, 3, 4, 0, 1, 5})},
        {"MoveFrames(1,2,1)", 4, [](Project& p) { p.MoveFrames(1, 2, 1); }, Names({0, 1, 2, 3})},
        {"MoveFrame(1,4)", 5, [](Project& p) { p.MoveFrame(1, 4); }, Names({0, 2, 3, 1, 4})},
        {"MoveFrame(3,0)", 5, [](Project& p) { p.MoveFrame(3, 0); }, Names({3, 0, 1, 2, 4})},
        {"MoveFrame(0,5)", 5, [](Project& p) { p.MoveFrame(0, 5); }, Names({1, 2, 3, 4, 0})},
        // Out of range: nothing changes.
        {"MoveFrame(5,0)", 5, [](Project& p) { p.MoveFrame(5, 0); }, Names({0, 1, 2, 3, 4})},
        {"MoveFrame(0,6)", 5, [](Project& p) { p.MoveFrame(0, 6); }, Names({0, 1, 2, 3, 4})},
        {"MoveFrames(3,5,0)", 5, [](Project& p) { p.MoveFrames(3, 5, 0); }, Names({0, 1, 2, 3, 4})},
        {"MoveFrames(0,1,4)", 5, [](Project& p) { p.MoveFrames(0, 1, 4); }, Names({0, 1, 2, 3, 4})},
        {"MoveFrames(2,1,0)", 5, [](Project& p) { p.MoveFrames(2, 1, 0); }, Names({0, 1, 2, 3, 4})},
        {"MoveFramesToClipboard(4,5)", 5, [](Project& p) { p.MoveFramesToClipboard({4, 5}); }, Names({0, 1, 2, 3, 4})},
        {"MoveFramesToClipboard(-1,0)", 5, [](Project& p) { p.MoveFramesToClipboard({-1, 0}); }, Names({0, 1, 2, 3, 4})},
        {"InsertFramesFromClipboard(6)", 5, [](Project& p) { p.InsertFramesFromClipboard(6); }, Names({0, 1, 2, 3, 4})},
        {"InsertFrameCopies off strip", 5, [](Project& p) { p.InsertFrameCopies({3, 5}, 0); }, Names({0, 1, 2, 3, 4})},
        {"MoveSound off strip", 5, [](Project& p) { p.MoveSound(0, 9); }, Names({0, 1, 2, 3, 4})},
    };
    for (const auto& c : cases) {
        TempDataDir dir;
        Shot shot(c.frames);
        c.op(*shot.project);
        EXPECT_EQ(shot.Order(), c.order) << c.name;
    }
}

TEST(Project, TimingAndRanges) {
    Project p;
    EXPECT_EQ(p.fps(), 5);
    EXPECT_FALSE(p.totalFramesRange().isValid());
    EXPECT_EQ(p.totalFramesRange(), IntRange(0, -1));
    EXPECT_FALSE(p.LoadThumbnail(nullptr));
    // A second argument of 0 falls back to the project's 5 frames per second: 7 / 5 = 1.4. A
    // positive one is used as the rate: 7 / 7 = 1.
    EXPECT_FLOAT_EQ(p.GetStartTimeForFrame(7, 0), 1.4f);
    EXPECT_FLOAT_EQ(p.GetStartTimeForFrame(7, 7), 1.0f);
    EXPECT_EQ(Int2(1024, 768).ToString(), "[1024;768]");
    EXPECT_EQ(IntRange(2, 4).ToString(), "Range: 2 - 4");
    // Hashes wrap in 32 bits instead of overflowing.
    EXPECT_EQ(Int2(INT32_MAX, 1).GetHashCode(), static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) * 397u ^ 1u));
    EXPECT_EQ(IntRange(INT32_MAX, INT32_MAX).GetHashCode(),
              static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) * static_cast<uint32_t>(INT32_MAX) * 12397u));
    IntRange r(3, 3);
    // The start stays and the inclusive end becomes 3 + 4 - 1 = 6.
    r.setCount(4);
    EXPECT_EQ(r.end, 6);
}

TEST(Project, TotalTimeOfTwelveFramesAtFivePerSecond) {
    TempDataDir dir;
    Shot shot(12);
    EXPECT_FLOAT_EQ(shot.project->totalTime(), 2.4f);
}

TEST(Project, CustomBackgroundsAreStoredWithThumbnails) {
    TempDataDir dir;
    Shot shot(1);
    auto& p = *shot.project;
    auto def = p.AddCustomBackground(GradientPicture(640, 480));
    ASSERT_TRUE(def);
    EXPECT_TRUE(def->isProjectSpecific);
    EXPECT_EQ(def->thumbName, def->uniqueId + "-t.jpg");
    EXPECT_TRUE(std::filesystem::exists(def->imagePath()));
    EXPECT_TRUE(std::filesystem::exists(def->thumbPath()));
    // Reloading without an explicit save shows that adding a background writes the description
    // itself.
    auto reloaded = Project::LoadFromFile(p.runtimeProjectPath());
    ASSERT_EQ(reloaded->LoadBackgroundImageDefs().size(), 1u);
    EXPECT_EQ(reloaded->LoadBackgroundImageDefs()[0].uniqueId, def->uniqueId);
    EXPECT_FALSE(p.AddCustomBackground(Picture{}));
    EXPECT_EQ(p.customBackgroundIds().size(), 1u);
}

TEST(Project, ThumbnailsAreMadeOnceAndCachedPerProject) {
    TempDataDir dir;
    Shot shot(1);
    auto& p = *shot.project;
    auto frame = p.GetFrame(0);
    Sprite s = frame->GetOrCreateThumbnailSprite(&ThumbnailCache::Instance());
    ASSERT_TRUE(s);
    EXPECT_TRUE(shot.Exists(frame->thumbFilename()));
    EXPECT_EQ(frame->GetOrCreateThumbnailSprite(&ThumbnailCache::Instance()), s);
    // Destroyed elsewhere: made again.
    s->texture.Destroy();
    // The cache still holds the sprite, but its texture is gone; a lookup that checked the entry
    // alone would hand out the dead one.
    Sprite again = frame->GetOrCreateThumbnailSprite(&ThumbnailCache::Instance());
    ASSERT_TRUE(again && again->texture);
    EXPECT_EQ(again->texture->width(), 32);
    // The projects list makes missing thumbnails on its workers: making one
    // leaves the cache, which is the main thread's, alone.
    ThumbnailCache::Instance().CleanCache();
    // With the file gone, the thumbnail has to be built again from the frame's picture. The cache
    // was emptied first so that a count of 0 proves nothing was added.
    std::filesystem::remove(p.runtimeProjectPath() / frame->thumbFilename());
    Picture made = frame->LoadThumbnailExpensive();
    ASSERT_TRUE(made);
    EXPECT_TRUE(shot.Exists(frame->thumbFilename()));
    EXPECT_EQ(ThumbnailCache::Instance().count(), 0u);
    made.Destroy();
}

// The states an edit history keeps share what an edit left alone, so a step
// costs memory for the frames around the change only.
TEST(Project, EditStatesShareTheRunsAnEditLeftAlone) {
    TempDataDir dir;
    LogCapture quiet;  // the pictures are not on disk
    // Writing the description by hand avoids 2000 captures. Ids must be unique, with 0 for the
    // project, 1 for the list and f + 2 for the frames; $rlength agrees with the number of frames
    // the loop adds.
    std::string text = R"({"$id":0,"$type":"0|Project","m_frames":{"$id":1,"$type":"1|L","$rlength":2000,"$rcontent":[)";
    for (int f = 0; f < 2000; ++f)
        text += std::string(f ? "," : "") + R"({"$id":)" + std::to_string(f + 2) + R"(,"$type":"2|F","m_imageId":"f)" +
                std::to_string(f) + R"(.jpg"})";
    text += "]}}";
    auto p = Project::Read(StoredDocument::Parse(text)->root());
    ASSERT_TRUE(p);
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& f : p->frames()) out.push_back(f->imageId());
        return out;
    };
    const auto order = ids();
    const auto before = p->CaptureEditState();
    // More than 60 runs over 2000 frames means fewer than 33 frames per run on average, so small
    // edits have something to share.
    ASSERT_GT(before.frames.runCount(), 60u);
    // Passing an earlier state lets the new one take over its unchanged runs; with no edit in
    // between, every run is shared.
    const auto same = p->CaptureEditState(&before);
    EXPECT_EQ(same, before);
    EXPECT_EQ(same.frames.SharedRuns(before.frames), before.frames.runCount());

    // Taking out 100 frames leaves 1900, so 1900 is the end of the strip and the highest target
    // allowed.
    p->MoveFrames(0, 99, 1900);  // a hundred frames from the front to the back
    const auto moved = p->CaptureEditState(&before);
    EXPECT_FALSE(moved == before);
    EXPECT_EQ(moved.frames.size(), 2000u);
    // At most 8 runs may be new, which leaves room for those cut at the front and at the place of
    // insertion; the rest is reused even though its position shifted by 100.
    EXPECT_GE(moved.frames.SharedRuns(before.frames) + 8, moved.frames.runCount());
    p->GetFrame(1000)->SetSound(std::string("voice.wav"), 1);
    const auto sounded = p->CaptureEditState(&moved);
    // A sound on one frame replaces just the run that holds it.
    EXPECT_EQ(sounded.frames.SharedRuns(moved.frames) + 1, moved.frames.runCount());

    // Shared or not, a state puts the project back as it was.
    ASSERT_TRUE(p->RestoreEditState(before));
    // Goes back past both edits in one step: the order returns and the sound is gone. The later
    // state is then restored over it, so states work in either direction.
    EXPECT_EQ(ids(), order);
    EXPECT_EQ(p->soundCount(), 0);
    ASSERT_TRUE(p->RestoreEditState(sounded));
    EXPECT_EQ(p->CaptureEditState(), sounded);
}

}  // namespace
}  // namespace cvx
