/*
 * Folds interactability, pointer and selection flags into one visual state and tints a graphic to
 * match it. The event handlers store a flag and call RefreshState, which asks ComputeState for the
 * state and passes a change on through DoStateTransition to StartTint. Setters that change how a
 * state looks ask for an instant refresh, because the state itself may be unchanged. OnDisable
 * resets flags, tint and shown state by hand, since RefreshState does nothing on an inactive
 * widget.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void Selectable::setInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    // A widget switched off while held stays released when it comes back.
    if (!value) m_pointerDown = false;
    RefreshState();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

// Once setTargetGraphic has been called, even with null, the lookup on the same object is off;
// null then means that nothing is tinted.
Graphic* Selectable::targetGraphic() const {
    return m_targetGraphicSet ? m_targetGraphic.get() : GetComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    m_targetGraphicSet = true;
    m_targetGraphic = graphic;
    RefreshState(true);
}

void Selectable::setTransition(Transition transition) {
    m_transition = transition;
    RefreshState(true);
}

void Selectable::setColors(const ColorBlock& colors) {
    m_colors = colors;
    RefreshState(true);
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (MayReact()) Select();
    m_pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::OnSelect() {
    m_hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    m_hasSelection = false;
    RefreshState();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    m_pointerInside = m_pointerDown = m_hasSelection = false;
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() == &gameObject()) events->SetSelectedGameObject(nullptr);
    // The fade is stopped before the tint is reset, otherwise its next step would overwrite the
    // normal colour.
    Engine::Instance().tweens().Kill(m_fade);
    if (Graphic* g = targetGraphic(); g && m_transition == Transition::ColorTint) g->setTint(TintFor(SelectionState::Normal));
    m_shownState = SelectionState::Normal;
}

void Selectable::LateUpdate() { RefreshState(); }

// The order of the tests is the priority. A press shows only while the pointer is inside, so
// dragging out of a held, selected widget falls through to Selected, and dragging back in shows
// Pressed again.
Selectable::SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    if (!isActiveAndEnabled()) return;
    const SelectionState state = ComputeState();
    // Without this test the refresh from LateUpdate would restart the fade every frame, and it
    // would never run its course.
    if (state == m_shownState && !instant) return;
    m_shownState = state;
    DoStateTransition(state, instant);
}

Color Selectable::TintFor(SelectionState state) const {
    Color c = m_colors.normalColor;
    switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = m_colors.highlightedColor; break;
        case SelectionState::Pressed: c = m_colors.pressedColor; break;
        case SelectionState::Selected: c = m_colors.selectedColor; break;
        case SelectionState::Disabled: c = m_colors.disabledColor; break;
    }
    const float m = m_colors.colorMultiplier;
    // The multiplier scales alpha too, and nothing is clamped here: 2 turns (0.5, 0.5, 0.5, 1)
    // into (1, 1, 1, 2).
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (m_transition == Transition::ColorTint) StartTint(TintFor(state), instant);
}

void Selectable::StartTint(Color to, bool instant) {
    TweenSystem& tweens = Engine::Instance().tweens();
    tweens.Kill(m_fade);
    m_fade = {};
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    if (instant || m_colors.fadeDuration <= 0) {
        graphic->setTint(to);
        return;
    }
    // Its own tween, reached by its handle only: killing the graphic's
    // tweens (fades the app runs) must not stop it, nor this those.
    const Ref<Graphic> g(graphic);
    // Starting from the tint as it stands lets an interrupted fade go on without a jump: one
    // killed halfway from 1 to 0.5 hands over at 0.75.
    const Color from = graphic->tint();
    TweenOptions options;
    options.ease = Ease::Linear;
    options.clock = TweenClock::Real;
    // The tween runs a plain number from 0 to 1 and the setter mixes the colours from it. The
    // callbacks hold a Ref, not the raw pointer, so a graphic destroyed during the fade is left
    // alone.
    m_fade = tweens.To({0, [g] { return g.alive(); }},
                       {[] { return 0.0f; }, [g, from, to](float t) {
                            if (g) g->setTint(Lerp(from, to, t));
                        }},
                       1.0f, m_colors.fadeDuration, std::move(options));
}

}  // namespace cvx
