#pragma once
// A strip cell showing one frame's thumbnail, loaded only while the cell is
// in view: hidden cells are red and hold no picture.
#include <memory>

#include "editing/CustomScrollCell.h"
#include "model/Frame.h"
#include "platform/ui/Image.h"

namespace cvx {

class PhotoCell : public CustomScrollCell {
public:
    // Configured in the layout.
    Ref<Image> _image;

    void Configure(std::shared_ptr<Frame> frame, float preferredWidth);
    const std::shared_ptr<Frame>& frame() const { return _frame; }

    void OnCellBecameVisible() override;
    void OnCellBecameHidden() override;
    virtual void SetFromFrame();

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Frame> _frame;
};

}  // namespace cvx
