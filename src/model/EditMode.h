#pragma once
// Which editor of the edit scene opens first.
#include <cstdint>

namespace cvx {

enum class EEditMode : int32_t { Photos = 0, Sounds = 1, Premiere = 2, PremiereAutoPlay = 3, AspectRatio = 4 };

}  // namespace cvx
