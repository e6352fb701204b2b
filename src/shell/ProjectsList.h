#pragma once
// The projects list: every stored project as a cell, newest edit first,
// with play, export, edit and delete, the import of a project archive (the
// desktop's file chooser, or a ZIP dropped on the window) and a new
// project. Only the thumbnails of cells within reach of the screen are kept,
// loaded together on the worker pool. The wheel, the arrow and page keys
// scroll it; Up and Down move the focus, Delete asks to delete the focused
// project.
#include <memory>
#include <string>
#include <vector>

#include "export/ProjectExporter.h"
#include "export/ProjectImporter.h"
#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/ScrollRect.h"
#include "shell/IBackable.h"
#include "shell/ProjectCell.h"
#include "ui/ImageButton.h"

namespace cvx {

class ProjectsList : public Component, public IBackable, public IKeyHandler {
public:
    // Thumbnails are kept for cells whose pivot lies this far above or below
    // the screen, in pixels.
    static constexpr float THUMB_REACH = 500;
    // The pass runs again once the list has moved this far, in pixels.
    static constexpr float THUMB_PASS_STEP = 5;

    // Configured by the layout.
    Ref<ImageButton> m_backButton, m_newProjectButton, m_importProjectButton;
    Ref<RectTransform> m_itemPanel;
    Ref<GameObject> m_emptyPanel;
    std::string m_cellTemplate;
    Ref<ScrollRect> m_scrollRect;
    Ref<ProjectExporter> m_projectExporter;
    Ref<ProjectImporter> m_projectImporter;

    void GoBack() override;
    void OnKey(KeyEventData& e) override;

    const std::vector<Ref<ProjectCell>>& cells() const { return _projectCells; }
    int focusedIndex() const { return m_focused; }
    void RebuildProjectList();
    // The import of an archive chosen some other way (dropped on the window).
    void ImportFile(const std::string& path);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshView();
    void LoadNeededThumbs();
    float ScreenY(const ProjectCell& cell) const;
    void UnloadAllThumbs();
    void OnBackClicked();
    void OnNewProjectClicked();
    void ImportProject();
    void OnImportFinished(const ProjectImporter::ImportResult& result);
    void Play(ProjectCell& cell);
    void Export(ProjectCell& cell);
    void Edit(ProjectCell& cell);
    void AskToDelete(ProjectCell& cell);
    void Delete(const std::shared_ptr<Project>& project);
    void Focus(int index);
    // An import or export is running: the screen must stay.
    bool busy() const;

    std::vector<Ref<ProjectCell>> _projectCells;
    std::vector<std::shared_ptr<Project>> _projects;
    float _lastFirstCellScreenY = -1000000;
    int m_focused = -1;
    bool m_importing = false;
    FileDrop::Id m_dropListener = 0;
};

}  // namespace cvx
