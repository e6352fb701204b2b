#pragma once
// The base of every cell of a strip: the width the strip lays it out with,
// and whether the strip last reported it inside the visible area. Cells
// hear only of changes, so they can load a picture when they come into view
// and release it when they leave.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class CustomScrollCell : public Component {
public:
    float preferredWidth() const { return _preferredWidth; }
    void setPreferredWidth(float w) { _preferredWidth = w; }
    RectTransform* rectTransform();

    virtual void OnCellBecameVisible() { isVisible = true; }
    virtual void OnCellBecameHidden() { isVisible = false; }

    bool isVisible = false;

protected:
    float _preferredWidth = 100;

private:
    Ref<RectTransform> _rectTransform;
};

}  // namespace cvx
