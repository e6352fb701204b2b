/*
 * Slides a panel between its home position and that position plus m_hideOffset. The hidden flag
 * flips as soon as a move starts, so a repeated Hide or Show does nothing, while the opposite call
 * turns the panel round midway.
 */
#include "ui/HideablePanel.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

void HideablePanel::Hide(float transitionDuration) {
    if (m_isHidden) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    m_isHidden = true;
    // Taken on the first Hide only. A Hide during a returning slide would otherwise take a halfway
    // point as home, and the panel would drift.
    if (!m_originalAnchorPos) m_originalAnchorPos = rt->anchoredPosition();
    MoveTo(*m_originalAnchorPos + m_hideOffset, transitionDuration);
}

void HideablePanel::Show(float transitionDuration) {
    if (!m_isHidden) return;
    m_isHidden = false;
    if (m_originalAnchorPos) MoveTo(*m_originalAnchorPos, transitionDuration);
}

void HideablePanel::Toggle(float transitionDuration) {
    if (m_isHidden)
        Show(transitionDuration);
    else
        Hide(transitionDuration);
}

void HideablePanel::SetVisible(bool visible, float transitionDuration) {
    if (visible)
        Show(transitionDuration);
    else
        Hide(transitionDuration);
}

void HideablePanel::MoveTo(Vec2 target, float duration) {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    // The old tween must end first, or both would set the position. The new one starts from
    // wherever the panel stands.
    Engine::Instance().tweens().Kill(m_move, false);  // left where it is
    m_move = {};
    if (duration > 0)
        m_move = UiTweening::AnchorPos(*rt, target, duration);
    else
        rt->setAnchoredPosition(target);
}

}  // namespace cvx
