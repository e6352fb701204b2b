#pragma once
// The body of a selection that the user grabs. When a drag begins it
// borrows the selected cells (the strip hands them over), stacks them
// under the finger, follows the finger, tells the drop target under the
// finger where it is, and at release offers itself to that target. The
// clipboard keeps its parked run in a dragger of its own, so the parked run
// can be grabbed the same way.
//
// Cells are held by weak references: a cell destroyed meanwhile (a run
// dropped on the trash) reads as gone and is skipped.
#include <memory>
#include <vector>

#include "editing/CustomScrollCell.h"
#include "platform/core/MulticastEvent.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "ui/IDraggableReceiver.h"

namespace cvx {

class MultiselectDragger : public Component,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler {
public:
    // Configured in the layout.
    Ref<RectTransform> _cellsContainer;
    Ref<Canvas> _canvas;  // its draw order is raised while dragging
    Ref<RectTransform> _defaultCellsParent;
    Ref<GameObject> _dragButton;
    std::vector<Ref<Graphic>> _dragGraphics;

    MulticastEvent<> onDragStarted;
    MulticastEvent<bool> onDragFinished;
    MulticastEvent<IDraggableReceiver*> onDragReceiverChanged;

    // Borrows `cells` (first from strip index `indexInProject`, -1 when not
    // from the strip) and stacks them; none only clears.
    void SetCells(const std::vector<Ref<CustomScrollCell>>& cells, int indexInProject, bool animated);
    // Puts the cells still in the container under the default parent and
    // forgets all of them.
    void ClearCells();
    void DestroyBorrowedCells();
    // A receiver took the cells: they are no longer this dragger's.
    void ForgetCells() { _draggedCells.clear(); }

    bool dragAllowed() const { return _dragAllowed; }
    void setDragAllowed(bool value);
    bool isEmpty() const;
    bool isDragging() const { return _dragging; }
    const std::vector<Ref<CustomScrollCell>>& draggedcells() const { return _draggedCells; }
    int draggedCount() const;
    int indexInProject() const { return _indexInProject; }
    IDraggableReceiver* lastDragReceiver() const;
    RectTransform* rectTransform();
    Vec2 dragOffset() const { return _dragOffset; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Pressing the body neither selects a cell nor scrolls the strip.
    void OnPointerDown(PointerEventData& /*e*/) override {}
    void OnPointerUp(PointerEventData& /*e*/) override {}

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetLastDragReceiver(IDraggableReceiver* receiver);
    void FollowPointer();

    Ref<Component> _lastDragReceiver;  // the component that is the receiver
    bool _dragging = false;
    std::shared_ptr<PointerEventData> _lastCursorEventData;
    Ref<RectTransform> _rectTransform;
    std::vector<Ref<CustomScrollCell>> _draggedCells;
    int _indexInProject = -1;
    Vec2 _dragOffset;
    bool _dragAllowed = true;
    TweenHandle _offsetTween;
};

}  // namespace cvx
