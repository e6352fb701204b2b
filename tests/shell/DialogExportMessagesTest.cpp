// The export's messages in the app's own dialog: the progress note shows
// the frames done in place, and a closed note stays closed.
#include <thread>

#include "../export/ExportFixture.h"
#include "../platform/ui/UiFixture.h"
#include "export/ProjectExporter.h"
#include "scenes/DialogLayout.h"
#include "scenes/StartupObjects.h"
#include "shell/Dialog.h"
#include "shell/DialogExportMessages.h"

namespace cvx {
namespace {

// Puts a real dialog and a real exporter into the test engine and joins them through
// DialogExportMessages. The base class is constructed first, so engine() can be used in the
// constructor.
class DialogExportMessagesTest : public test::UiTest {
protected:
    DialogExportMessagesTest() {
        // Order matters: the template must be registered before it can be instantiated, and the
        // dialog must exist before its instance is fetched.
        layouts::RegisterTemplates();
        engine().Instantiate(layouts::kDialogTemplate, nullptr);
        dialog = &Dialog::instance();
        GameObject* holder = engine().activeScene().CreateGameObject("Exporters");
        exporter = holder->AddComponent<ProjectExporter>();
        exporter->_videoExporter = holder->AddComponent<VideoExporter>();
        exporter->_gifExporter = holder->AddComponent<GIFExporter>();
        exporter->_dialog = std::make_shared<DialogExportMessages>();
        // Finished exports are saved to the gallery, so it is pointed into the temporary
        // directory. The override is static and outlives the fixture unless the destructor clears
        // it.
        Gallery::SetBaseDirsOverride(data.path() / "Videos", data.path() / "Pictures");
        Frame();
    }
    ~DialogExportMessagesTest() override { Gallery::ClearBaseDirsOverride(); }
    // Runs engine frames until done() holds, giving up after 20000. The short sleep gives work on
    // other threads time to advance. done() is called once more for the result, so it must bear
    // being called again after it has returned true.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    test::TempDataDir data;
    Dialog* dialog;
    ProjectExporter* exporter;
};

TEST_F(DialogExportMessagesTest, ProgressShowsFramesDoneThenTheResult) {
    auto p = test::MakeStoredProject(4, 48, 36, 5, "Dialog");
    exporter->StartExport(p, ProjectExporter::EExportKind::Gif);
    EXPECT_EQ(dialog->m_message->term(), "EXPORTING_PROJECT");
    std::vector<std::string> counts;
    ASSERT_TRUE(FramesUntil([&] {
        const std::string shown = dialog->m_detailMessage->text();
        // Looked at once before the first frame and then after each one. A count is noted only
        // while the detail line is showing and only when it differs from the last, so repeated
        // looks add no duplicates.
        if (dialog->m_detailMessage->gameObject().activeSelf() && (counts.empty() || counts.back() != shown))
            counts.push_back(shown);
        return !exporter->isExporting();
    }));
    EXPECT_EQ(dialog->m_message->term(), "MOVIE_SAVED_TO_GALLERY");
    // One GIF frame an engine frame; the last count gives way to the
    // gallery save's note in the frame it is reached.
    EXPECT_EQ(counts, (std::vector<std::string>{"1 / 4", "2 / 4", "3 / 4"}));
    EXPECT_FALSE(dialog->m_detailMessage->gameObject().activeSelf());  // the result has no detail
}

TEST_F(DialogExportMessagesTest, CountsDoNotReopenANoteTheUserClosed) {
    DialogExportMessages messages;
    messages.ShowProgressMessage("EXPORTING_PROJECT", 1, 4);
    EXPECT_EQ(dialog->m_detailMessage->text(), "1 / 4");
    dialog->Hide();
    // Hiding may take several frames, so the dialog is given 60 before it must be gone.
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_FALSE(dialog->isVisible());
    messages.UpdateProgress(2, 4);
    Frame();
    EXPECT_FALSE(dialog->isVisible());
    // Unlike a count, a result opens the dialog again. With no detail given, the line that held
    // the count must be hidden.
    messages.ShowOkMessage("MOVIE_SAVED_TO_GALLERY", std::nullopt);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->m_detailMessage->gameObject().activeSelf());
}

}  // namespace
}  // namespace cvx
