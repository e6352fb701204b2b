/*
 * Checks the file picker from request to call-back, using a chooser whose answers the tests
 * script. PickFile and ExportFile open a request, and Poll later delivers the outcome, so each
 * test queues an answer, starts a pick, polls and then looks at the recorded results. Exports also
 * copy a file and may need many polls. The last tests cover the translation between extensions,
 * file types and filter patterns, and the selection of a chooser by name, desktop and installed
 * programs.
 */
#include "platform/desktop/FilePicker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "platform/desktop/FileChooserSetting.h"
#include "platform/desktop/FileTypes.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// Records every call-back of one picker.
struct Answers {
    // One element per call-back, so the size shows how often the picker called.
    std::vector<FilePickResult> results;
    // The returned function keeps a pointer to this object, which must stay in place until the
    // pick has ended.
    FilePicker::Callback Callback() {
        return [this](const FilePickResult& r) { results.push_back(r); };
    }
};

// Polls like the frame loop until the picker is idle (the export copy runs
// on a worker thread); bounded so a fault cannot hang the suite.
void PollUntilIdle(FilePicker& picker) {
    // Running out of time is not reported here; the caller's check on the number of results fails
    // instead. The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (picker.IsBusy() && std::chrono::steady_clock::now() < deadline) {
        picker.Poll();
        // The second check avoids a needless sleep after the poll that finished the work.
        if (picker.IsBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FilePickerTest : public ::testing::Test {
protected:
    // The picker starts without a chooser and then gets the scripted one. The reference is taken
    // from picker, so picker must stay declared before scripted.
    FilePickerTest() : picker(nullptr), scripted(picker.UseScriptedChooser()) {}

    test::TempDir dir;
    FilePicker picker;
    ScriptedFileChooser& scripted;
    Answers answers;
};

TEST_F(FilePickerTest, PickCallsBackOnceFromPollWithTheChosenFile) {
    const fs::path archive = dir.Write("project.zip", "PK");
    scripted.QueueChosen(archive);

    EXPECT_EQ(picker.PickFile(answers.Callback(), {"application/zip"}, "Import", dir.path()),
              FilePickerPermission::Granted);
    EXPECT_TRUE(picker.IsBusy());
    EXPECT_TRUE(answers.results.empty()) << "call-backs come from Poll, never from inside the call";

    picker.Poll();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Done);
    EXPECT_EQ(answers.results[0].path, archive);
    EXPECT_FALSE(picker.IsBusy());

    // A further poll must not deliver the same result again.
    picker.Poll();
    EXPECT_EQ(answers.results.size(), 1u);

    ASSERT_EQ(scripted.requests().size(), 1u);
    const ChooserRequest& request = scripted.requests()[0];
    EXPECT_EQ(request.mode, ChooserMode::Open);
    EXPECT_EQ(request.fileTypes, std::vector<std::string>{"application/zip"});
    EXPECT_EQ(request.title, "Import");
    EXPECT_EQ(request.startDirectory, dir.path());
}

// Callers need to hear about a cancel: the importer reports it as its own
// result and an export reports failure, so a cancel is a call-back too.
TEST_F(FilePickerTest, CancelCallsBackOnceWithoutPath) {
    // Answers can be queued before the pick, as here, or while it is open.
    scripted.QueueCancelled();
    picker.PickFile(answers.Callback(), {});
    picker.Poll();
    picker.Poll();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Cancelled);
    EXPECT_TRUE(answers.results[0].path.empty());
    EXPECT_FALSE(picker.IsBusy());
}

// With no answer queued the scripted chooser counts as still open, so polling changes nothing.
TEST_F(FilePickerTest, StaysBusyWhileTheChooserIsOpenAndRefusesASecondPick) {
    picker.PickFile(answers.Callback(), {});
    for (int i = 0; i < 3; ++i) picker.Poll();
    EXPECT_TRUE(picker.IsBusy());
    EXPECT_TRUE(answers.results.empty());

    Answers second;
    LogCapture log;
    EXPECT_EQ(picker.PickFile(second.Callback(), {}), FilePickerPermission::Denied);
    // An export is refused like a second pick: both share the one open request. The unchanged
    // request count below shows that the chooser was not asked again.
    EXPECT_EQ(picker.ExportFile(dir.Write("a.zip", "x"), second.Callback()), FilePickerPermission::Denied);
    EXPECT_TRUE(log.Contains("a pick is still open"));
    EXPECT_EQ(scripted.requests().size(), 1u);

    const fs::path file = dir.Write("late.zip", "PK");
    // The late answer belongs to the first pick; the refused call-back must not receive it.
    scripted.QueueChosen(file);
    picker.Poll();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].path, file);
    EXPECT_TRUE(second.results.empty());
}

