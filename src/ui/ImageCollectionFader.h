#pragma once
// Cycles an image through a list of pictures: after `_timeBetweenFades`
// the image fades out over half of `_fadeDuration`, shows the next picture
// and fades in over the other half; after the last comes the first again.
// With one picture it fades out and in; with none the image shows none and
// the cycle only waits, so a list filled later is picked up.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/image/Picture.h"
#include "platform/ui/Image.h"

namespace cvx {

class ImageCollectionFader : public Component {
public:
    // Configured in the layout.
    Ref<Image> _image;
    std::vector<Sprite> _spritesToCycle;
    float _fadeDuration = 1;      // seconds, out and in together
    float _timeBetweenFades = 1;  // seconds

    // The picture shown next (or being shown, once it has faded in).
    int currentIndex() const { return m_currentIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CycleCR();

    int m_currentIndex = 0;
    RoutineHandle m_cycle;
};

}  // namespace cvx
