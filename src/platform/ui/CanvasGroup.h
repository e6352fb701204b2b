#pragma once
// An opacity group: its alpha multiplies into everything below it, and it
// can switch off ray casts (`blocksRaycasts`) and interaction
// (`interactable`) for its whole subtree. A group that ignores its parent
// groups starts afresh with its own values.
//
// Non-interactable UI still catches the pointer (it keeps what is behind it
// from being pressed); widgets ask `AllowsInteraction` before they react.
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class GameObject;

class CanvasGroup : public UIBehaviour {
public:
    UiRole uiRole() const override { return UiRole::CanvasGroup; }

    float alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void setAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void setIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

    // Whether the enabled groups on and above `object` let it be used.
    static bool AllowsInteraction(const GameObject& object);
    // The product of the enabled groups' alphas on and above `object`.
    static float EffectiveAlpha(const GameObject& object);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace cvx
