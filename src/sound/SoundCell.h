#pragma once
// A cell of the sounds strip: the frame's thumbnail, a marker when the
// frame has a sound, and the sound's bar, which runs under as many cells as
// the sound lasts, on the track the strip chose for it.
#include "editing/PhotoCell.h"
#include "platform/core/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class SoundCell : public PhotoCell {
public:
    // Configured in the layout.
    Ref<Image> soundIndicator;
    Ref<Image> lengthIndicatorImage;
    Ref<RectTransform> soundLengthIndicator;

    // Set by the strip.
    float yIndicatorOffset = 0;
    Color indicatorColor{1, 1, 1, 1};
    float soundWidth = 1;

    bool hasSound() const { return _frame && _frame->hasSound(); }

    // The thumbnail while in view, and the marker and bar exactly when the
    // frame has a sound.
    void SetFromFrame() override;
    // The stand-in for a dragged sound: the original's frame, size, place
    // on screen, colour and bar, the bar inside the cell.
    void CopyForDraggingFromCell(SoundCell& original);
};

}  // namespace cvx
