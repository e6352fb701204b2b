#pragma once
// Small helpers the layouts share for building UI trees.
#include <string>

#include "platform/core/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cvx::layout {

// A child rectangle centred in its parent, `size` units large.
RectTransform* Rect(GameObject& parent, const std::string& name, Vec2 size = {100, 100});
// A child rectangle covering its parent.
RectTransform* Fill(GameObject& parent, const std::string& name);
// Makes `object` a top-level canvas scaled from 1920×1080, matching width
// and height half and half.
RectTransform* RootCanvas(GameObject& object, int sortingOrder);
Image* ColorImage(RectTransform& rt, Color color, bool raycastTarget = true);
Text* Label(RectTransform& rt, const std::string& text, float fontSize, Color color);

// Colours of the clay-toned look.
inline constexpr Color kGround{0.96f, 0.93f, 0.88f, 1.0f};   // warm off-white
inline constexpr Color kAccent{0.89f, 0.42f, 0.23f, 1.0f};   // terracotta
inline constexpr Color kInk{0.23f, 0.18f, 0.15f, 1.0f};      // dark brown text

}  // namespace cvx::layout
