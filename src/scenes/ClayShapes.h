#pragma once
// The pictures of the clay-toned look, made in code: rounded shapes with
// smooth edges, their soft shadows, and the app's icons. Each is drawn for
// the screen's UI scale, so edges stay crisp from 720p to 4K, and kept for
// reuse. All are white on transparent: an image's colour tints them.
#include <string>

#include "platform/core/Vec2.h"
#include "platform/image/Picture.h"

namespace cvx::layout {

// The scale a 1920×1080 layout gets on the current screen (width and
// height matched half and half), clamped to 0.25..4.
float UiScale();

// A rounded rectangle `size` layout units large with corners of `radius`
// (half the shorter side or more: a pill or a circle).
Sprite RoundedRectSprite(Vec2 size, float radius);
// The soft shadow of that rectangle: `blur` units of fall-off outside its
// edge, so the sprite is `size` + 2 × `blur` large; opaque at the centre.
Sprite SoftShadowSprite(Vec2 size, float radius, float blur);
// assets/icons/NAME.svg drawn `size` units square; none when missing.
Sprite IconSprite(const std::string& name, float size);

// Tests and long runs: forget the kept pictures.
void ClearShapeCache();

}  // namespace cvx::layout
