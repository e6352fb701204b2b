#pragma once
// What a dragged UI object can be dropped on. The dragging side asks the
// receiver under the pointer every frame (`OnDraggableAbove`), offers the
// object on release (`OnDraggableWantsToDrop`) and tells it when the object
// has left or the drag has ended (`OnDraggableLeft`).
#include "platform/core/Vec2.h"

namespace cvx {

class GameObject;

class IDraggableReceiver {
public:
    virtual ~IDraggableReceiver() = default;
    // `draggable` is released over the receiver at the screen position
    // `cursorPos`; true takes it, false refuses it.
    virtual bool OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) = 0;
    // `draggable` is over the receiver; called every frame while it stays.
    virtual void OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) = 0;
    // `draggable` has left the receiver, or its drag has ended.
    virtual void OnDraggableLeft(GameObject* draggable) = 0;
};

}  // namespace cvx
