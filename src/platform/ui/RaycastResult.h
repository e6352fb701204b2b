#pragma once
// One graphic under a pointer.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

namespace cvx {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    int sortingOrder = 0;  // of the draw list that holds it
    int depth = 0;         // place in the whole draw order; larger is in front
    bool interactable = true;  // the canvas groups above allow interaction

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace cvx
