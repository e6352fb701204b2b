/*
 * Destroys the held picture before taking another, but returns early for the same picture, which
 * would otherwise be destroyed while still held.
 */
#include "model/FrameAllocator.h"

#include <utility>

namespace cvx {

void FrameAllocator::SetImage(Picture picture) {
    if (picture == _image) return;
    _image.Destroy();
    _image = std::move(picture);
}

void FrameAllocator::Free() {
    _image.Destroy();
    _image.Reset();
}

}  // namespace cvx
