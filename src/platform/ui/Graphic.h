#pragma once
// Something drawn in the UI: a colour, whether it catches the pointer, a
// material, and the data the renderer asks for each frame.
#include <utility>

#include "platform/core/Color.h"
#include "platform/ui/GraphicDrawData.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class RectTransform;

class Graphic : public UIBehaviour {
public:
    UiRole uiRole() const override { return UiRole::Graphic; }

    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // The colour's alpha alone (fades).
    void setAlpha(float alpha) { m_color.a = alpha; }
    // A multiplier of the colour that widgets drive to show their state
    // (pressed, disabled ...), so the colour stays as the app set it.
    Color tint() const { return m_tint; }
    void setTint(Color c) { m_tint = c; }
    // Catches the pointer in ray casts.
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool value) { m_raycastTarget = value; }
    const MaterialRef& material() const { return m_material; }
    void setMaterial(MaterialRef m) { m_material = std::move(m); }

    RectTransform* rectTransform() const;

    // Fills `out` for drawing this frame; `rect` is the graphic's rectangle
    // in local space (the tree walk has it at hand: UiWalkState::rect). The
    // base draws the rectangle in its colour.
    virtual void PopulateDrawData(GraphicDrawData& out, const Rect& rect) const;

protected:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    // What the graphic contributes to layouts changed.
    void SetLayoutDirty();
    // Resets `out` to the rectangle and this graphic's tinted colour and material.
    void FillBase(GraphicDrawData& out, const Rect& rect) const;

    Color m_color{1, 1, 1, 1};

private:
    Color m_tint{1, 1, 1, 1};
    bool m_raycastTarget = true;
    MaterialRef m_material;
};

}  // namespace cvx
