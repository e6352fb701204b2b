/*
 * Sizes the rectangle one axis at a time from the min or preferred size that LayoutUtility
 * reports. Setters and enabling only mark the layout for rebuild, and the fitting happens when the
 * layout setters are called.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void ContentSizeFitter::setHorizontalFit(FitMode mode) {
    // An unchanged mode asks for no rebuild.
    if (mode == m_horizontal) return;
    m_horizontal = mode;
    SetDirty();
}

void ContentSizeFitter::setVerticalFit(FitMode mode) {
    if (mode == m_vertical) return;
    m_vertical = mode;
    SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? m_horizontal : m_vertical;
    RectTransform* rt = GetComponent<RectTransform>();
    // An unconstrained axis keeps whatever size it has.
    if (mode == FitMode::Unconstrained || !rt) return;
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a) : LayoutUtility::GetPreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace cvx
