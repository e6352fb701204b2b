#pragma once
// A track with a thumb bound to one strip: pressing or dragging along the
// track scrolls the strip to that fraction; the thumb follows the strip.
#include "editing/CustomScrollPanel.h"
#include "platform/ui/EventInterfaces.h"

namespace cvx {

class CustomScrollBar : public Component,
                        public IPointerDownHandler,
                        public IPointerMoveHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
public:
    // Configured in the layout.
    Ref<CustomScrollPanel> _scrollPanel;
    Ref<RectTransform> _slide;      // the track, its pivot at its left edge
    Ref<RectTransform> _indicator;  // the thumb, a child of the track

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerMove(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void Update() override;

private:
    void ScrollToPointer(Vec2 screenPoint);
    bool _dragging = false;
    float _lastFraction = 0;
};

}  // namespace cvx
