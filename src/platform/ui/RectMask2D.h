#pragma once
// Rectangular clipping: the graphics of this object and below it show, and
// catch the pointer, only inside this rectangle (its screen-aligned bounds
// when rotated). Nested masks intersect. A nested canvas that overrides the
// sorting leaves the masks above it behind, so a dragged stack is not cut
// off by the strip it came from.
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class RectMask2D : public UIBehaviour {
public:
    UiRole uiRole() const override { return UiRole::RectMask2D; }
};

}  // namespace cvx
