#pragma once
// One handle of the strip's selection: dragging it moves that end of the
// selection to the cell boundary nearest the finger, and holding it near an
// edge of the strip keeps scrolling the strip and extending the selection.
#include <memory>

#include "foundation/AnimationCurveHolder.h"
#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

class PhotosScrollPanel;

class MultiselectClamp : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IPointerDownHandler,
                         public IPointerUpHandler {
public:
    // Configured in the layout.
    Ref<PhotosScrollPanel> _panel;
    std::shared_ptr<const AnimationCurveHolder> _scrollSpeedCurve;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Pressing a handle neither selects a cell nor scrolls the strip.
    void OnPointerDown(PointerEventData& /*e*/) override {}
    void OnPointerUp(PointerEventData& /*e*/) override {}

    bool isDragging() const { return _dragging; }

protected:
    void Update() override;

private:
    void UpdatePercentage(Vec2 screenPoint);
    bool _dragging = false;
    float _lastPercentage = 0.5f;
    Vec2 _lastCursorPos;
};

}  // namespace cvx
