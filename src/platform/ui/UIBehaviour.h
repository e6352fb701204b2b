#pragma once
// The base of the UI components. The tree walks (drawing, ray casts) look
// at each component once and sort it by its role instead of asking for every
// type in turn.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"  // defines Component::GetComponent

namespace cvx {

enum class UiRole : uint8_t { Other, RectTransform, Canvas, CanvasGroup, RectMask2D, Graphic };

class UIBehaviour : public Component {
public:
    virtual UiRole uiRole() const { return UiRole::Other; }
};

}  // namespace cvx
