/*
 * Each level report first lowers the shown level by one frame's fall, so the fall runs at its set
 * rate only when reports come once a frame.
 */
#include "ui/LevelMeter.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void LevelMeter::SetLevel(float level) {
    const float heard = std::clamp(level, 0.0f, 1.0f);
    // At 1.5 per second, a 0.1 s frame lowers 0.9 to 0.75.
    const float fallen = m_shown - m_fallPerSecond * Time::unscaledDeltaTime();
    Show(std::max(heard, fallen));
}

void LevelMeter::Clear() { Show(0); }

void LevelMeter::Show(float level) {
    // Stored before the fill is looked up, so the level is kept even without one.
    m_shown = std::clamp(level, 0.0f, 1.0f);
    Image* fill = m_fill.get();
    if (!fill) return;
    auto* rt = fill->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    if (rt->anchorMax().y != m_shown || rt->anchorMin() != Vec2{0, 0}) {
        rt->setAnchors({0, 0}, {1, m_shown});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    const Color color = m_shown > m_hotLevel ? m_hotColor : m_color;
    if (fill->color() != color) fill->setColor(color);
}

}  // namespace cvx
