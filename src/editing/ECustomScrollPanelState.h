#pragma once
// The editing states the frame strip and the sound strip share.
#include <cstdint>

namespace cvx {

enum class ECustomScrollPanelState : int32_t { Init = 0, Normal = 1, AdjustSelection = 2, DraggingSelection = 3 };

}  // namespace cvx
