#pragma once
// Keeps its rectangle at a width-to-height ratio, at once whenever the ratio,
// the mode or a size it depends on changes:
//   WidthControlsHeight  height = width / ratio
//   HeightControlsWidth  width = height × ratio
//   FitInParent          the largest rectangle of that ratio inside the parent
//   EnvelopeParent       the smallest rectangle of that ratio covering the parent
// The last two stretch the anchors over the parent and place the rectangle
// by its pivot: centred for a centred pivot.
// A ratio that is not a positive finite number is ignored (the previous one
// stays); ratios below 0.001 count as 0.001.
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode() const { return m_mode; }
    void setAspectMode(AspectMode mode);
    float aspectRatio() const { return m_ratio; }
    void setAspectRatio(float ratio);

    // Sizes are set at once, not in layout passes.
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    void OnEnable() override { UpdateRect(); }
    void OnRectTransformDimensionsChange() override { UpdateRect(); }
    void OnTransformParentChanged() override { UpdateRect(); }

private:
    void UpdateRect();

    AspectMode m_mode = AspectMode::None;
    float m_ratio = 1;
    bool m_updating = false;
};

}  // namespace cvx
