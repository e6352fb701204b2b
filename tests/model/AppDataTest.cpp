/*
 * Checks how AppData turns a data directory into settings and a project list, and what it writes,
 * moves or removes there while doing so. The loading tests lay out files by hand in a TempDataDir
 * and only then call AppData::instance(), because the load under test runs on that first access; a
 * LogCapture has to exist before it to see the messages. Results are checked twice where it
 * matters, in the objects in memory and in the files on disk. The later tests cover AppSettings,
 * AlphaDetectionSettings and StatsData, which need no directory but may replace the process-wide
 * build type or clock and then put it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {
namespace {

using test::TempDataDir;

// Creates the parent directories first, as an ofstream does not make them. The stream is a
// temporary, so it is flushed and closed at the end of its statement: the file is complete when
// the caller goes on to load it or to change its time.
void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Builds the stored text of one project. The same body serves as a file of its own, with the
// default header, and as an element of m_projects in a version 2 file, where the caller passes a
// header with another $id and $type. A $type such as "4|Int2" introduces a number with its name,
// and a later plain 4 refers back to it.
std::string StoredProject(const std::string& id, int frames, int64_t lastEdited = 0,
                          const std::string& header = "\"$id\":0,\"$type\":\"0|Project\"") {
    std::string s = "{" + header + ",\"m_id\":\"" + id + "\",\"m_frames\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":" +
                    std::to_string(frames) + ",\"$rcontent\":[";
    // Frame i takes $id i + 2, since 1 is the list and 0 the project under the default header.
    // Three frames give ids 2, 3 and 4 with img0.jpg to img2.jpg. The clipboard and the background
    // set use 90 and 91, so the ids stay distinct up to 88 frames.
    for (int i = 0; i < frames; ++i)
        s += std::string(i ? "," : "") + "{\"$id\":" + std::to_string(i + 2) + ",\"$type\":\"2|Frame\",\"m_imageId\":\"img" +
             std::to_string(i) + ".jpg\"}";
    s += "]},\"m_clipboard\":{\"$id\":90,\"$type\":\"3|L\",\"$rlength\":0,\"$rcontent\":[]},\"m_fps\":6,"
         "\"m_lastEditedTime\":" + std::to_string(lastEdited) +
         ",\"m_desiredAspectRatio\":{\"$type\":\"4|Int2\",\"x\":16,\"y\":9},"
         "\"m_desiredCameraFrameSize\":{\"$type\":4,\"x\":1024,\"y\":768},"
         "\"m_customBackgroundIds\":{\"$id\":91,\"$type\":\"5|S\",\"$rlength\":0,\"$rcontent\":[]}}";
    return s;
}

// Switches the time zone of the whole process and puts the former one back in the destructor, so
// it is restored even when a failed ASSERT leaves the test early. Each change is followed by
// tzset, which makes the C library read TZ again.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change to the environment.
        const char* old = std::getenv("TZ");
        if (old) m_old = old;
        m_had = old != nullptr;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        // A variable that did not exist is removed again instead of being set to an empty text,
        // which the C library does not treat the same as a missing TZ.
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_old;
    // Tells a TZ that was unset from one that was set but empty; m_old is empty in both cases.
    bool m_had = false;
};

// A start with nothing stored must be a pure read. The disk is checked after projects() has forced
// the load, so a file or directory created by loading would be noticed.
TEST(AppData, FirstStartHasNoProjectsAndWritesNothing) {
    TempDataDir dir;
    EXPECT_TRUE(AppData::instance().projects().empty());
    EXPECT_FALSE(std::filesystem::exists(AppData::filePath()));
    EXPECT_FALSE(std::filesystem::exists(dir.projects()));
    EXPECT_EQ(AppData::instance().frameQuality(), EFrameQuality::Normal);
    EXPECT_FLOAT_EQ(AppData::instance().alphaDetectionSettings().hueTolerance, 0.15f);
}

// The clock stands at 08:30 UTC, which is 10:30 local time on the 23rd. The migrated projects are
// stamped from the local midnight before that, so a calculation in UTC would be two hours off and
// fail.
TEST(AppData, Version2FileMovesEachProjectIntoItsDirectoryAtOneMinuteSteps) {
    TempDataDir dir;
    ScopedTimeZone tz("XXX-2");  // two hours east of UTC, no daylight saving
    Clock::SetTestUtcTicks(test::UtcTicks(2026, 12, 23, 8, 30));
    // Local midnight of 23 December is 22:00 UTC on the 22nd.
    const int64_t midnight = test::UtcTicks(2026, 12, 22, 22, 0);
    std::string appdata = "{\"$id\":0,\"$type\":\"0|AppData\",\"m_projects\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":3,\"$rcontent\":[";
    const char* ids[] = {"p-one", "p-two", "p-three"};
    // Project i gets i + 1 frames, so the frame count shows later whether each directory received
    // the right project. The ids 100 to 102 keep clear of those used inside the project bodies,
    // which end at 91.
    for (int i = 0; i < 3; ++i) {
        appdata += (i ? "," : "") +
                   StoredProject(ids[i], i + 1, 0, "\"$id\":" + std::to_string(100 + i) + ",\"$type\":\"7|Project\"");
    }
    appdata += "]},\"dataVersion\":2,\"m_frameQuality\":2}";
    WriteText(AppData::filePath(), appdata);

    LogCapture log;
    AppData& data = AppData::instance();
    EXPECT_TRUE(log.Contains("Save data incompatible - migrating to latest!"));
    ASSERT_EQ(data.projects().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data.projects()[static_cast<size_t>(i)]->id(), ids[i]);
        auto loaded = Project::LoadFromFile(dir.projects() / ids[i]);
        ASSERT_TRUE(loaded) << ids[i];
        // The three projects get 22:01, 22:02 and 22:03 UTC. Their stored times are all 0, and as
        // the library is sorted by last edit, the distinct minutes are what keeps them in their
        // stored order.
        EXPECT_EQ(FromStoredTime(loaded->lastEdited()), midnight + (i + 1) * 60 * Clock::kTicksPerSecond);
        EXPECT_EQ(loaded->frameCount(), i + 1);
    }
    auto saved = StoredDocument::Parse(*ReadFileText(AppData::filePath()));
    ASSERT_TRUE(saved);
    // The rewritten file carries version 3, the version that loads without migrating. The
    // m_projects key remains but no longer holds a list, since the projects now live in their own
    // directories.
    EXPECT_EQ(saved->root().Int("dataVersion"), 3);
    EXPECT_FALSE(saved->root().List("m_projects"));
    EXPECT_TRUE(saved->root().Has("m_projects"));
    // The stored quality 2 survives the migration as High, and the preferred frame size follows
    // from it.
    EXPECT_EQ(data.frameQuality(), EFrameQuality::High);
    EXPECT_EQ(AppSettings::preferredFrameSize(), Int2(1920, 1080));
}

// A project id becomes a directory name, and "../../escape" would climb from the projects
// directory to beside the data directory, which is where the test looks. Refusing that entry must
// not hold up the rest: the other project is moved and the file still reaches version 3.
TEST(AppData, Version2MigrationSkipsAHostileProjectAndStillFinishes) {
    TempDataDir dir;
    std::string appdata = "{\"$id\":0,\"$type\":\"0|AppData\",\"m_projects\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":2,\"$rcontent\":[";
    appdata += StoredProject("../../escape", 1, 0, "\"$id\":10,\"$type\":\"2|Project\"") + "," +
               StoredProject("fine", 1, 0, "\"$id\":11,\"$type\":2") + "]},\"dataVersion\":2}";
    WriteText(AppData::filePath(), appdata);
    AppData& data = AppData::instance();
    ASSERT_EQ(data.projects().size(), 1u);
    EXPECT_EQ(data.projects()[0]->id(), "fine");
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
    EXPECT_EQ(StoredDocument::Parse(*ReadFileText(AppData::filePath()))->root().Int("dataVersion"), 3);
}

// The two entries differ in their frame count, 3 against 1, so the count tells which one was kept.
// It is checked in memory and on disk, because the second could otherwise overwrite the first
// one's file while the list still looked right.
TEST(AppData, Version2MigrationKeepsTheFirstOfTwoProjectsWithOneId) {
    TempDataDir dir;
    std::string appdata = "{\"$id\":0,\"$type\":\"0|AppData\",\"m_projects\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":2,\"$rcontent\":[";
    appdata += StoredProject("same", 3, 0, "\"$id\":10,\"$type\":\"2|Project\"") + "," +
               StoredProject("same", 1, 0, "\"$id\":11,\"$type\":2") + "]},\"dataVersion\":2}";
    WriteText(AppData::filePath(), appdata);
    LogCapture log;
    AppData& data = AppData::instance();
    ASSERT_EQ(data.projects().size(), 1u);
    EXPECT_EQ(data.projects()[0]->frameCount(), 3);
    EXPECT_EQ(Project::LoadFromFile(dir.projects() / "same")->frameCount(), 3);
    EXPECT_TRUE(log.Contains("Skipping a second stored project with id same"));
}

TEST(AppData, UnsupportedOrTornFilesGiveDefaultsButProjectsAreStillFound) {
    // One version too new, one too old and one text cut off in the middle of a key. The first two
    // also store a quality, to show that nothing is taken over from a refused file.
    const struct {
        const char* text;
        const char* log;
    } cases[] = {
        {"{\"$id\":0,\"$type\":\"0|AppData\",\"dataVersion\":4,\"m_frameQuality\":3}", "Save data incompatible!"},
        {"{\"$id\":0,\"$type\":\"0|AppData\",\"dataVersion\":1,\"m_frameQuality\":3}", "Save data incompatible!"},
        {"{\"$id\":0,\"$type\":\"0|AppData\",\"dataVersion\":3,\"m_frameQu", "Could not read appdata"},
    };
    // The TempDataDir belongs to the loop body, so each case starts with its own directory and a
    // fresh load.
    for (const auto& c : cases) {
        TempDataDir dir;
        WriteText(AppData::filePath(), c.text);
        WriteText(dir.projects() / "kept" / "project.json", StoredProject("kept", 2));
        LogCapture log;
        AppData& data = AppData::instance();
        EXPECT_TRUE(log.Contains(c.log)) << c.text;
        EXPECT_EQ(data.frameQuality(), EFrameQuality::Normal);
        // Projects are found by scanning their directories and not through the app data file, so
        // losing that file costs only the settings.
        ASSERT_EQ(data.projects().size(), 1u);
        EXPECT_EQ(data.projects()[0]->id(), "kept");
    }
}

// The file itself is valid and of the current version, so single values are repaired without
// dropping the file: quality 7 becomes Normal, a tolerance of 0 gives way to valid settings, and
// the colour that is not stored takes its default.
TEST(AppData, StoredNumbersAreRepairedOnLoad) {
    TempDataDir dir;
    WriteText(AppData::filePath(),
              "{\"$id\":0,\"$type\":\"0|AppData\",\"dataVersion\":3,\"m_frameQuality\":7,"
              "\"m_alphaDetectionSettings\":{\"$id\":1,\"$type\":\"1|A\",\"hueTolerance\":0}}");
    AppData& data = AppData::instance();
    EXPECT_EQ(data.frameQuality(), EFrameQuality::Normal);
    EXPECT_EQ(AppSettings::preferredFrameSize(), Int2(1024, 768));
    EXPECT_TRUE(data.alphaDetectionSettings().isValid());
    EXPECT_EQ(data.alphaDetectionSettings().greenscreenColor, (Color{0.389f, 0.784f, 0.294f, 1.0f}));
}

TEST(AppData, ListsProjectsByLastEditAndSkipsScratchHostileAndDuplicateDirectories) {
    TempDataDir dir;
    // The directories are written out of order, with edit times 300, 100 and 200, so the expected
    // a, c, b can only come from sorting, oldest first.
    WriteText(dir.projects() / "b" / "project.json", StoredProject("b", 1, 300));
    WriteText(dir.projects() / "a" / "project.json", StoredProject("a", 1, 100));
    WriteText(dir.projects() / "c" / "project.json", StoredProject("c", 1, 200));
    // With time 50 this would head the list if the scratch directory were taken for a project.
    WriteText(dir.projects() / AppData::IMPORT_SCRATCH_DIRECTORY / "project.json", StoredProject("x", 1, 50));
    // The first 80 characters end inside the frame list, so the text does not parse. Such a
    // project is not listed, but its file has to stay.
    WriteText(dir.projects() / "torn" / "project.json", StoredProject("torn", 1).substr(0, 80));
    std::filesystem::create_directories(dir.projects() / "empty-dir");
    // A copied directory whose file still names the original.
    WriteText(dir.projects() / "copy" / "project.json", StoredProject("a", 1, 400));
    auto& projects = AppData::instance().projects();
    // The copy stores the id "a" yet is expected as "copy": the directory name wins over the
    // stored id, which keeps the two apart.
    std::vector<std::string> ids;
    for (const auto& p : projects) ids.push_back(p->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "b", "copy"}));
    // The copy's files resolve into its own directory.
    EXPECT_EQ(projects[3]->GetFrame(0)->GetPathForFrameAsset("img0.jpg"), dir.projects() / "copy" / "img0.jpg");
    EXPECT_TRUE(std::filesystem::exists(dir.projects() / "torn" / "project.json"));  // left untouched
}

// What crashes leave behind: a deletion midway (parked in the deleted
// area), temporaries of writes, a first save that never wrote the
// description, an interrupted extraction.
TEST(AppData, ALoadClearsWhatACrashLeftAndKeepsTheUsersPictures) {
    TempDataDir dir;
    // Age decides whether a temporary file is a leftover. One hour back is before this process
    // started, while a file written during the test may belong to a save still under way.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The time is set after writing, since writing would move it back to now.
    auto stale = [&](const std::filesystem::path& p) {
        WriteText(p, "partial");
        std::filesystem::last_write_time(p, old);
    };
    WriteText(dir.projects() / "kept" / "project.json", StoredProject("kept", 1));
    WriteText(dir.projects() / "kept" / "img0.jpg", "picture");
    stale(dir.projects() / "kept" / ".project.json.tmp-Ab12Cd");
    stale(dir.projects() / "kept" / ".img1.jpg.tmp-Zz9900");
    stale(dir.path() / ".appdata.tmp-q1w2e3");
    WriteText(dir.projects() / "kept" / ".img2.jpg.tmp-x1y2z3", "a write of this process");
    // What is parked here was already given up by the user, so it goes whatever its age.
    WriteText(dir.path() / ".deleted" / "some-guid" / "img0.jpg", "half deleted");
    // There is no description, so this cannot be listed as a project, but the picture may exist
    // nowhere else. The folder is therefore moved to "recovered", without its stale temporary.
    WriteText(dir.projects() / "first-save" / "shot.jpg", "the only copy");
    stale(dir.projects() / "first-save" / ".project.json.tmp-r4t5y6");
    // Holds nothing but a stale temporary, so once that is cleared there is nothing to recover and
    // the directory is removed.
    std::filesystem::create_directories(dir.projects() / "nothing-saved");
    stale(dir.projects() / "nothing-saved" / ".pic.jpg.tmp-000000");
    // Removed although it is new and holds a full description, because its name marks an
    // unfinished extraction. The .hidden directory below is likewise not listed, but is left in
    // place.
    WriteText(dir.projects() / ".tempforextraction.partial-a1b2c3" / "project.json", StoredProject("x", 1));
    WriteText(dir.projects() / ".hidden" / "project.json", StoredProject("hidden", 1));

    LogCapture log;
    auto& projects = AppData::instance().projects();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0]->id(), "kept");
    const auto kept = dir.projects() / "kept";
    EXPECT_FALSE(std::filesystem::exists(kept / ".project.json.tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(kept / ".img1.jpg.tmp-Zz9900"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".appdata.tmp-q1w2e3"));
    EXPECT_TRUE(std::filesystem::exists(kept / ".img2.jpg.tmp-x1y2z3"));  // newer than the process
    EXPECT_TRUE(std::filesystem::exists(kept / "img0.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".deleted"));
    EXPECT_FALSE(std::filesystem::exists(dir.projects() / "first-save"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "recovered" / "first-save" / "shot.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "recovered" / "first-save" / ".project.json.tmp-r4t5y6"));
    EXPECT_TRUE(log.Contains("first-save had no description"));
    EXPECT_FALSE(std::filesystem::exists(dir.projects() / "nothing-saved"));
    EXPECT_FALSE(std::filesystem::exists(dir.projects() / ".tempforextraction.partial-a1b2c3"));
    EXPECT_TRUE(std::filesystem::exists(dir.projects() / ".hidden" / "project.json"));  // not ours to judge

    // A second folder of the same name recovers beside the first.
    WriteText(dir.projects() / "first-save" / "again.jpg", "x");
    // Reloading runs the same clean-up again. As recovered/first-save is taken by now, the folder
    // gets the suffix -2 and the earlier picture is not overwritten.
    AppData::instance().ReloadAllProjects();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "recovered" / "first-save-2" / "again.jpg"));
}

TEST(AppData, DeletingAProjectTakesItOutOfTheLibraryInOneRename) {
    TempDataDir dir;
    AppData& data = AppData::instance();
    auto p = std::make_shared<Project>();
    ASSERT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(32, 16), {}, {}}, -1));
    ASSERT_TRUE(data.SaveProject(p));
    // The deleted area is in the way: nothing changes, and false says so.
    WriteText(dir.path() / ".deleted", "a file");
    LogCapture log;
    // Deletion starts by moving the project into .deleted, which cannot work while a plain file
    // has that name. The failure must leave the list and the directory as they were, with the
    // reason in lastError().
    EXPECT_FALSE(data.DeleteProject(p, true));
    EXPECT_NE(data.lastError().find("cannot delete"), std::string::npos) << data.lastError();
    EXPECT_EQ(data.projects().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(p->infoFilePath()));
    std::filesystem::remove(dir.path() / ".deleted");
    EXPECT_TRUE(data.DeleteProject(p, true));
    EXPECT_TRUE(data.lastError().empty());
    EXPECT_TRUE(data.projects().empty());
    EXPECT_FALSE(std::filesystem::exists(p->runtimeProjectPath()));
    // The deleted area itself remains after a successful deletion, but the project moved into it
    // is gone.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / ".deleted"));
}

// A description that is huge, not a file, or out of reach: the load goes
// on with the other projects, quickly and without blocking, and a warning
// names the path.
TEST(AppData, HostileDescriptionsAreSkippedWithAWarningNamingThem) {
    namespace fs = std::filesystem;
    // Each entry builds one kind of bad project directory at the path it is given. The loop puts a
    // good project beside it, which must still load.
    const struct {
        const char* name;
        std::function<void(const fs::path& projectDir)> make;
    } cases[] = {
        {"sparse 64 GB", [](const fs::path& d) {
             fs::create_directories(d);
             std::ofstream(d / "project.json") << "{";
             // Extending the file this way writes no data, so on file systems with sparse files it
             // takes hardly any space, while reading it whole would need 64 GB of memory.
             fs::resize_file(d / "project.json", 64ull << 30);
         }},
        {"FIFO", [](const fs::path& d) {
             fs::create_directories(d);
             // Opening a FIFO for reading normally waits for a writer, and none ever comes here,
             // so a loader that simply opened it would hang. A failing ASSERT_EQ leaves only this
             // lambda, not the test.
             ASSERT_EQ(::mkfifo((d / "project.json").c_str(), 0644), 0);
         }},
        {"directory", [](const fs::path& d) { fs::create_directories(d / "project.json"); }},
        {"link loop", [](const fs::path& d) {
             fs::create_directories(d);
             // The link points to itself, so following it ends in an error and not at a file.
             fs::create_symlink(d / "project.json", d / "project.json");
         }},
        {"folder link loop", [](const fs::path& d) { fs::create_symlink(d, d); }},
    };
    for (const auto& c : cases) {
        TempDataDir dir;
        WriteText(dir.projects() / "kept" / "project.json", StoredProject("kept", 1));
        const fs::path hostile = dir.projects() / "hostile";
        c.make(hostile);
        LogCapture log;
        const auto& projects = AppData::instance().projects();
        ASSERT_EQ(projects.size(), 1u) << c.name;
        EXPECT_EQ(projects[0]->id(), "kept") << c.name;
        EXPECT_TRUE(log.Contains(hostile.string())) << c.name;
    }
}

TEST(AppData, AnAppDataFileThatIsNoFileGivesDefaultsWithoutBlocking) {
    TempDataDir dir;
    // The same blocking danger as for a project description, now for the app data file: it must be
    // turned down as not regular, while the projects are still found.
    ASSERT_EQ(::mkfifo(AppData::filePath().c_str(), 0644), 0);
    WriteText(dir.projects() / "kept" / "project.json", StoredProject("kept", 1));
    LogCapture log;
    EXPECT_EQ(AppData::instance().projects().size(), 1u);
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_EQ(AppData::instance().frameQuality(), EFrameQuality::Normal);
}

TEST(AppData, SaveProjectListsAtTheFirstFrameAndDropsTheEmptiedProject) {
    TempDataDir dir;
    AppData& data = AppData::instance();
    auto p = std::make_shared<Project>();
    // A project without frames is neither listed nor given a directory; it enters the library with
    // the first save that has a frame.
    data.SaveProject(p);
    EXPECT_TRUE(data.projects().empty());
    EXPECT_FALSE(std::filesystem::exists(p->runtimeProjectPath()));

    ASSERT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(32, 16), {}, {}}, -1));
    ASSERT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(32, 16), {}, {}}, -1));
    data.SaveProject(p);
    ASSERT_EQ(data.projects().size(), 1u);
    EXPECT_EQ(data.projects().back(), p);
    EXPECT_TRUE(std::filesystem::exists(p->infoFilePath()));

    // Parked in the clipboard, the frames keep the project alive.
    p->MoveFramesToClipboard({0, 0});
    // The range {0, 0} covers one frame. Of the two frames, one has gone to the clipboard and this
    // deletes the other, so only the clipboard still holds one.
    p->DeleteFrames({0, 0});
    data.SaveProject(p);
    ASSERT_EQ(data.projects().size(), 1u);
    // Drops the state in memory so that the next instance() reads from disk, which proves that the
    // clipboard was saved. From here on the test fetches instance() and the project anew.
    AppData::ResetDomain();
    ASSERT_EQ(AppData::instance().projects().size(), 1u);
    EXPECT_EQ(AppData::instance().projects()[0]->clipboardCount(), 1);
    auto reloaded = AppData::instance().projects()[0];

    // With the clipboard empty too, nothing is left in the project, and the next save removes it
    // from the list and from disk.
    reloaded->DeleteFramesInClipboard();
    AppData::instance().SaveProject(reloaded);
    EXPECT_TRUE(AppData::instance().projects().empty());
    EXPECT_FALSE(std::filesystem::exists(reloaded->runtimeProjectPath()));
}

TEST(AppData, AFailedSaveReportsFalseAndLeavesNoTemporaryFile) {
    TempDataDir dir;
    // A directory in the way of the file: the rename fails even for root.
    std::filesystem::create_directories(AppData::filePath() / "in-the-way");
    LogCapture log;
    EXPECT_FALSE(AppData::instance().Save());
    EXPECT_TRUE(log.Contains("Could not save the app data"));
    EXPECT_TRUE(std::filesystem::is_directory(AppData::filePath() / "in-the-way"));
    // Temporaries are named after their target with a random ending, such as .appdata.tmp-q1w2e3,
    // and lie beside it, so searching the names in this directory for ".tmp" finds one left
    // behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(AppSettings, LinksFollowTheEdition) {
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
    const auto normal = AppSettings::GetLinkURL(ELinkURL::Privacy);
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Education);
    const auto education = AppSettings::GetLinkURL(ELinkURL::Privacy);
    // Reset before the first ASSERT, so a failure cannot leave the education edition set for later
    // tests.
    ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    ASSERT_TRUE(normal && education);
    EXPECT_NE(*normal, *education);
    EXPECT_TRUE(normal->ends_with("/pages/clayvoxen-app-privacy-policy"));
    EXPECT_TRUE(education->ends_with("/pages/clayvoxen-education-app-privacy-policy"));
    EXPECT_FALSE(AppSettings::GetLinkURL(ELinkURL::None));
    // A number outside the enumeration gives no link, just as None does.
    EXPECT_FALSE(AppSettings::GetLinkURL(static_cast<ELinkURL>(99)));
    EXPECT_TRUE(AppSettings::GetLinkURL(ELinkURL::SupportEmail)->starts_with("mailto:"));
}

TEST(AppSettings, FpsOutsideTheRangeIsClamped) {
    // Values from 1 to 12 pass unchanged and larger ones become 12. Zero and negative values
    // become 5, not the lower bound 1.
    const std::pair<int, int> cases[] = {{0, 5}, {-3, 5}, {1, 1}, {12, 12}, {13, 12}, {7, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(AppSettings::SanitizeFps(in), out) << in;
}

TEST(AlphaDetectionSettings, MinimumBrightnessSlidesWithTheTolerance) {
    AlphaDetectionSettings s;
    // The minimum falls in a straight line from 0.4375 at tolerance 0.05 to 0.2 at 0.35. The
    // default 0.15 lies a third of the way along: 0.4375 - 0.2375 / 3 is about 0.358.
    EXPECT_NEAR(s.preferredMinBrightness(), 0.4375f + (0.2f - 0.4375f) / 3.0f, 1e-3f);  // about 0.358
    s.hueTolerance = 0.35f;
    EXPECT_FLOAT_EQ(s.preferredMinBrightness(), 0.2f);
    s.hueTolerance = 0.05f;
    EXPECT_NEAR(s.preferredMinBrightness(), 0.7f * 0.625f, 1e-3f);
    s.greenscreenColor = {0.1f, 0.15f, 0.1f, 1};  // dark: the floor wins
    EXPECT_FLOAT_EQ(s.preferredMinBrightness(), 0.2f);
}

TEST(StatsData, GreenscreenHintCountsOncePerDayAndStopsAfterFourDaysOrUse) {
    StatsData s;
    EXPECT_TRUE(s.CanShowGreenscreenHint());
    int64_t day = test::UtcTicks(2026, 12, 1, 10, 0);
    Clock::SetTestUtcTicks(day);
    s.GreenscreenHintShown();
    Clock::SetTestUtcTicks(day + 8 * 3600 * Clock::kTicksPerSecond);  // 18:00 the same day
    s.GreenscreenHintShown();
    EXPECT_EQ(s.m_greenscreenHintShownCount, 1);
    EXPECT_FALSE(s.CanShowGreenscreenHint());  // shown recently
    // Three more days bring the count from 1 to 4. Thirty days later the hint is still refused, so
    // it is the count that stops it and not the time since the last showing.
    for (int d = 1; d < 4; ++d) {
        Clock::SetTestUtcTicks(day + d * Clock::kTicksPerDay + 1);
        EXPECT_TRUE(s.CanShowGreenscreenHint());
        s.GreenscreenHintShown();
    }
    EXPECT_EQ(s.m_greenscreenHintShownCount, 4);
    Clock::SetTestUtcTicks(day + 30 * Clock::kTicksPerDay);
    EXPECT_FALSE(s.CanShowGreenscreenHint());

    StatsData fresh;
    fresh.GreenscreenUsed();
    EXPECT_FALSE(fresh.CanShowGreenscreenHint());
    // The test clock is shared by the whole process, so it goes back to real time for the tests
    // that follow.
    Clock::SetTestUtcTicks(std::nullopt);
}

// Stored times from a hostile file: the span saturates (no overflow) and a
// time far in the past lets the hint show.
TEST(StatsData, ExtremeStoredHintTimesSaturate) {
    // The smallest, the next to smallest and the largest 64-bit value. Subtracting the smallest
    // from the current time exceeds the 64-bit range, so the span has to stop at the limit. The
    // largest lies in the future and keeps the hint hidden.
    for (const char* stored : {"-9223372036854775808", "-9223372036854775807", "9223372036854775807"}) {
        auto doc = StoredDocument::Parse(std::string("{\"m_greenscreenLastShownFileTime\":") + stored + "}");
        ASSERT_TRUE(doc);
        const StatsData s = StatsData::Read(doc->root());
        const bool future = stored[0] != '-';
        EXPECT_EQ(s.CanShowGreenscreenHint(), !future) << stored;
    }
}

TEST(StatsData, VersionFlagsCompareWithTheCurrentVersion) {
    StatsData s;
    EXPECT_FALSE(s.hasReadWhatsNew());
    s.MarkWhatsNewAsRead();
    EXPECT_TRUE(s.hasReadWhatsNew());
    // The added "x" makes a text that sorts after the current version. It still counts as not
    // seen, so the flag asks for the same version and not for one at least as new.
    s.m_lastVersionStoreSeen = StatsData::CurrentVersion() + "x";
    EXPECT_FALSE(s.hasSeenStore());
    s.MarkStoreAsSeen();
    EXPECT_TRUE(s.hasSeenStore());
}

}  // namespace
}  // namespace cvx
