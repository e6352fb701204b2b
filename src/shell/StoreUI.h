#pragma once
// Marks the content of the store window; what it offers is its layout.
#include "platform/engine/Component.h"

namespace cvx {

class StoreUI : public Component {};

}  // namespace cvx
