#pragma once
// A one-slot holder of a CPU picture: putting a new picture in destroys the
// one held before, so that a loop over frames keeps at most one alive.
#include "platform/image/Picture.h"

namespace cvx {

class FrameAllocator {
public:
    const Picture& image() const { return _image; }
    // Holds `picture` (none allowed), destroying the picture held before
    // unless it is the same one.
    void SetImage(Picture picture);
    // Destroys the held picture and holds none.
    void Free();

private:
    Picture _image;
};

}  // namespace cvx
