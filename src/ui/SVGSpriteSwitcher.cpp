/*
 * Chooses one of two sprites once, in Awake; an object without an Image is left alone.
 */
#include "ui/SVGSpriteSwitcher.h"

#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/ui/Image.h"

namespace cvx {

void SVGSpriteSwitcher::Awake() {
    if (Image* image = GetComponent<Image>())
        image->setSprite(ClayvoxenRuntimeConfig::isEducation() ? _eduSprite : _normalSprite);
}

}  // namespace cvx
