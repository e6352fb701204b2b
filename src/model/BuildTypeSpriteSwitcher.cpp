/*
 * Chooses between two sprites by the runtime edition when the component wakes and hands the choice
 * to the Image on the same object, or logs a warning if there is none.
 */
#include "model/BuildTypeSpriteSwitcher.h"

#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Log.h"
#include "platform/ui/Image.h"

namespace cvx {

void BuildTypeSpriteSwitcher::Awake() {
    Image* image = GetComponent<Image>();
    if (!image) {
        Log::Warning("BuildTypeSpriteSwitcher on '" + gameObject().name() + "' has no image to switch");
        return;
    }
    image->setSprite(ClayvoxenRuntimeConfig::isEducation() ? _eduSprite : _normalSprite);
}

}  // namespace cvx
