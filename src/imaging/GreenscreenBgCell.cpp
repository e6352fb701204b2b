/*
 * Fills one cell of the background list and passes its clicks on. SetBackground stores the
 * definition, and the click handler reports whichever one is stored at that moment, so a cell can
 * take another background without being bound again.
 */
#include "imaging/GreenscreenBgCell.h"

#include "model/GreenscreenBackgroundProvider.h"
#include "model/SpriteExtensions.h"
#include "platform/engine/GameObject.h"

namespace cvx {

void GreenscreenBgCell::Bind() {
    // Also from SetBackground: a cell built outside a scene build wakes
    // before its references are set.
    if (m_bound || !_button) return;
    m_bound = true;
    _button->onClick().Add([this] { onBackgroundSelected.Invoke(*this, _def); });
}

void GreenscreenBgCell::SetBackground(const BackgroundImageDef& def) {
    Bind();
    _def = def;
    Picture thumb = GreenscreenBackgroundProvider::instance().LoadBackgroundThumb(def.uniqueId);
    if (_thumbImage) _thumbImage->setSprite(thumb ? SpriteExtensions::CreateSpriteQuickly(thumb) : Sprite{});
    // The height test avoids a division by zero; 160×90 gives about 1.78.
    if (thumb && _thumbFitter && thumb->height() > 0)
        _thumbFitter->setAspectRatio(static_cast<float>(thumb->width()) / static_cast<float>(thumb->height()));
}

void GreenscreenBgCell::Toggle(bool on) {
    if (_button) _button->setToggled(on);
}

}  // namespace cvx
