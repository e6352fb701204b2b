#pragma once
// The layout sizes of an object: over the enabled layout elements on it,
// the highest priority with an opinion wins, the largest value among equals.
// Preferred is never below min; sizes without any opinion are 0. Layouts
// ask only about active objects, so the object's activity is not checked.
#include "platform/ui/RectTransform.h"

namespace cvx::LayoutUtility {

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
// All three sizes along an axis in one look at the components (what layout
// groups ask of every child).
LayoutSizes GetLayoutSizes(const RectTransform& rect, Axis axis);

float GetMinSize(const RectTransform& rect, Axis axis);
float GetPreferredSize(const RectTransform& rect, Axis axis);
float GetFlexibleSize(const RectTransform& rect, Axis axis);
// An enabled layout ignorer on the object says so.
bool IgnoresLayout(const RectTransform& rect);

}  // namespace cvx::LayoutUtility