// Denied stops the pick before the chooser is asked, so the queued cancel is left over. The second
// pick uses it up, which is why nothing is queued again. ShouldAsk, unlike Denied, still lets the
// pick run.
TEST_F(FilePickerTest, PermissionDecidesWhetherThePickStarts) {
    scripted.SetPermission(FilePickerPermission::Denied);
    scripted.QueueCancelled();
    EXPECT_EQ(picker.PickFile(answers.Callback(), {}), FilePickerPermission::Denied);
    EXPECT_FALSE(picker.IsBusy());
    picker.Poll();
    EXPECT_TRUE(answers.results.empty()) << "a denied pick never calls back";
    EXPECT_TRUE(scripted.requests().empty());

    scripted.SetPermission(FilePickerPermission::ShouldAsk);
    EXPECT_EQ(picker.PickFile(answers.Callback(), {}), FilePickerPermission::ShouldAsk);
    picker.Poll();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Cancelled);
}

// A missing chooser is not a denied permission: the pick is accepted, stays busy, and fails from
// Poll with the reason given to the constructor. Callers thus hear of it through the same
// call-back as any other result.
TEST(FilePickerWithoutChooser, EveryPickFailsWithTheReason) {
    FilePicker picker(nullptr, "no file chooser is installed (zenity or kdialog)");
    EXPECT_FALSE(picker.CanExportFiles());
    Answers answers;
    EXPECT_EQ(picker.PickFile(answers.Callback(), {".zip"}), FilePickerPermission::Granted);
    EXPECT_TRUE(picker.IsBusy());
    picker.Poll();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Failed);
    EXPECT_EQ(answers.results[0].error, "no file chooser is installed (zenity or kdialog)");
    EXPECT_FALSE(picker.IsBusy());
}

// Four picks in a row, each polled to its end because an open pick would refuse the next. Their
// results keep the order of the calls: unavailable chooser, missing file, directory, failed
// program.
TEST_F(FilePickerTest, UnavailableChooserAndBrokenAnswersFail) {
    // No answer is queued for this pick; being unavailable is enough to end it.
    scripted.SetAvailable(false, "there is no graphical display for the file chooser");
    EXPECT_FALSE(picker.CanExportFiles());
    picker.PickFile(answers.Callback(), {});
    picker.Poll();

    scripted.SetAvailable(true);
    EXPECT_TRUE(picker.CanExportFiles());
    // The chooser reports success, but the picker checks that the file exists before passing it
    // on.
    scripted.QueueChosen(dir / "vanished.zip");
    picker.PickFile(answers.Callback(), {});
    picker.Poll();

    scripted.QueueChosen(dir.path());  // a directory is no file to open
    picker.PickFile(answers.Callback(), {});
    picker.Poll();

    scripted.QueueFailure("zenity ended with code 255");
    picker.PickFile(answers.Callback(), {});
    picker.Poll();

    ASSERT_EQ(answers.results.size(), 4u);
    for (const FilePickResult& r : answers.results) EXPECT_EQ(r.status, FilePickStatus::Failed);
    EXPECT_EQ(answers.results[0].error, "there is no graphical display for the file chooser");
    EXPECT_NE(answers.results[1].error.find("vanished.zip"), std::string::npos);
    EXPECT_EQ(answers.results[3].error, "zenity ended with code 255");
}

TEST_F(FilePickerTest, CallBackMayStartTheNextPick) {
    const fs::path first = dir.Write("1.zip", "1"), second = dir.Write("2.zip", "2");
    scripted.QueueChosen(first);
    scripted.QueueChosen(second);
    std::vector<fs::path> got;
    picker.PickFile(
        [&](const FilePickResult& r) {
            // The picker must have closed the first pick before calling back, or the nested
            // PickFile would be denied. The inner function runs after this one has returned, and
            // may still use got because that belongs to the test.
            got.push_back(r.path);
            EXPECT_FALSE(picker.IsBusy());
            picker.PickFile([&](const FilePickResult& r2) { got.push_back(r2.path); }, {});
        },
        {});
    picker.Poll();
    // The second answer is already queued, yet one Poll delivers only one result; the nested pick
    // waits for the next call.
    EXPECT_TRUE(picker.IsBusy());
    picker.Poll();
    EXPECT_EQ(got, (std::vector<fs::path>{first, second}));
}

