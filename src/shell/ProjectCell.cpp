/*
 * Ties a cell's buttons to the callbacks its owner assigns and looks after one thumbnail. The
 * sprite in the image is the only record of whether a thumbnail is loaded: ShowThumb fills it,
 * UnloadThumb empties it, and the other methods ask hasThumb.
 */
#include "shell/ProjectCell.h"

namespace cvx {

void ProjectCell::Awake() {
    Ref<ProjectCell> self(this);
    const auto attach = [&](Ref<ImageButton>& button, Callback ProjectCell::*callback) {
        if (!button) return;
        button->onClick().Add([self, callback] {
            // The callback is looked up at the click, so one assigned after Awake still works.
            if (self && (self.get()->*callback)) (self.get()->*callback)(*self.get());
        });
    };
    attach(m_openButton, &ProjectCell::onPlay);
    attach(m_gifButton, &ProjectCell::onExport);
    attach(m_movieButton, &ProjectCell::onEdit);
    attach(m_deleteButton, &ProjectCell::onDelete);
}

void ProjectCell::Configure(std::shared_ptr<Project> item) {
    m_project = std::move(item);
    // The title as the user typed it: it is no term to translate.
    if (m_title) m_title->setText(m_project && m_project->title() ? *m_project->title() : std::string());
}

void ProjectCell::MakeSureThumbIsLoaded() {
    if (hasThumb() || !m_project) return;
    ShowThumb(m_project->LoadThumbnail(nullptr));
}

void ProjectCell::ShowThumb(Sprite thumb) {
    if (!m_image || !thumb) return;
    // The picture already on screen stays, and the newcomer's texture is freed.
    if (hasThumb()) {
        thumb->texture.Destroy();
        return;
    }
    m_image->setSprite(std::move(thumb));
    m_image->setEnabled(true);
    FitAspect();
}

bool ProjectCell::UnloadThumb() {
    if (!hasThumb()) return false;
    // Held here because clearing the image drops its reference; the texture goes first, as it is
    // reached through the sprite.
    Sprite shown = m_image->sprite();
    m_image->setSprite({});
    m_image->setEnabled(false);
    shown->texture.Destroy();
    shown.Destroy();
    return true;
}

void ProjectCell::FitAspect() {
    if (!m_fitter || !hasThumb()) return;
    const Picture& picture = m_image->sprite()->texture;
    if (picture && picture->height() > 0)
        m_fitter->setAspectRatio(static_cast<float>(picture->width()) / static_cast<float>(picture->height()));
}

void ProjectCell::SetFocused(bool focused) {
    m_focused = focused;
    if (m_focusMark) m_focusMark->SetActive(focused && (!m_body || m_body->activeSelf()));
}

void ProjectCell::SetShown(bool shown) {
    if (m_body && m_body->activeSelf() != shown) m_body->SetActive(shown);
    // m_focused outlives hiding, so the mark returns with the body.
    if (m_focusMark) m_focusMark->SetActive(m_focused && shown);
}

}  // namespace cvx
