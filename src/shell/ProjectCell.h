#pragma once
// One row of the projects list: the project's first thumbnail, its title,
// and buttons to play, export, edit and delete it. The cell owns its
// thumbnail picture and frees it when it unloads it.
#include <functional>
#include <memory>

#include "model/Project.h"
#include "platform/engine/Component.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ImageButton.h"

namespace cvx {

class ProjectCell : public Component {
public:
    using Callback = std::function<void(ProjectCell&)>;

    // Configured by the layout.
    Ref<ImageButton> m_openButton, m_deleteButton, m_gifButton, m_movieButton;
    Ref<Image> m_image;
    Ref<AspectRatioFitter> m_fitter;
    Ref<Text> m_title;
    Ref<GameObject> m_focusMark;
    // What the cell draws; switched off far from the screen, where the cell
    // keeps only its place in the layout.
    Ref<GameObject> m_body;

    Callback onPlay, onDelete, onExport, onEdit;

    void Configure(std::shared_ptr<Project> item);
    const std::shared_ptr<Project>& project() const { return m_project; }

    bool hasThumb() const { return m_image && m_image->sprite(); }
    // Loads the first frame's thumbnail here, when none is shown.
    void MakeSureThumbIsLoaded();
    // Shows a thumbnail loaded elsewhere (the list loads them on the pool).
    void ShowThumb(Sprite thumb);
    // Frees the shown thumbnail; whether there was one.
    bool UnloadThumb();
    void SetFocused(bool focused);
    void SetShown(bool shown);

protected:
    void Awake() override;
    void OnDestroy() override { UnloadThumb(); }

private:
    void FitAspect();

    std::shared_ptr<Project> m_project;
    bool m_focused = false;
};

}  // namespace cvx
