/*
 * Holds a rectangle's width to height at a set ratio, by deriving one side from the other or by
 * sizing it against its parent. Both setters store their value and then run UpdateRect, which does
 * the resizing.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace cvx {

void AspectRatioFitter::setAspectMode(AspectMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    UpdateRect();
}

void AspectRatioFitter::setAspectRatio(float ratio) {
    // Zero, negative, NaN and infinite ratios leave the old one in place.
    if (!std::isfinite(ratio) || ratio <= 0) return;
    // The floor keeps the later divisions by the ratio bounded.
    m_ratio = ratio < 0.001f ? 0.001f : ratio;
    UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (m_updating || !rt || !isActiveAndEnabled()) return;
    m_updating = true;  // setting the size calls back through the dimension change
    switch (m_mode) {
        case AspectMode::None:
            break;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->size().x / m_ratio);
            break;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->size().y * m_ratio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const RectTransform* parent = rt->parentRect();
            const Vec2 parentSize = parent ? parent->size() : Vec2{};
            rt->setAnchors({0, 0}, {1, 1});
            rt->setAnchoredPosition({});
            // Stretched anchors: the size delta is what the size differs from the parent's.
            Vec2 delta;
            // For a 400 by 100 parent and ratio 2, 200 < 400 means the parent is wider. Fitting
            // then narrows x by 200, giving 200 by 100; enveloping adds 100 to y, giving 400 by
            // 200.
            const bool parentWider = parentSize.y * m_ratio < parentSize.x;
            if (parentWider == (m_mode == AspectMode::FitInParent))
                delta.x = parentSize.y * m_ratio - parentSize.x;
            else
                delta.y = parentSize.x / m_ratio - parentSize.y;
            rt->setSizeDelta(delta);
            break;
        }
    }
    m_updating = false;
}

}  // namespace cvx
