// The export coordinator: the messages a user sees for each choice, and
// exports that keep to their own project.
#include <gtest/gtest.h>

#include "export/ExportFixture.h"
#include "export/ProjectExporter.h"
#include "platform/desktop/FilePicker.h"
#include "platform/desktop/ScriptedFileChooser.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::MakeStoredProject;

// Records every message; answers a choice with `answer`.
class RecordingMessages : public ExportMessages {
public:
    // Flattens the question into one line, such as "EXPORT_AS: MOVIE GIF FULL_PROJECT", and only
    // stores the callback. Nothing is chosen until the test calls Answer.
    void ShowMultipleChoiceMessage(const std::string& message, const std::vector<std::string>& choices,
                                   std::function<void(int)> onChoice) override {
        std::string text = message + ":";
        for (const auto& c : choices) text += " " + c;
        shown.push_back(text);
        pending = std::move(onChoice);
    }
    // Repeated reports with the same text make one entry, so tests can compare the whole list
    // however many progress calls arrive. A total of 0 leaves the last count as it was.
    void ShowProgressMessage(const std::string& message, int done, int total) override {
        if (shown.empty() || shown.back() != message) shown.push_back(message);
        if (total > 0) lastProgress = std::to_string(done) + "/" + std::to_string(total);
    }
    void UpdateProgress(int done, int total) override {
        if (total > 0) lastProgress = std::to_string(done) + "/" + std::to_string(total);
    }
    // A detail is joined with " | ", which is why errors read "ERROR | EXPORT_NOT_SUPPORTED" in
    // the tests.
    void ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) override {
        shown.push_back(message + (detail ? " | " + *detail : ""));
    }
    // The callback is moved out before it runs, so it may show another choice and refill `pending`
    // without destroying itself. A choice must have been shown first: calling an empty
    // std::function throws.
    void Answer(int choice) {
        auto callback = std::move(pending);
        callback(choice);
    }
    std::vector<std::string> shown;
    std::string lastProgress;
    std::function<void(int)> pending;
};

class ProjectExporterTest : public test::ExportTest {
protected:
    // Does by hand the wiring the coordinator needs: the three exporters on the same game object,
    // the recording dialog, and this fixture's own picker with a scripted chooser in place of a
    // real one.
    ProjectExporterTest() : picker(nullptr) {
        exporter = Add<ProjectExporter>();
        exporter->_videoExporter = Add<VideoExporter>();
        exporter->_gifExporter = Add<GIFExporter>();
        exporter->_zipExporter = Add<ZipExporter>();
        exporter->_dialog = messages;
        exporter->_filePicker = &picker;
        chooser = &picker.UseScriptedChooser();
        // The picker is polled from the engine's frames, so a test has to keep stepping, as
        // RunUntil does, for a queued file choice to arrive.
        Engine::Instance().AddHook(FrameStage::Poll, [this] { picker.Poll(); });
    }
    // Needs at least one recorded message, since back() on an empty vector is undefined; tests
    // that clear the list and then call StartExport check for that first. Both conditions count:
    // the progress text must have been followed by another message, and the exporter must be idle
    // again.
    bool Ended() const {
        const auto& last = messages->shown.back();
        return last != "EXPORTING_PROJECT" && !exporter->isExporting();
    }
    // Initialized before the constructor body runs, which hands it to the exporter; sharing it
    // lets the test read what the exporter wrote.
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
    FilePicker picker;
    ScriptedFileChooser* chooser;
    ProjectExporter* exporter;
};

TEST_F(ProjectExporterTest, CancelStartsNothing) {
    auto p = MakeStoredProject(2, 32, 24, 5);
    exporter->ShowExportOptions(p);
    messages->Answer(-1);
    // A few frames give an export started by mistake the chance to show itself before the checks.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(messages->shown, (std::vector<std::string>{"EXPORT_AS: MOVIE GIF FULL_PROJECT"}));
    EXPECT_FALSE(exporter->isExporting());
}

