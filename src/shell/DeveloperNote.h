#pragma once
// Marks an object of a layout for whoever reads it; the note itself is the
// comment beside it in the layout's code. It does nothing at run time.
#include "platform/engine/Component.h"

namespace cvx {

class DeveloperNote : public Component {};

}  // namespace cvx
