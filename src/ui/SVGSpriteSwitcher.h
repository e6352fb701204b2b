#pragma once
// Picks the picture of the vector image on its object by build edition,
// when it is created.
#include "platform/engine/Component.h"
#include "platform/image/Picture.h"

namespace cvx {

class SVGSpriteSwitcher : public Component {
public:
    // Configured in the layout.
    Sprite _normalSprite;
    Sprite _eduSprite;

protected:
    void Awake() override;
};

}  // namespace cvx
