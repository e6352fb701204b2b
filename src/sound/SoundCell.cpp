/*
 * Draws a sound's marker and bar from the values the strip has set on the cell, and turns a cell
 * into a copy of another for dragging. Both end in SetFromFrame, so the fields it reads have to be
 * set before it is called.
 */
#include "sound/SoundCell.h"

#include "platform/engine/GameObject.h"

namespace cvx {

void SoundCell::SetFromFrame() {
    // Cells out of view hold no thumbnail; their bars still show.
    if (isVisible) PhotoCell::SetFromFrame();
    const bool sound = hasSound();
    if (soundIndicator) {
        soundIndicator->gameObject().SetActive(sound);
        if (sound) soundIndicator->setColor(indicatorColor);
    }
    if (lengthIndicatorImage) lengthIndicatorImage->setColor(indicatorColor);
    RectTransform* bar = soundLengthIndicator.get();
    if (!bar) return;
    bar->gameObject().SetActive(sound);
    if (!sound) return;
    // The height comes from the layout and is kept; only the width follows the sound.
    const float height = bar->sizeDelta().y;
    bar->setAnchors({0, 0}, {0, 0});
    bar->setPivot({0, 0});
    bar->setAnchoredPosition({0, yIndicatorOffset});
    bar->setSizeDelta({soundWidth, height});
}

void SoundCell::CopyForDraggingFromCell(SoundCell& original) {
    _frame = original.frame();
    _preferredWidth = original.preferredWidth();
    RectTransform* self = rectTransform();
    RectTransform* from = original.rectTransform();
    if (self && from) {
        self->setAnchors({0, 0}, {0, 0});
        self->setPivot(from->pivot());
        self->setSizeDelta(from->rect().size());
        // The original's position is converted into this cell's parent, as the two cells may have
        // different parents.
        Vec2 local;
        if (RectTransform* parent = self->parentRect(); parent && parent->InverseTransformPoint(from->position(), local))
            self->setLocalPosition(local);
    }
    // A positive offset lifts the bar into the cell; the track offsets of SoundBars start at -6,
    // below it.
    yIndicatorOffset = 4;
    indicatorColor = original.indicatorColor;
    soundWidth = original.soundWidth;
    SetFromFrame();
}

}  // namespace cvx
