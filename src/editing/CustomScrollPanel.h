#pragma once
// A horizontal strip of equally high cells with scroll physics of its own:
// finger drag one to one, a fling that decays frame by frame after the
// finger lifts, a spring that pulls the content back when it was scrolled
// past either end, scrolling by itself while something is dragged near its
// edges, and the mouse wheel or a touchpad. It tells each cell when it
// enters or leaves the visible area and reports taps to its subclass.
//
// Coordinates: the content is a child of the panel whose anchored x is the
// scroll position (0 shows the first cell, negative later ones). Cells are
// children of the content, anchored at its lower-left corner, their
// anchored x their left edge in content coordinates. The panel knows
// nothing of frames or projects: the frame strip and the sound strip derive
// from it.
#include <array>
#include <memory>
#include <vector>

#include "editing/CustomScrollCell.h"
#include "foundation/AnimationCurveHolder.h"
#include "model/IntRange.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class CustomScrollPanel : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerExitHandler,
                          public IPointerMoveHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler,
                          public IScrollHandler {
public:
    // Re-layouts glide over this long.
    static constexpr float LAYOUT_ANIMATION_SECONDS = 0.66f;
    // Layout units one notch of the wheel scrolls.
    static constexpr float WHEEL_STEP = 80;

    // Configured in the layout.
    Ref<RectTransform> _contentPanel;
    float _spacing = 10;
    RectOffset _margins;
    std::shared_ptr<const AnimationCurveHolder> _scrollSpeedCurve;
    float _dragSpeedDecelerationCoef = 0.9f;
    float _snapSpeedMultiplierCoef = 10;

    float contentHeight() const;
    float currentScrollPercentage() const;
    const RectOffset& margins() const { return _margins; }
    void setMargins(const RectOffset& m);

    RectTransform* GetCellTransform(int index) const;
    void InsertCellsAnimated(const std::vector<Ref<CustomScrollCell>>& cells, int insertStart);
    void AddCell(CustomScrollCell* c);
    void ReloadCompletely(const std::vector<Ref<CustomScrollCell>>& cells);

    void ScrollByOffset(float offset);
    // Keeps the content moving as if a finger had just lifted at this many
    // units a frame (the wheel's kinetic scroll, benchmarks).
    void Fling(float unitsPerFrame) { _dragSpeedWhenStopped = unitsPerFrame; }
    void ScrollToPercentage(float percentage);
    void ScrollToFrame(float start, float end, bool animated);
    void ScrollToCell(int cellIndex, bool animated);
    virtual void RefreshLayout(bool animated);

    RectTransform* rectTransform() const { return _thisRect.get(); }
    RectTransform* contentPanel() const { return _contentPanel.get(); }
    float spacing() const { return _spacing; }
    const std::vector<Ref<CustomScrollCell>>& cells() const { return _cells; }
    int cellCount() const { return static_cast<int>(_cells.size()); }
    float scrollPosition() const;
    float relativeHorizontalDragPoint() const { return _relativeHorizontalDragPoint; }
    float flingVelocity() const { return _dragSpeedWhenStopped; }

    void OnPointerDown(PointerEventData& e) final;
    void OnPointerUp(PointerEventData& e) final;
    void OnPointerExit(PointerEventData& e) final;
    void OnPointerMove(PointerEventData& e) final;
    void OnBeginDrag(PointerEventData& e) final;
    void OnDrag(PointerEventData& e) final;
    void OnEndDrag(PointerEventData& e) final;
    void OnScroll(PointerEventData& e) final;

protected:
    void Awake() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

    // Removes the cells of `range` from the list without destroying or
    // re-parenting them: the caller owns them then. An invalid range or one
    // past the list changes nothing.
    void RemoveRange(IntRange range, bool animated);
    void UpdateRelativeHorizontalDragPoint(Vec2 cursorPos);
    void ResetRelativeHorizontalDragPoint() { _relativeHorizontalDragPoint = 0.5f; }
    // A tap: the index of the tapped cell, or -1.
    virtual void AfterPointerUp(PointerEventData& /*e*/, int /*cellIndex*/) {}
    void UpdateCellVisibility(bool force);
    float viewWidth() const;
    // Makes `cell` a child of the content, keeping its place on screen.
    void AdoptCell(CustomScrollCell& cell);

    std::vector<Ref<CustomScrollCell>> _cells;
    Ref<RectTransform> _thisRect;

private:
    float _relativeHorizontalDragPoint = 0.5f;
    float _screenToViewRatio = 1;
    float _dragSpeedWhenStopped = 0;
    float _previousFrameAnchoredPos = 0;
    std::array<float, 10> _lastTenFramesMove{};
    int _lastAnchoredScrollX = -1;
    int _lastContentWidth = -1;
    bool _pointerDown = false;
    bool _isDragging = false;
    float _lastDragX = 0;
};

}  // namespace cvx
