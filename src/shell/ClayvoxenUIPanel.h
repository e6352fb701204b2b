#pragma once
// The base of the app's animated panels: shown with a fade and a scale-up,
// hidden with a fade and a scale-down, switched off when hidden. Optional
// parts that the layout leaves out shorten the animation (no scale part:
// a plain fade in, an immediate switch off).
#include <memory>

#include "foundation/AnimationCurveHolder.h"
#include "platform/engine/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class ClayvoxenUIPanel : public Component {
public:
    // Configured in the layout.
    Ref<CanvasGroup> _canvasGroup;      // the whole panel: alpha, interactable
    Ref<RectTransform> _contentToScale;  // optional
    Ref<CanvasGroup> _contentToFade;     // optional
    std::shared_ptr<const AnimationCurveHolder> _scaleCurve;      // scale over 0..1 when showing
    std::shared_ptr<const AnimationCurveHolder> _scaleCurveDown;  // scale over 0..1 when hiding

    // Switches the panel on, from transparent, and animates it in.
    void ShowAnimated();
    // Animates the panel out (or switches it off at once); nothing when the
    // panel's object is off already.
    void Hide(bool animated);
    // What the panel's close buttons do; the base hides it animated.
    virtual void Close();

    ~ClayvoxenUIPanel() override = default;

protected:
    Routine ShowCR();
    Routine HideCR(bool animated);

private:
    void StopAnimation();
    void SwitchOff();

    RoutineHandle m_animation;  // the show or hide running, so the other can stop it
};

}  // namespace cvx
