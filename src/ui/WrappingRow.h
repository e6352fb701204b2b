#pragma once
// Places the rectangles of a row side by side, centred, while the row fits
// the width of this object; when it does not (a portrait window), the row
// wraps: the first `firstLineCount` go on one line, the rest on the next,
// each line centred. Worked out again whenever this object's size changes
// (the window is resized), so the cards of a screen are never cut off.
// Rectangles keep their own sizes; they should be anchored at the middle.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class WrappingRow : public UIBehaviour {
public:
    // `centre` is where the row's middle lies in the items' parent, moved
    // by `wrappedShift` while wrapped; `spacing` lies between neighbours and
    // between lines; `margin` is kept free at both sides of this object.
    void Configure(std::vector<RectTransform*> items, Vec2 centre, Vec2 wrappedShift, float spacing, float margin,
                   size_t firstLineCount);
    // Also moved while wrapped: an object that must make way (buttons above).
    void MoveWhenWrapped(RectTransform& rect, Vec2 offset);
    bool wrapped() const { return m_wrapped; }
    void Arrange();

protected:
    void OnEnable() override { Arrange(); }
    void OnRectTransformDimensionsChange() override { Arrange(); }

private:
    struct Moved {
        Ref<RectTransform> rect;
        Vec2 base, offset;
    };
    std::vector<Ref<RectTransform>> m_items;
    std::vector<Moved> m_moved;
    Vec2 m_centre, m_wrappedShift;
    float m_spacing = 40;
    float m_margin = 60;
    size_t m_firstLine = 2;
    bool m_wrapped = false;
    bool m_arranging = false;
};

}  // namespace cvx
