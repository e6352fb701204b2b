#pragma once
// The pictures of one capture: the colour picture, and for green-screen
// captures the key mask and the composite over the background. The pictures
// belong to whoever receives the frame; the mask does not: it is the
// camera's reused capture mask, overwritten by the next capture.
#include "platform/gpu/RenderTexture.h"
#include "platform/image/Picture.h"

namespace cvx {

struct CameraFrame {
    Picture color;
    RenderTexture alpha;
    Picture composite;

    bool isValid() const { return static_cast<bool>(color); }
    bool hasAlpha() const { return static_cast<bool>(alpha); }
    const Picture& compositeOrColor() const { return composite ? composite : color; }
    static CameraFrame invalid() { return {}; }
};

}  // namespace cvx