// Dropping a pick is silent: its call-back gets no cancel and no failure. From here on only next
// refers to the chooser in use, and the cancel queued there stays unused because no pick was
// started on it.
TEST_F(FilePickerTest, ReplacingTheChooserDropsTheOpenPick) {
    picker.PickFile(answers.Callback(), {});
    ScriptedFileChooser& next = picker.UseScriptedChooser();
    EXPECT_FALSE(picker.IsBusy());
    next.QueueCancelled();
    picker.Poll();
    EXPECT_TRUE(answers.results.empty());
    EXPECT_TRUE(next.requests().empty());
}

TEST_F(FilePickerTest, ExportCopiesTheFileWhereTheUserChose) {
    const fs::path source = dir.Write("cache/ClayvoxenProject-1.zip", std::string(300000, 'z'));
    // The folder has to exist beforehand, since an export does not create the folder of its
    // target.
    fs::create_directories(dir / "out");
    const fs::path target = dir / "out" / "My film.zip";
    scripted.QueueChosen(target);

    EXPECT_EQ(picker.ExportFile(source, answers.Callback()), FilePickerPermission::Granted);
    // The request is there before any poll, so ExportFile asks the chooser within the call and
    // only the result waits. Suggested name and file type both come from the source path.
    ASSERT_EQ(scripted.requests().size(), 1u);
    const ChooserRequest& request = scripted.requests()[0];
    EXPECT_EQ(request.mode, ChooserMode::Save);
    EXPECT_EQ(request.suggestedName, "ClayvoxenProject-1.zip");
    EXPECT_EQ(request.fileTypes, std::vector<std::string>{"application/zip"});

    PollUntilIdle(picker);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Done);
    EXPECT_EQ(answers.results[0].path, target);
    EXPECT_EQ(test::TempDir::Read(target), test::TempDir::Read(source));
    // Counting everything in the folder also catches leftovers whose names the test does not know.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "out")) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside the export";
}

// The target exists in both rounds, and only the chooser's word on confirmation differs. Without
// it the export fails and the old content stays; with it the same choice replaces "old" by "new".
TEST_F(FilePickerTest, ExportReplacesAFileOnlyWhenTheChooserConfirmedIt) {
    const fs::path source = dir.Write("new.zip", "new");
    const fs::path target = dir.Write("old.zip", "old");

    scripted.SetConfirmsOverwrite(false);
    scripted.QueueChosen(target);
    picker.ExportFile(source, answers.Callback());
    PollUntilIdle(picker);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Failed);
    EXPECT_EQ(test::TempDir::Read(target), "old");

    scripted.SetConfirmsOverwrite(true);
    scripted.QueueChosen(target);
    picker.ExportFile(source, answers.Callback());
    PollUntilIdle(picker);
    ASSERT_EQ(answers.results.size(), 2u);
    EXPECT_EQ(answers.results[1].status, FilePickStatus::Done);
    EXPECT_EQ(test::TempDir::Read(target), "new");
}

TEST_F(FilePickerTest, ExportFailuresAndCancelCallBackOnce) {
    const fs::path source = dir.Write("a.zip", "a");
    picker.ExportFile(dir / "missing.zip", answers.Callback());  // nothing to export: no chooser shown
    // The failure still arrives through the call-back, although the chooser never opened.
    PollUntilIdle(picker);
    EXPECT_TRUE(scripted.requests().empty());

    // The chosen folder is missing: the copy must fail and must not create it, as the check at the
    // end confirms.
    scripted.QueueChosen(dir / "no-such-dir" / "a.zip");
    picker.ExportFile(source, answers.Callback());
    PollUntilIdle(picker);

    scripted.QueueCancelled();
    picker.ExportFile(source, answers.Callback());
    PollUntilIdle(picker);

    // One result for each export, in order: missing source, missing folder, cancel.
    ASSERT_EQ(answers.results.size(), 3u);
    EXPECT_EQ(answers.results[0].status, FilePickStatus::Failed);
    EXPECT_NE(answers.results[0].error.find("missing.zip"), std::string::npos);
    EXPECT_EQ(answers.results[1].status, FilePickStatus::Failed);
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
    EXPECT_EQ(answers.results[2].status, FilePickStatus::Cancelled);
}

