#pragma once
// The pictures of one capture: the colour picture, the key mask and the
// composite over the background (the last two only for green-screen captures).
#include "platform/image/Picture.h"

namespace cvx {

struct CameraFrame {
    Picture color;
    Picture mask;
    Picture composite;
};

}  // namespace cvx
