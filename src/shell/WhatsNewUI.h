#pragma once
// Marks the content of the what's-new window; what it tells is its layout.
#include "platform/engine/Component.h"

namespace cvx {

class WhatsNewUI : public Component {};

}  // namespace cvx
