#pragma once
// A panel that slides out of view by `m_hideOffset` and back. Its home is
// the anchored position it had when it was first hidden; later changes of
// the home position are not followed. A new call stops the running slide
// and starts from where the panel is; a duration of 0 (or less) moves it
// at once.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/tween/TweenSystem.h"

namespace cvx {

class HideablePanel : public Component {
public:
    // Configured in the layout.
    Vec2 m_hideOffset;

    bool isHidden() const { return m_isHidden; }
    void Hide(float transitionDuration);
    void Show(float transitionDuration);
    void Toggle(float transitionDuration);
    void SetVisible(bool visible, float transitionDuration);

    const std::optional<Vec2>& originalAnchorPos() const { return m_originalAnchorPos; }

private:
    void MoveTo(Vec2 target, float duration);

    std::optional<Vec2> m_originalAnchorPos;
    bool m_isHidden = false;
    TweenHandle m_move;
};

}  // namespace cvx