TEST_F(ProjectExporterTest, MovieAndGifEndSavedToTheGallery) {
    auto p = MakeStoredProject(3, 64, 48, 5, "Show");
    // The choice is an index into the options as shown: 0 is MOVIE, 1 is GIF. Both end with the
    // same saved message.
    for (int choice : {0, 1}) {
        messages->shown.clear();
        exporter->ShowExportOptions(p);
        messages->Answer(choice);
        ASSERT_TRUE(RunUntil([&] { return Ended(); })) << choice;
        EXPECT_EQ(messages->shown, (std::vector<std::string>{"EXPORT_AS: MOVIE GIF FULL_PROJECT", "EXPORTING_PROJECT",
                                                             "MOVIE_SAVED_TO_GALLERY"}))
            << choice;
        EXPECT_EQ(messages->lastProgress, "3/3") << choice;
    }
    EXPECT_TRUE(fs::exists(data.path() / "Videos" / "Clayvoxen" / "Show.mp4"));
    EXPECT_TRUE(fs::exists(data.path() / "Pictures" / "Clayvoxen" / "Show.gif"));
}

TEST_F(ProjectExporterTest, ASecondExportWhileOneRunsIsRefusedAndTheFirstKeepsItsProject) {
    auto first = MakeStoredProject(12, 64, 48, 6, "First");
    auto second = MakeStoredProject(2, 64, 48, 6, "Second");
    exporter->StartExport(first, ProjectExporter::EExportKind::Movie);
    // No frame runs between the two starts, so the first export is still in progress and the
    // refusal has to come within this call.
    exporter->StartExport(second, ProjectExporter::EExportKind::Gif);
    EXPECT_EQ(messages->shown.back(), "EXPORT_FAIL_INPROGRESS");
    EXPECT_EQ(exporter->currentProject(), first);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    EXPECT_EQ(messages->shown.back(), "MOVIE_SAVED_TO_GALLERY");
    EXPECT_EQ(test::FilesIn(data.path() / "Videos" / "Clayvoxen"), (std::vector<std::string>{"First.mp4"}));
    // The refused GIF must not even have created its gallery folder.
    EXPECT_FALSE(fs::exists(data.path() / "Pictures" / "Clayvoxen"));
}

TEST_F(ProjectExporterTest, ArchiveGoesToTheFileExportOrSaysWhyNot) {
    auto p = MakeStoredProject(2, 32, 24, 5);
    chooser->SetAvailable(false);
    exporter->StartExport(p, ProjectExporter::EExportKind::FullProject);
    // Checked without stepping a frame: with no chooser available the refusal is immediate, and
    // EXPORTING_PROJECT never appears.
    EXPECT_EQ(messages->shown, (std::vector<std::string>{"ERROR | EXPORT_NOT_SUPPORTED"}));
    EXPECT_FALSE(exporter->isExporting());

    chooser->SetAvailable(true);
    const fs::path chosen = data.path() / "chosen.zip";
    chooser->QueueChosen(chosen);
    messages->shown.clear();
    exporter->StartExport(p, ProjectExporter::EExportKind::FullProject);
    ASSERT_TRUE(RunUntil([&] { return !messages->shown.empty() && Ended(); }));
    EXPECT_EQ(messages->shown, (std::vector<std::string>{"EXPORTING_PROJECT", "EXPORT_SUCCESS"}));
    EXPECT_TRUE(fs::exists(chosen));

    // The chooser's own reason, "disk full", does not reach the user; the message carries the
    // general term instead.
    chooser->QueueFailure("disk full");
    messages->shown.clear();
    exporter->StartExport(p, ProjectExporter::EExportKind::FullProject);
    ASSERT_TRUE(RunUntil([&] { return !messages->shown.empty() && Ended(); }));
    EXPECT_EQ(messages->shown.back(), "ERROR | EXPORTING_FAILED");
}

TEST_F(ProjectExporterTest, AFailedMovieShowsItsTermAndDetail) {
    auto p = MakeStoredProject(2, 32, 24, 5);
    // The file goes after the project was saved, so the project still lists frame 0 and the export
    // only fails when it needs the picture.
    fs::remove(p->runtimeProjectPath() / p->GetFrame(0)->colorImageFilename());
    exporter->StartExport(p, ProjectExporter::EExportKind::Movie);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // rest of the detail free.
    EXPECT_EQ(messages->shown.back().rfind("EXPORT_INTERNAL_ERROR | Cannot prepare the picture of frame 0", 0), 0u)
        << messages->shown.back();
}

}  // namespace
}  // namespace cvx
