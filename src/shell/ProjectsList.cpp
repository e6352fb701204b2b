/*
 * Fills the projects screen with one cell per project, last edited first, and handles its buttons,
 * keys, file drops, imports and deletions. RebuildProjectList makes the cells, then RefreshView
 * lays them out and loads thumbnails for those near the screen; Update repeats the loading once
 * the list has scrolled far enough. A project's place in the sorted list also serves as its cell's
 * index for focusing and deleting. While an import or export runs, busy() holds back most actions,
 * and OnImportFinished ends every import, picked or dropped.
 */
#include "shell/ProjectsList.h"

#include <algorithm>
#include <cmath>

#include "model/AppData.h"
#include "platform/core/WorkerPool.h"
#include "platform/i18n/Localization.h"
#include "platform/os/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Screen.h"
#include "shell/Dialog.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneFlowManager.h"

namespace cvx {

void ProjectsList::Awake() {
    Ref<ProjectsList> self(this);
    const auto attach = [&](Ref<ImageButton>& button, void (ProjectsList::*handler)()) {
        if (!button) return;
        // The handler goes through a Ref that is tested first, because the button may still be
        // clicked after this list is gone.
        button->onClick().Add([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    attach(m_backButton, &ProjectsList::OnBackClicked);
    attach(m_newProjectButton, &ProjectsList::OnNewProjectClicked);
    attach(m_importProjectButton, &ProjectsList::ImportProject);
    RuntimeSession::lastSceneType = ELastSceneType::ProjectList;
}

void ProjectsList::Start() { RebuildProjectList(); }

void ProjectsList::OnEnable() {
    Ref<ProjectsList> self(this);
    // Registered only while the component is enabled; OnDisable takes the listener off again by
    // the id kept here.
    m_dropListener = FileDrop::AddListener([self](const std::string& path) {
        if (self && self->isActiveAndEnabled()) self->ImportFile(path);
    });
}

void ProjectsList::OnDisable() {
    FileDrop::RemoveListener(m_dropListener);
    m_dropListener = 0;
    UnloadAllThumbs();
}

void ProjectsList::UnloadAllThumbs() {
    for (auto& cell : _projectCells)
        if (cell) cell->UnloadThumb();
}

void ProjectsList::RebuildProjectList() {
    // Thumbnails go first, then the cells, at once: a rebuild later in this
    // frame must not find them. The template is a builder, never a child.
    UnloadAllThumbs();
    Engine& engine = Engine::Instance();
    if (m_itemPanel) {
        // Collected before any is destroyed, since removing a child while walking by index would
        // shift the rest and skip some.
        std::vector<GameObject*> children;
        for (size_t i = 0; i < m_itemPanel->gameObject().childCount(); ++i)
            children.push_back(m_itemPanel->gameObject().GetChild(i));
        for (GameObject* child : children) engine.DestroyImmediate(child);
    }
    _projectCells.clear();

    _projects = AppData::instance().projects();  // oldest first
    // Projects with equal edit times keep the order AppData gave them: times 3, 5, 5 become 5, 5,
    // 3 with the two fives in their old order.
    std::stable_sort(_projects.begin(), _projects.end(),
                     [](const auto& a, const auto& b) { return a->lastEdited() > b->lastEdited(); });
    Ref<ProjectsList> self(this);
    for (const auto& project : _projects) {
        if (!m_itemPanel) break;
        GameObject* object = engine.Instantiate(m_cellTemplate, &m_itemPanel->gameObject());
        ProjectCell* cell = object ? object->GetComponentInChildren<ProjectCell>(true) : nullptr;
        if (!cell) continue;
        object->setName("Cell" + std::to_string(_projectCells.size()));  // scripts name cells by place
        cell->Configure(project);
        cell->onPlay = [self](ProjectCell& c) { if (self) self->Play(c); };
        cell->onDelete = [self](ProjectCell& c) { if (self) self->AskToDelete(c); };
        cell->onExport = [self](ProjectCell& c) { if (self) self->Export(c); };
        cell->onEdit = [self](ProjectCell& c) { if (self) self->Edit(c); };
        _projectCells.emplace_back(cell);
    }
    // With three cells a focus of 7 becomes 2 and -1 becomes 0. The empty list is tested first
    // because clamp must not get an upper bound below its lower one.
    m_focused = _projectCells.empty() ? -1 : std::clamp(m_focused, 0, static_cast<int>(_projectCells.size()) - 1);
    Focus(m_focused);
    RefreshView();
}

void ProjectsList::RefreshView() {
    if (m_emptyPanel) m_emptyPanel->SetActive(_projects.empty());
    // Laid out now rather than later in the frame, because the thumbnail pass and ScreenY below
    // read the cells' positions.
    if (m_itemPanel) LayoutRebuilder::ForceRebuildLayoutImmediate(*m_itemPanel);
    if (m_scrollRect && m_scrollRect->content()) LayoutRebuilder::ForceRebuildLayoutImmediate(*m_scrollRect->content());
    LoadNeededThumbs();
    // The new starting point for Update, which would otherwise take the move caused by the layout
    // for scrolling and run a second pass.
    if (!_projectCells.empty() && _projectCells.front()) _lastFirstCellScreenY = ScreenY(*_projectCells.front());
}

float ProjectsList::ScreenY(const ProjectCell& cell) const {
    const auto* rt = cell.gameObject().GetComponent<RectTransform>();
    if (!rt) return 0;
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    // Opposite corners average to the cell's centre, rounded to a whole number: 100 and 221 give
    // 160.5, so 161.
    return std::round((corners[0].y + corners[2].y) * 0.5f);
}

// Works in two steps: the first walk switches cells on or off and frees far thumbnails, the second
// loads what is lacking in one parallel batch. Calling it again without a move loads nothing new,
// except for pictures that failed before.
void ProjectsList::LoadNeededThumbs() {
    std::vector<ProjectCell*> wanted;
    for (auto& ref : _projectCells) {
        ProjectCell* cell = ref.get();
        if (!cell) continue;
        const float y = ScreenY(*cell);
        const bool near = y > -THUMB_REACH && y < static_cast<float>(Screen::height()) + THUMB_REACH;
        cell->SetShown(near);
        if (!near) cell->UnloadThumb();
        else if (!cell->hasThumb()) wanted.push_back(cell);
    }
    if (wanted.empty()) return;
    // Reading and decoding the pictures is the cost: on the workers.
    std::vector<std::shared_ptr<Project>> projects;
    // The projects are gathered here so that the workers never touch a cell.
    for (ProjectCell* cell : wanted) projects.push_back(cell->project());
    std::vector<Sprite> thumbs(projects.size());
    // Each worker writes just its own slot, so no lock is needed. The work must be complete when
    // this call returns: it uses local variables by reference, and the next loop reads the
    // results.
    ParallelFor(projects.size(), [&](size_t i) {
        if (projects[i]) thumbs[i] = projects[i]->LoadThumbnail(nullptr);
    });
    // Back on the calling thread, where the images may be changed; ShowThumb ignores an empty
    // result.
    for (size_t i = 0; i < wanted.size(); ++i) wanted[i]->ShowThumb(std::move(thumbs[i]));
}

void ProjectsList::Update() {
    // Keys reach the list unless a text field on screen holds them: a button
    // pressed last (here or in a closed dialog) does not keep them.
    if (EventSystem* events = EventSystem::current()) {
        GameObject* selected = events->currentSelectedGameObject();
        const bool typing =
            selected && selected->activeInHierarchy() && ExecuteEvents::CanHandle<ITextInputHandler>(*selected);
        if (selected != &gameObject() && !typing) events->SetSelectedGameObject(&gameObject());
    }
    if (_projectCells.empty() || !_projectCells.front()) return;
    const float y = ScreenY(*_projectCells.front());
    // Measured from the last pass, not the last frame, so slow scrolling adds up. If the step were
    // 50, five frames of 11 would reach 55 and start one pass.
    if (std::fabs(_lastFirstCellScreenY - y) > THUMB_PASS_STEP) {
        _lastFirstCellScreenY = y;
        LoadNeededThumbs();
    }
}

bool ProjectsList::busy() const {
    return m_importing || (m_projectExporter && m_projectExporter->isExporting());
}

void ProjectsList::GoBack() {
    if (Dialog::exists() && Dialog::instance().isVisible()) return;
    OnBackClicked();
}

void ProjectsList::OnBackClicked() {
    // Leaving would cut an import or export short: the user is told it runs.
    if (busy()) {
        Dialog::instance().ShowProgressMessage(m_importing ? Localization::Instance().Translate("IMPORTING_PROJECT")
                                                           : std::string("EXPORTING_PROJECT"));
        return;
    }
    SceneFlowManager::instance().LoadStartMenuScene();
}

void ProjectsList::OnNewProjectClicked() {
    if (busy()) return;
    SceneFlowManager::instance().LoadEditScene(nullptr, EEditMode::AspectRatio);
}

void ProjectsList::Play(ProjectCell& cell) {
    if (busy()) return;
    SceneFlowManager::instance().LoadEditScene(cell.project(), EEditMode::PremiereAutoPlay);
}

void ProjectsList::Edit(ProjectCell& cell) {
    if (busy()) return;
    SceneFlowManager::instance().LoadEditScene(cell.project(), EEditMode::Photos);
}

void ProjectsList::Export(ProjectCell& cell) {
    // The distance from the first cell is the index, so the third cell gives 2. Keys then carry on
    // from the cell that was clicked.
    Focus(static_cast<int>(std::find(_projectCells.begin(), _projectCells.end(), Ref<ProjectCell>(&cell)) -
                           _projectCells.begin()));
    if (m_projectExporter) m_projectExporter->ShowExportOptions(cell.project());
}

void ProjectsList::AskToDelete(ProjectCell& cell) {
    if (busy()) return;
    // Dialog keeps its callback until the next show, even after hiding, so a strong pointer here
    // would keep a deleted project alive that long.
    std::weak_ptr<Project> project = cell.project();
    Ref<ProjectsList> self(this);
    Dialog::instance().ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "DELETE_ACTION", true, [self, project](bool yes) {
        auto p = project.lock();
        if (self && yes && p) self->Delete(p);
    });
}

void ProjectsList::Delete(const std::shared_ptr<Project>& project) {
    AppData::instance().DeleteProject(project, true);
    const auto at = std::find(_projects.begin(), _projects.end(), project);
    if (at == _projects.end()) return;
    // Taken before the erase, which invalidates the iterator; the same index then finds the cell.
    const size_t index = static_cast<size_t>(at - _projects.begin());
    _projects.erase(at);
    Ref<ProjectCell> cell = _projectCells[index];
    _projectCells.erase(_projectCells.begin() + static_cast<std::ptrdiff_t>(index));
    if (cell) {
        cell->UnloadThumb();
        // At once, so the refreshed layout no longer counts it.
        Engine::Instance().DestroyImmediate(&cell->gameObject());
    }
    // Removing the last of five cells while it has the focus turns 4 into 3. Elsewhere the number
    // stays, so the focus falls on the cell that moved up into that place.
    m_focused = _projectCells.empty() ? -1 : std::min(m_focused, static_cast<int>(_projectCells.size()) - 1);
    Focus(m_focused);
    RefreshView();
}

void ProjectsList::ImportProject() {
    if (busy() || !m_projectImporter) return;
    // Set before the importer starts, so that its answer, however early, is what clears it.
    m_importing = true;
    Dialog::instance().ShowProgressMessage(Localization::Instance().Translate("IMPORTING_PROJECT"));
    Ref<ProjectsList> self(this);
    m_projectImporter->InitializeImport([self](const ProjectImporter::ImportResult& r) {
        if (self) self->OnImportFinished(r);
    });
}

void ProjectsList::ImportFile(const std::string& path) {
    if (busy()) return;
    m_importing = true;
    Log::Info("Picked file: " + path);
    // A dropped file is imported within this call, so no progress note is shown; the ending is
    // shared with picked files.
    OnImportFinished(ProjectImporter::ImportFile(path));
}

void ProjectsList::OnImportFinished(const ProjectImporter::ImportResult& result) {
    m_importing = false;
    Log::Info(std::string("Result ") + (result.success() ? "True" : "False") +
              ". Exception: " + (result.exception ? result.exception->message : std::string()));
    if (result.success()) {
        // Rebuilt before the search, because the imported project's index exists only in the newly
        // sorted list.
        RebuildProjectList();
        const auto at = std::find_if(_projects.begin(), _projects.end(),
                                     [&](const auto& p) { return p->id() == result.projectId; });
        if (at != _projects.end()) Focus(static_cast<int>(at - _projects.begin()));
        Dialog::instance().ShowOkMessage(Localization::Instance().Translate("IMPORT_SUCCESS"), std::nullopt);
    } else if (result.cancelled) {
        Dialog::instance().Hide();
    } else {
        // A result that is neither a success nor cancelled must carry an exception, as it is read
        // here untested.
        Dialog::instance().ShowErrorMessage(result.exception->message);
    }
}

// An index of -1 clears every mark and leaves the scrolling alone.
void ProjectsList::Focus(int index) {
    m_focused = index;
    for (size_t i = 0; i < _projectCells.size(); ++i)
        if (_projectCells[i]) _projectCells[i]->SetFocused(static_cast<int>(i) == index);
    // The focused cell scrolls into view.
    if (index < 0 || !m_scrollRect || _projectCells.size() < 2) return;
    // The scroll position runs from 1 at the top to 0 at the bottom: with five cells, index 1
    // gives 0.75. The size test above keeps the divisor from being zero.
    const float position = 1.0f - static_cast<float>(index) / static_cast<float>(_projectCells.size() - 1);
    const float now = m_scrollRect->verticalNormalizedPosition();
    RectTransform* content = m_scrollRect->content();
    RectTransform* viewport = m_scrollRect->viewport();
    if (!content || !viewport) return;
    const float overflow = content->rect().height - viewport->rect().height;
    if (overflow <= 0) return;
    // Only when it is out of sight: a cell's height in normalised units.
    const float cell = content->rect().height / static_cast<float>(_projectCells.size()) / overflow;
    // With content 1000 high, a viewport of 400 and ten cells, overflow is 600, a cell 0.167 and
    // the limit 0.333 - 0.167 = 0.167. From the top, index 1 is 0.111 away and nothing moves;
    // index 2 is 0.222 away and the list scrolls to 0.778.
    if (std::fabs(position - now) > 0.5f * viewport->rect().height / overflow - cell)
        m_scrollRect->setVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void ProjectsList::OnKey(KeyEventData& e) {
    const int count = static_cast<int>(_projectCells.size());
    if (Dialog::exists() && Dialog::instance().isVisible()) return;
    // Handled before the empty-list test, so these keys are used up even when there is nothing to
    // delete.
    if (e.key == "Delete" || e.key == "Backspace") {
        if (m_focused >= 0 && m_focused < count && _projectCells[static_cast<size_t>(m_focused)])
            AskToDelete(*_projectCells[static_cast<size_t>(m_focused)]);
        e.Use();
        return;
    }
    if (count == 0) return;
    const int page = 3;
    int next = m_focused;
    if (e.key == "Down") next = m_focused + 1;
    else if (e.key == "Up") next = m_focused - 1;
    else if (e.key == "PageDown") next = m_focused + page;
    else if (e.key == "PageUp") next = m_focused - page;
    else if (e.key == "Home") next = 0;
    else if (e.key == "End") next = count - 1;
    else if (e.key == "Return" && m_focused >= 0 && _projectCells[static_cast<size_t>(m_focused)]) {
        Edit(*_projectCells[static_cast<size_t>(m_focused)]);
        e.Use();
        return;
    } else {
        // Other keys are left unused.
        return;
    }
    // The focus stops at the ends instead of wrapping: with ten cells, PageDown from 8 asks for 11
    // and gets 9.
    Focus(std::clamp(next, 0, count - 1));
    e.Use();
}

}  // namespace cvx
