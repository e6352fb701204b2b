#pragma once
// A tutorial's button in the grid: its thumbnail, kept at the picture's
// shape by an aspect-ratio fitter, above its title.
#include "platform/engine/Ref.h"
#include "platform/image/Picture.h"
#include "platform/ui/Image.h"
#include "ui/ImageButton.h"

namespace cvx {

class TutorialsButton : public ImageButton {
public:
    // Configured in the layout: the thumbnail, inside an aspect-ratio fitter.
    Ref<Image> _image;

    // Shows `sprite`; a picture (not none) also sets the fitter's ratio to
    // its width over its height.
    void setImageSprite(Sprite sprite);
};

}  // namespace cvx
