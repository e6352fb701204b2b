#pragma once
// Sets the scale factor of the top-level canvas on its object. With
// ScaleWithScreenSize the layout is made for `referenceResolution` and the
// screen's width and height are matched by `matchWidthOrHeight` (0 width,
// 1 height, between: a geometric blend):
//   scale = exp(lerp(log(w / refW), log(h / refH), match))
// Expand and Shrink take the smaller or the larger of the two ratios.
#include "platform/core/Vec2.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return m_mode; }
    void setUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float factor);
    Vec2 referenceResolution() const { return m_reference; }
    void setReferenceResolution(Vec2 resolution);
    ScreenMatchMode screenMatchMode() const { return m_matchMode; }
    void setScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return m_match; }
    void setMatchWidthOrHeight(float match);

    // The factor for a screen of this size; `previous` when the size or the
    // reference gives no finite, positive factor (an empty screen).
    float ComputeScaleFactor(float screenWidth, float screenHeight, float previous) const;

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }

private:
    void Apply();

    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    float m_scaleFactor = 1;
    Vec2 m_reference{1920, 1080};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_match = 0.5f;
};

}  // namespace cvx
