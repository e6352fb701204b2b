#pragma once
// Gives the image on its object the edition's picture when the component is
// created. Layouts set both sprites inside a build (Engine::BeginBuild), so
// they are in place when the component wakes.
#include "platform/image/Picture.h"
#include "platform/engine/Component.h"

namespace cvx {

class BuildTypeSpriteSwitcher : public Component {
public:
    // Set by the layout.
    Sprite _normalSprite;
    Sprite _eduSprite;

protected:
    void Awake() override;
};

}  // namespace cvx