TEST(FileTypes, ExtensionsBecomeFilterTypes) {
    // A leading dot and capitals make no difference, so "zip", ".zip" and "ZIP" give the same
    // type. An extension without a known type, such as "clay", stays an extension with a dot. An
    // empty one, or one with a space, "*" or "|", gives an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {"zip", "application/zip"}, {".zip", "application/zip"}, {"ZIP", "application/zip"},
        {"jpeg", "image/jpeg"},     {"jpg", "image/jpeg"},       {"mp4", "video/mp4"},
        {"clay", ".clay"},          {"", ""},                    {"a b", ""},
        {"*", ""},                  {"zip|x", ""},
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(FilePicker::ConvertExtensionToFileType(extension), type) << extension;
}

TEST(FileTypes, FilterTypesBecomePatternsAndNames) {
    struct Case {
        std::vector<std::string> types;
        std::vector<std::string> patterns;
        std::string description;
    };
    // Each extension appears in lower and upper case, so image/jpeg with its two extensions gives
    // four patterns. "application/zip" and ".zip" lead to the same two patterns, which are listed
    // once, but as two different types they get the general description. Types that yield no
    // pattern are still "Supported files"; only an empty list means "All files".
    const Case cases[] = {
        {{"application/zip"}, {"*.zip", "*.ZIP"}, "ZIP archives"},
        {{"image/jpeg", "image/png"}, {"*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.png", "*.PNG"}, "Pictures"},
        {{".clay"}, {"*.clay", "*.CLAY"}, "CLAY files"},
        {{"image/*"}, {"*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.png", "*.PNG", "*.gif", "*.GIF", "*.webp",
                       "*.WEBP", "*.bmp", "*.BMP"}, "Pictures"},
        {{"application/zip", ".zip"}, {"*.zip", "*.ZIP"}, "Supported files"},
        // Nothing that could break a chooser's filter syntax gets through.
        {{"x/unknown", ".a|b", ". *", "*/*"}, {}, "Supported files"},
        {{}, {}, "All files"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileTypes::Patterns(c.types), c.patterns) << c.description;
        EXPECT_EQ(FileTypes::Description(c.types), c.description);
    }
}

TEST(FileChooserSetting, NamesAChooser) {
    test::TempDir dir;
    test::ScopedEnv env;
    // PATH holds just the empty test directory, so a zenity or kdialog installed on the machine
    // cannot affect the result.
    env.Set("PATH", dir.path().string());
    env.Set("XDG_CURRENT_DESKTOP", "GNOME");
    std::string why;

    EXPECT_EQ(MakeFileChooser("scripted")->name(), "scripted");
    EXPECT_EQ(MakeFileChooser("none", &why), nullptr);
    EXPECT_EQ(why, "the file chooser is turned off");
    EXPECT_EQ(MakeFileChooser("portal", &why), nullptr);
    EXPECT_EQ(why, "unknown file chooser \"portal\"");
    // A chooser asked for by name is not replaced by another, and the reason names it; "auto"
    // reports that neither program was found.
    EXPECT_EQ(MakeFileChooser("zenity", &why), nullptr);
    EXPECT_EQ(why, "the file chooser zenity is not installed");
    EXPECT_EQ(MakeFileChooser("auto", &why), nullptr);
    EXPECT_EQ(why, "no file chooser is installed (zenity or kdialog)");

    // With only kdialog present, "auto" takes it even on GNOME: the desktop sets a preference, not
    // a requirement.
    dir.WriteProgram("kdialog", "exit 0\n");
    EXPECT_EQ(MakeFileChooser("auto")->name(), "kdialog");
    // Now both programs exist and the desktop decides: zenity on GNOME, kdialog on KDE. An empty
    // setting follows the desktop too, while an explicit "zenity" overrides it.
    dir.WriteProgram("zenity", "exit 0\n");
    EXPECT_EQ(MakeFileChooser("auto")->name(), "zenity");
    env.Set("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(MakeFileChooser("")->name(), "kdialog");
    EXPECT_EQ(MakeFileChooser("zenity")->name(), "zenity");

    FilePicker picker(nullptr);
    // Configure takes the same names and installs the chooser in a picker that had none.
    picker.Configure("scripted");
    ASSERT_NE(picker.chooser(), nullptr);
    EXPECT_EQ(picker.chooser()->name(), "scripted");
}

}  // namespace
}  // namespace cvx
