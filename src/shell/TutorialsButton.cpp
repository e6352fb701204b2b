#include "shell/TutorialsButton.h"

#include "platform/ui/AspectRatioFitter.h"

namespace cvx {

void TutorialsButton::setImageSprite(Sprite sprite) {
    if (!_image) return;
    if (sprite && sprite->rectHeight > 0) {
        if (auto* fitter = _image->gameObject().GetComponent<AspectRatioFitter>())
            fitter->setAspectRatio(sprite->rectWidth / sprite->rectHeight);
    }
    // Without a picture the frame behind shows through.
    _image->setEnabled(static_cast<bool>(sprite));
    _image->setSprite(std::move(sprite));
}

}  // namespace cvx
