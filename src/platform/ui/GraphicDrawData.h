#pragma once
// What the renderer needs to draw one graphic. Rectangles are in the
// graphic's local space (place them with its world matrix). Texture
// coordinates are fractions of the texture with (0, 0) at its lower-left
// corner, that is the start of its last stored row (pictures store the top
// row first).
#include <string>

#include "platform/core/Color.h"
#include "platform/image/Picture.h"
#include "platform/ui/MaterialRef.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace cvx {

struct GraphicDrawData {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Rect rect;
    Color color{1, 1, 1, 1};  // the graphic's own; the tree walk gives the group alpha
    Picture texture;          // none: a plain colour quad
    Rect uvRect{0, 0, 1, 1};
    // Sliced quads: `innerRect` (within `rect`) and `innerUv` (within
    // `uvRect`) cut the quad into nine pieces; the corners keep their size,
    // the edges stretch along them and the middle both ways.
    bool sliced = false;
    Rect innerRect;
    Rect innerUv;
    MaterialRef material;
    // Text only; the pointers stay valid until the label changes.
    const std::string* text = nullptr;
    const std::string* font = nullptr;  // empty: the default font
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

}  // namespace cvx
