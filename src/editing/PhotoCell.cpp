/*
 * Ties a frame's thumbnail to the visibility of its cell. Becoming visible fetches the sprite
 * through ThumbnailCache; hiding or disabling clears it. Disabling leaves isVisible as it was,
 * which is how OnEnable knows whether to fetch again.
 */
#include "editing/PhotoCell.h"

#include "model/ThumbnailCache.h"

namespace cvx {

void PhotoCell::Configure(std::shared_ptr<Frame> frame, float preferredWidth) {
    _frame = std::move(frame);
    _preferredWidth = preferredWidth;
    // Sets the tint alone; the new frame's picture appears when SetFromFrame next runs.
    if (_image) _image->setColor(isVisible ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0});
}

void PhotoCell::SetFromFrame() {
    if (!_image) return;
    _image->setSprite(_frame ? _frame->GetOrCreateThumbnailSprite(&ThumbnailCache::Instance()) : Sprite());
}

void PhotoCell::OnCellBecameVisible() {
    isVisible = true;
    if (_image) _image->setColor({1, 1, 1, 1});
    SetFromFrame();
}

void PhotoCell::OnCellBecameHidden() {
    isVisible = false;
    if (_image) {
        _image->setColor({1, 0, 0, 1});
        _image->setSprite({});
    }
}

// A cell that comes back while in view shows its picture again.
void PhotoCell::OnEnable() {
    if (isVisible) SetFromFrame();
}

void PhotoCell::OnDisable() {
    if (_image) _image->setSprite({});
}

}  // namespace cvx
