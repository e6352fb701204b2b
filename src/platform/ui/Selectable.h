#pragma once
// The base of the widgets the user works. It shows its state (normal,
// highlighted under the pointer, pressed, selected, disabled) as a colour
// tint of a target graphic, and becomes the event system's selected object
// when pressed, so keys reach it.
//
// It can be used (`IsInteractable`) while `interactable` is on and the
// canvas groups above allow interaction. The groups tell nobody when they
// change, so the shown state is looked at again at every late update as
// well as at every event.
//
// The target graphic is the one set, or else the first graphic on the same
// object. The tint goes to the graphic's `tint`, not its colour, so colours
// that the app sets stay as set.
#include "platform/engine/Ref.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value);
    // `interactable`, and the canvas groups above allow it.
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Transition transition() const { return m_transition; }
    void setTransition(Transition transition);
    const ColorBlock& colors() const { return m_colors; }
    void setColors(const ColorBlock& colors);

    // The state shown now.
    SelectionState currentSelectionState() const { return m_shownState; }
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }
    bool hasSelection() const { return m_hasSelection; }

    // Makes this object the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Shows the state if it changed (or always, at once, when `instant`).
    void RefreshState(bool instant = false);
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Active, enabled and interactable: the widget may react to the user.
    bool MayReact() const { return isActiveAndEnabled() && IsInteractable(); }

private:
    SelectionState ComputeState() const;
    Color TintFor(SelectionState state) const;
    void StartTint(Color to, bool instant);

    bool m_interactable = true;
    bool m_targetGraphicSet = false;
    Ref<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    SelectionState m_shownState = SelectionState::Normal;
    TweenHandle m_fade;
};

}  // namespace cvx
