#pragma once
// Picks the picture of the vector image on its object by build edition,
// when it is created. Vector images are images here, so this is the
// edition's sprite switch under the name the layouts use for icons.
#include "model/BuildTypeSpriteSwitcher.h"

namespace cvx {

class SVGSpriteSwitcher : public BuildTypeSpriteSwitcher {};

}  // namespace cvx
