#include "ui/ImageCollectionFader.h"

#include <cmath>

#include "platform/ui/UiTweening.h"

namespace cvx {

namespace {
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

WaitAwaiter UntilFinished(TweenHandle tween) {
    return Until([tween] { return !Engine::Instance().tweens().IsActive(tween); });
}
}  // namespace

void ImageCollectionFader::OnEnable() {
    if (Image* image = _image.get()) {
        image->setSprite(_spritesToCycle.empty() ? Sprite{} : _spritesToCycle.front());
        image->setColor({1, 1, 1, 1});
    }
    // One cycle at a time, also when only `enabled` went off and on again.
    StopCoroutine(m_cycle);
    m_cycle = StartCoroutine(CycleCR());
}

void ImageCollectionFader::OnDisable() {
    if (Image* image = _image.get()) UiTweening::Kill(*image, false);
    StopCoroutine(m_cycle);
}

Routine ImageCollectionFader::CycleCR() {
    m_currentIndex = 1;
    while (true) {
        if (m_currentIndex >= static_cast<int>(_spritesToCycle.size())) m_currentIndex = 0;
        co_await Seconds(NonNegative(_timeBetweenFades));
        if (!_image) co_return;
        if (_spritesToCycle.empty()) continue;  // nothing to show: keep the index at 0
        const float half = NonNegative(_fadeDuration) * 0.5f;
        co_await UntilFinished(UiTweening::Fade(*_image, 0, half));
        if (!_image) co_return;
        // The list may have changed during the waits.
        if (m_currentIndex >= static_cast<int>(_spritesToCycle.size())) m_currentIndex = 0;
        _image->setSprite(_spritesToCycle.empty() ? Sprite{} : _spritesToCycle[static_cast<size_t>(m_currentIndex)]);
        co_await UntilFinished(UiTweening::Fade(*_image, 1, half));
        if (!_image) co_return;
        ++m_currentIndex;
    }
}

}  // namespace cvx
