// The projects list on its real layout: thumbnails kept only near the
// screen, rebuilds that leave no stale cell, and a back that waits for a
// running export.
#include <thread>

#include "../export/ExportFixture.h"
#include "../platform/ui/UiFixture.h"
#include "platform/ui/Canvas.h"
#include "scenes/DialogLayout.h"
#include "scenes/ProjectsListLayout.h"
#include "scenes/StartupObjects.h"
#include "shell/Dialog.h"
#include "shell/ProjectsList.h"
#include "shell/SceneFlowManager.h"

namespace cvx {
namespace {

class ProjectsListTest : public test::UiTest {
protected:
    void Open() {
        layouts::RegisterTemplates();
        engine().RegisterTemplate(layouts::kProjectCellTemplate, layouts::BuildProjectCell);
        engine().Instantiate(layouts::kDialogTemplate, nullptr);
        layouts::BuildProjectsListScene(engine().activeScene());
        Frame();
        Frame();
        GameObject* holder = engine().activeScene().FindPath("ProjectsList/List");
        ASSERT_NE(holder, nullptr);
        list = holder->GetComponent<ProjectsList>();
        ASSERT_NE(list, nullptr);
    }
    std::vector<bool> Loaded() const {
        std::vector<bool> out;
        for (const auto& cell : list->cells()) out.push_back(cell && cell->hasThumb());
        return out;
    }

    test::TempDataDir data;
    ProjectsList* list = nullptr;
};

TEST_F(ProjectsListTest, OnlyThumbnailsNearTheScreenAreKept) {
    AppData::instance();
    for (int i = 0; i < 14; ++i) {
        Clock::SetTestUtcTicks(test::UtcTicks(2026, 1, 1 + i));
        test::MakeStoredProject(1, 32, 24, 5, "Film " + std::to_string(i));
    }
    Open();
    ASSERT_EQ(list->cells().size(), 14u);
    EXPECT_EQ(list->cells().front()->project()->title(), "Film 13");  // newest first
    // 1080 pixels of screen and 500 either side: the first seven or so of
    // cells 262 pixels apart, never the last.
    auto loaded = Loaded();
    EXPECT_TRUE(loaded.front());
    EXPECT_FALSE(loaded.back());
    const auto atTop = std::count(loaded.begin(), loaded.end(), true);
    EXPECT_GE(atTop, 5);
    EXPECT_LT(atTop, 14);

    list->m_scrollRect->setVerticalNormalizedPosition(0);  // to the end
    Frame();
    Frame();
    loaded = Loaded();
    EXPECT_FALSE(loaded.front());
    EXPECT_TRUE(loaded.back());

    // Leaving the screen frees them all.
    list->gameObject().SetActive(false);
    loaded = Loaded();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), true), 0);
}

TEST_F(ProjectsListTest, RebuildsInOneFrameLeaveOnlyTheNewCellsAndFreeOldThumbnails) {
    AppData::instance();
    test::MakeStoredProject(1, 32, 24, 5, "One");
    test::MakeStoredProject(1, 32, 24, 5, "Two");
    Open();
    ASSERT_TRUE(list->cells().front()->hasThumb());
    const Sprite oldThumb = list->cells().front()->m_image->sprite();
    list->RebuildProjectList();
    list->RebuildProjectList();
    EXPECT_FALSE(oldThumb);  // unloaded, not left to the cell's destruction
    EXPECT_EQ(list->cells().size(), 2u);
    EXPECT_EQ(list->m_itemPanel->gameObject().childCount(), 2u);
    Frame();
    EXPECT_EQ(list->m_itemPanel->gameObject().childCount(), 2u);
}

TEST_F(ProjectsListTest, BackWaitsForARunningExportAndIsIgnoredUnderADialog) {
    AppData::instance();
    // Long enough to be still running a few frames on, on a fast machine too.
    auto p = test::MakeStoredProject(40, 320, 240, 5, "Busy");
    Gallery::SetBaseDirsOverride(data.path() / "Videos", data.path() / "Pictures");
    Open();
    list->m_projectExporter->StartExport(p, ProjectExporter::EExportKind::Gif);
    ASSERT_TRUE(list->m_projectExporter->isExporting());
    Dialog::instance().Hide();
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(list->m_projectExporter->isExporting());
    list->GoBack();  // the progress note comes back, the screen stays
    EXPECT_TRUE(Dialog::instance().isVisible());
    EXPECT_EQ(Dialog::instance().m_message->term(), "EXPORTING_PROJECT");
    EXPECT_FALSE(SceneFlowManager::exists());
    for (int i = 0; i < 20000 && list->m_projectExporter->isExporting(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Gallery::ClearBaseDirsOverride();

    // Under the delete confirmation the back key does nothing.
    list->cells().front()->onDelete(*list->cells().front());
    ASSERT_TRUE(Dialog::instance().isVisible());
    list->GoBack();
    EXPECT_FALSE(SceneFlowManager::exists());
    EXPECT_EQ(AppData::instance().projects().size(), 1u);
}

}  // namespace
}  // namespace cvx
