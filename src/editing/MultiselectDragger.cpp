/*
 * Carries a run of borrowed cells from a grab to a drop. SetCells takes the cells into the
 * container, the drag events store the latest pointer data, and Update uses it each frame to move
 * the stack and tell the receiver below about it. OnEndDrag offers the object to the receiver at
 * the release point, reports the outcome and then clears the drag state. Receivers and listeners
 * may destroy objects during these calls, so cells, receiver and dragger are held by weak
 * references.
 */
#include "editing/MultiselectDragger.h"

#include <algorithm>

#include "model/AppSettings.h"
#include "platform/engine/Engine.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTweening.h"
#include "ui/DroppableUI.h"

namespace cvx {

RectTransform* MultiselectDragger::rectTransform() {
    if (!_rectTransform) _rectTransform = RectTransform::Of(gameObject());
    return _rectTransform.get();
}

bool MultiselectDragger::isEmpty() const { return draggedCount() == 0; }

int MultiselectDragger::draggedCount() const {
    // Destroyed cells keep their entry in the list until it is cleared, so this can be less than
    // the list's size.
    return static_cast<int>(std::count_if(_draggedCells.begin(), _draggedCells.end(),
                                          [](const Ref<CustomScrollCell>& c) { return static_cast<bool>(c); }));
}

IDraggableReceiver* MultiselectDragger::lastDragReceiver() const {
    return dynamic_cast<IDraggableReceiver*>(_lastDragReceiver.get());
}

void MultiselectDragger::OnEnable() {
    if (_canvas) _canvas->setOverrideSorting(false);
}

void MultiselectDragger::setDragAllowed(bool value) {
    for (const auto& g : _dragGraphics)
        if (g) g->setRaycastTarget(value);
    if (_dragButton) _dragButton->SetActive(value);
    _dragAllowed = value;
}

void MultiselectDragger::SetCells(const std::vector<Ref<CustomScrollCell>>& cells, int indexInProject,
                                  bool animated) {
    // Returns the earlier cells and resets the index to -1, so the new index has to be stored
    // after this call.
    ClearCells();
    for (const auto& c : cells)
        if (c) _draggedCells.push_back(c);
    // Nothing to borrow: only the clearing above.
    if (_draggedCells.empty()) return;
    _indexInProject = indexInProject;
    for (const auto& c : _draggedCells) {
        if (RectTransform* rt = c->rectTransform(); rt && _cellsContainer) rt->SetParent(_cellsContainer.get(), true);
        // Off-screen cells were never loaded.
        if (!c->isVisible) c->OnCellBecameVisible();
    }

    const float w = _draggedCells.front()->preferredWidth() + 10;
    const float duration = animated ? AppSettings::animationsDuration : 0;
    RectTransform* self = rectTransform();
    if (!self) return;
    const float height = self->sizeDelta().y;
    // An offset tween left from an earlier call would keep writing _dragOffset.x over the value
    // set below.
    Engine::Instance().tweens().Kill(_offsetTween);
    if (duration > 0) {
        UiTweening::SizeDelta(*self, {w, height}, duration);
        _offsetTween = TweenFloat(Engine::Instance().tweens(), UiTweening::TargetOf(*this),
                                  {[this] { return _dragOffset.x; }, [this](float x) { _dragOffset.x = x; }}, w / 2,
                                  duration);
    } else {
        UiTweening::Kill(*self);
        self->setSizeDelta({w, height});
        _dragOffset.x = w / 2;
    }
    const int n = static_cast<int>(_draggedCells.size());
    // A single cell sits at x 5; several spread evenly from 0 to 10, so three cells land at 0, 5
    // and 10 whatever the run's length.
    const float b = n < 2 ? 5.0f : 0.0f;
    for (int i = 0; i < n; ++i) {
        RectTransform* rt = _draggedCells[static_cast<size_t>(i)]->rectTransform();
        if (!rt) continue;
        rt->setLocalScale({1, 1});
        UiTweening::Kill(*rt);
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1)), 0.0f, 1.0f);
        const Vec2 to{b + (10 - b) * t, 12};
        if (duration > 0)
            UiTweening::AnchorPos(*rt, to, duration);
        else
            rt->setAnchoredPosition(to);
    }
}

