/*
 * Runs a panel's show and hide as two routines that share one handle, so starting either stops the
 * other. The content's fade is a tween beside the routine, while the routine itself waits only for
 * the scaling. Hiding ends in SwitchOff, which turns the object off.
 */
#include "shell/ClayvoxenUIPanel.h"

#include "model/AppSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiTweening.h"
#include "shell/ScaleByCurve.h"

namespace cvx {

void ClayvoxenUIPanel::ShowAnimated() {
    if (_canvasGroup) _canvasGroup->setAlpha(0);
    gameObject().SetActive(true);
    StopAnimation();  // a hide still running would switch the panel off again
    m_animation = StartCoroutine(ShowCR());
}

void ClayvoxenUIPanel::Hide(bool animated) {
    // This tests the panel's own switch; the check further down catches a panel that is on under a
    // parent that is off.
    if (!gameObject().activeSelf()) return;
    if (_canvasGroup) UiTweening::Kill(*_canvasGroup);
    StopAnimation();  // a show still scaling would fight the scale-down
    if (!gameObject().activeInHierarchy()) {
        // No routine runs under a switched-off parent: no animation to see either.
        if (_canvasGroup) _canvasGroup->setInteractable(false);
        SwitchOff();
        return;
    }
    m_animation = StartCoroutine(HideCR(animated));
}

void ClayvoxenUIPanel::Close() { Hide(true); }

void ClayvoxenUIPanel::StopAnimation() {
    if (m_animation) StopCoroutine(m_animation);
    // The fade runs outside the routine, so stopping the routine alone would leave it going.
    if (_contentToFade) UiTweening::Kill(*_contentToFade);
}

void ClayvoxenUIPanel::SwitchOff() {
    if (_canvasGroup) _canvasGroup->setAlpha(0);
    gameObject().SetActive(false);
}

Routine ClayvoxenUIPanel::ShowCR() {
    if (_canvasGroup) _canvasGroup->setInteractable(true);
    const float duration = AppSettings::animationsDuration;
    if (_canvasGroup) _canvasGroup->setAlpha(1);
    if (_contentToFade) UiTweening::Fade(*_contentToFade, 1, duration);
    // Without a scale part or curve the routine ends here and the fade carries on by itself.
    if (_contentToScale && _scaleCurve) co_await ScaleByCurveCR(_contentToScale, _scaleCurve, duration);
}

Routine ClayvoxenUIPanel::HideCR(bool animated) {
    if (_canvasGroup) _canvasGroup->setInteractable(false);
    if (!animated) {
        SwitchOff();
        co_return;
    }
    const float duration = AppSettings::animationsDuration;
    if (_contentToFade) UiTweening::Fade(*_contentToFade, 0, duration);
    if (!_contentToScale || !_scaleCurveDown) {
        SwitchOff();
        co_return;
    }
    // Waiting for the scaling also gives the fade its time, as both use the same duration;
    // switching off earlier would cut it short.
    co_await ScaleByCurveCR(_contentToScale, _scaleCurveDown, duration);
    SwitchOff();
}

}  // namespace cvx