void MultiselectDragger::ClearCells() {
    _indexInProject = -1;
    for (const auto& c : _draggedCells) {
        if (!c) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt || !_cellsContainer || !_defaultCellsParent) continue;
        // A cell that a receiver has already moved to another parent stays there.
        if (rt->gameObject().parent() == &_cellsContainer->gameObject()) rt->SetParent(_defaultCellsParent.get(), true);
    }
    _draggedCells.clear();
}

void MultiselectDragger::DestroyBorrowedCells() {
    std::vector<Ref<CustomScrollCell>> cells;
    // The member list is emptied first, so code that runs during the destruction finds no borrowed
    // cells here.
    cells.swap(_draggedCells);
    for (const auto& c : cells)
        if (c) Engine::Instance().Destroy(&c->gameObject());
}

void MultiselectDragger::OnBeginDrag(PointerEventData& e) {
    if (!_dragAllowed) return;
    RectTransform* self = rectTransform();
    if (!self) return;
    _dragging = true;
    gameObject().SetAsLastSibling();
    // Shared ownership keeps the event data alive after this handler returns, for Update to read.
    _lastCursorEventData = e.shared_from_this();
    Vec2 local;
    // The grab point is where the finger went down, not where the drag began.
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*self, e.pressPosition, local)) _dragOffset = local;
    if (_canvas) _canvas->setOverrideSorting(true);
    onDragStarted.Invoke();
}

void MultiselectDragger::OnDrag(PointerEventData& e) {
    if (_dragging) _lastCursorEventData = e.shared_from_this();
}

void MultiselectDragger::FollowPointer() {
    RectTransform* self = rectTransform();
    RectTransform* parent = self ? self->parentRect() : nullptr;
    if (!parent || !_lastCursorEventData) return;
    Vec2 local;
    // Subtracting the grab offset keeps the grabbed point under the pointer instead of jumping the
    // object's origin there.
    if (parent->InverseTransformPoint(_lastCursorEventData->position, local)) self->setLocalPosition(local - _dragOffset);
}

void MultiselectDragger::Update() {
    if (!_dragging || !_lastCursorEventData) return;
    // Done per frame rather than per drag event, so a receiver keeps getting OnDraggableAbove
    // while the pointer rests.
    FollowPointer();
    IDraggableReceiver* receiver = DroppableUI::FindDragReceiver(*_lastCursorEventData);
    SetLastDragReceiver(receiver);
    // Read back through the weak reference, because a listener told of the change may have
    // destroyed the receiver.
    if (IDraggableReceiver* r = lastDragReceiver()) r->OnDraggableAbove(&gameObject(), _lastCursorEventData->position);
}

void MultiselectDragger::SetLastDragReceiver(IDraggableReceiver* receiver) {
    // Stored as a Component so that the weak reference can notice its destruction; a receiver that
    // is not a Component counts as none.
    Component* asComponent = dynamic_cast<Component*>(receiver);
    if (asComponent == _lastDragReceiver.get()) return;
    if (IDraggableReceiver* previous = lastDragReceiver()) previous->OnDraggableLeft(&gameObject());
    _lastDragReceiver = asComponent;
    onDragReceiverChanged.Invoke(lastDragReceiver());
}

void MultiselectDragger::OnEndDrag(PointerEventData& e) {
    if (!_dragging) return;
    Ref<MultiselectDragger> self = this;
    bool success = false;
    if (IDraggableReceiver* receiver = DroppableUI::FindDragReceiver(e)) {
        success = receiver->OnDraggableWantsToDrop(&gameObject(), e.position);
    }
    // A receiver may have destroyed this dragger's object.
    if (!self) return;
    // Listeners run while isDragging is still true and the last receiver is still set; both are
    // reset below, unless a listener destroyed this object.
    onDragFinished.Invoke(success);
    if (!self) return;
    _dragging = false;
    _lastCursorEventData.reset();
    if (_canvas) _canvas->setOverrideSorting(false);
    // Comes last and sends OnDraggableLeft to the receiver that was below, even after a successful
    // drop.
    SetLastDragReceiver(nullptr);
}

}  // namespace cvx
