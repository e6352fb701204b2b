/*
 * Edits one line of UTF-8 text and keeps a label, a placeholder and a blinking caret in step with
 * it. Pointer, key, text and selection events change the text or the caret's byte offset, then
 * refresh the view before listeners are told. BeginEdit and EndEdit bracket an edit, and the focus
 * flag makes repeated calls harmless. Caret drawing and click placement share the same measuring
 * and alignment arithmetic, so a change to one has to be made in the other.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace cvx {

namespace {
// Bad or negative measurements become 0, so they cannot spoil the caret's position.
Vec2 Measure(const std::string& text, float fontSize) {
    const Vec2 s = Text::s_measure ? Text::s_measure(text, fontSize) : Text::EstimateSize(text, fontSize);
    return {std::isfinite(s.x) ? std::max(s.x, 0.0f) : 0.0f, std::isfinite(s.y) ? std::max(s.y, 0.0f) : 0.0f};
}
}  // namespace

// ---- settings ----

void InputField::setTextComponent(Text* label) {
    m_textComponent = label;
    // The caret arithmetic treats the text as a single line, so wrapping would put it in the wrong
    // place.
    if (label) label->setWrap(false);
    UpdateView();
}

void InputField::setPlaceholder(Graphic* placeholder) {
    m_placeholder = placeholder;
    UpdateView();
}

void InputField::setCharacterLimit(int limit) {
    m_characterLimit = std::max(limit, 0);
    // Passes a copy, so the view given to SetText does not point into the member it replaces.
    SetText(std::string(m_text), true);
}

void InputField::setContentType(ContentType type) {
    m_contentType = type;
    SetText(std::string(m_text), true);
    // SetText returns early when the text is unchanged, yet a switch to or from Password still has
    // to redraw the label.
    UpdateView();
}

size_t InputField::caretPosition() const {
    // Converts bytes to code points: in "aéb", byte offset 3 is position 2.
    return Utf8::CountCodePoints(std::string_view(m_text).substr(0, m_caretOffset));
}

void InputField::setCaretPosition(size_t codePoints) {
    m_caretOffset = Utf8::OffsetOf(m_text, codePoints);
    UpdateCaret();
}

// ---- text ----

void InputField::SetText(std::string_view text, bool notify) {
    std::string filtered = TextEntry::Filter(m_contentType, static_cast<size_t>(m_characterLimit), text);
    // Compares after filtering, so input that comes down to the present text notifies nobody.
    if (filtered == m_text) return;
    m_text = std::move(filtered);
    // Keeps the caret inside the new text and on a code point boundary: offset 5 in "abcdef"
    // becomes 3 when the text turns into "abc".
    m_caretOffset = Utf8::Floor(m_text, std::min(m_caretOffset, m_text.size()));
    if (notify)
        Changed();
    else
        UpdateView();
}

void InputField::Changed() {
    UpdateView();
    const std::string value = m_text;  // listeners may change the text
    onValueChanged.Invoke(value);
}

std::string InputField::DisplayText() const {
    if (m_contentType != ContentType::Password) return m_text;
    // One star for each code point, the same count CaretX uses, so the caret lines up with the
    // masked text.
    return std::string(Utf8::CountCodePoints(m_text), '*');
}

// ---- focus ----

void InputField::ActivateInputField() {
    if (!MayReact()) return;
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() != &gameObject()) events->SetSelectedGameObject(&gameObject());
    // Covers a field that is already selected or a scene without an event system; if selecting has
    // already begun the edit, this does nothing.
    BeginEdit();
}

void InputField::BeginEdit() {
    if (m_focused || !MayReact()) return;
    m_focused = true;
    // Kept so that Escape can restore it.
    m_textAtFocus = m_text;
    m_caretOffset = m_text.size();
    RestartBlink();
    UpdateView();
}

void InputField::EndEdit() {
    if (!m_focused) return;
    // Cleared before listeners run, so a listener that ends the edit again does not cause a second
    // onEndEdit.
    m_focused = false;
    UpdateView();
    const std::string value = m_text;
    onEndEdit.Invoke(value);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    BeginEdit();
}

void InputField::OnDeselect() {
    EndEdit();
    Selectable::OnDeselect();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateView();
}

void InputField::OnDisable() {
    // Ends the edit before the base class is disabled, so listeners still hear of it.
    EndEdit();
    Selectable::OnDisable();
}

// ---- input ----

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !MayReact()) return;
    BeginEdit();
    // Comes after BeginEdit, which puts the caret at the end of the text. In a field already
    // focused, the press just moves the caret.
    m_caretOffset = CaretAt(e.position);
    RestartBlink();
    UpdateCaret();
}

void InputField::OnKey(KeyEventData& e) {
    if (!MayReact()) return;
    if (!m_focused) {
        if (KeyNames::IsEnter(e.key)) {
            e.Use();
            BeginEdit();
        }
        // Other keys stay unused here, so they remain open to other handlers.
        return;
    }
    e.Use();  // a focused field takes every key, Escape included
    if (KeyNames::IsEnter(e.key)) {
        // A submit listener may destroy the field, so the reference is tested before any member is
        // touched again.
        const Ref<InputField> self(this);
        const std::string value = m_text;
        onSubmit.Invoke(value);
        if (self) EndEdit();
        return;
    }
    if (e.key == KeyNames::Escape) {
        // Restoring the text notifies onValueChanged first, and only if something changed;
        // onEndEdit then reports the original text.
        if (m_text != m_textAtFocus) {
            m_text = m_textAtFocus;
            m_caretOffset = m_text.size();
            Changed();
        }
        EndEdit();
        return;
    }
    const size_t at = m_caretOffset;
    if (e.key == KeyNames::Backspace) {
        if (at == 0) return;
        // Removes a whole code point, so Backspace after "é" erases two bytes.
        const size_t from = Utf8::Prev(m_text, at);
        m_text.erase(from, at - from);
        m_caretOffset = from;
        RestartBlink();
        Changed();
        return;
    }
    if (e.key == KeyNames::Delete) {
        if (at >= m_text.size()) return;
        m_text.erase(at, Utf8::Next(m_text, at) - at);
        RestartBlink();
        Changed();
        return;
    }
    if (e.key == KeyNames::Left)
        m_caretOffset = Utf8::Prev(m_text, at);
    else if (e.key == KeyNames::Right)
        m_caretOffset = Utf8::Next(m_text, at);
    else if (e.key == KeyNames::Home)
        m_caretOffset = 0;
    else if (e.key == KeyNames::End)
        m_caretOffset = m_text.size();
    else
        return;
    // Starts the blink anew so the caret is visible right after a move; unhandled keys return
    // before this.
    RestartBlink();
    UpdateCaret();
}

void InputField::OnTextInput(KeyEventData& e) {
    if (!m_focused || !MayReact()) return;
    // The event is used up even if the content type or the limit then refuses the text.
    e.Use();
    if (!TextEntry::Insert(m_contentType, static_cast<size_t>(m_characterLimit), m_text, m_caretOffset, e.text)) return;
    RestartBlink();
    Changed();
}

// ---- view ----

void InputField::UpdateView() {
    if (Text* label = m_textComponent.get()) label->setText(DisplayText());
    if (Graphic* p = m_placeholder.get()) p->setEnabled(m_text.empty());
    UpdateCaret();
}

// Unscaled time keeps the caret blinking while game time is slowed or paused.
void InputField::RestartBlink() { m_blinkStart = Time::unscaledTime(); }

float InputField::CaretX(size_t offset) const {
    const Text* label = m_textComponent.get();
    if (!label || offset == 0) return 0;
    const std::string_view prefix = std::string_view(m_text).substr(0, offset);
    const std::string shown = m_contentType == ContentType::Password ? std::string(Utf8::CountCodePoints(prefix), '*')
                                                                     : std::string(prefix);
    // Measures the text before the caret in the form it is shown, stars included for a password.
    return Measure(shown, label->fontSize()).x;
}

void InputField::UpdateCaret() {
    Text* label = m_textComponent.get();
    Image* caret = m_caret.get();
    if (!label || !m_focused) {
        if (caret) caret->setEnabled(false);
        return;
    }
    RectTransform* labelRt = label->rectTransform();
    if (!labelRt) return;
    // Made once, when first needed, and reused afterwards. Anchors at the lower left corner let
    // its position be counted from there, and it takes no raycasts, so it cannot catch clicks
    // meant for the field.
    if (!caret) {
        GameObject* go = label->gameObject().CreateChild("Caret");
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0.5f, 0.5f});
        caret = go->AddComponent<Image>();
        caret->setRaycastTarget(false);
        m_caret = caret;
    }
    const Rect r = labelRt->rect();
    const Vec2 whole = Measure(DisplayText(), label->fontSize());
    // Empty text may measure 0 high, so the font size sets the least caret height.
    const float lineHeight = std::max(whole.y, label->fontSize());
    // With a label 200 wide, text 80 wide and a fraction of 0.5, the text starts at 60; a caret 30
    // into the text then stands at 90.
    const float startX = (r.width - whole.x) * HorizontalFraction(label->alignment());
    const float y = r.height - lineHeight * 0.5f - (r.height - lineHeight) * VerticalFractionFromTop(label->alignment());
    RectTransform* rt = caret->rectTransform();
    rt->setSizeDelta({m_caretWidth, lineHeight});
    rt->setAnchoredPosition({startX + CaretX(m_caretOffset), y});
    caret->setColor(m_caretColor);
    caret->setEnabled(true);
}

void InputField::Update() {
    Image* caret = m_caret.get();
    if (!m_focused || !caret) return;
    bool visible = true;
    if (m_caretBlinkRate > 0) {
        const double period = 1.0 / static_cast<double>(m_caretBlinkRate);
        // Visible in the first half of each period: at 2 blinks per second the period is 0.5 s and
        // the caret shows for 0.25 s. A rate of 0 skips this and stays steady.
        visible = std::fmod(Time::unscaledTime() - m_blinkStart, period) < period * 0.5;
    }
    caret->setAlpha(visible ? m_caretColor.a : 0.0f);
}

size_t InputField::CaretAt(Vec2 screenPoint) const {
    const Text* label = m_textComponent.get();
    RectTransform* labelRt = label ? label->rectTransform() : nullptr;
    Vec2 local;
    if (!labelRt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*labelRt, screenPoint, local))
        return m_text.size();
    const Rect r = labelRt->rect();
    const float whole = Measure(DisplayText(), label->fontSize()).x;
    // Undoes the offset UpdateCaret applies, after moving the origin to the label's left edge.
    // With r.x -100, width 200, centred text 80 wide and local x -10, the result is -10 + 100 - 60
    // = 30.
    const float x = local.x - r.x - (r.width - whole) * HorizontalFraction(label->alignment());
    size_t best = 0;
    float bestDistance = std::fabs(x);
    // Tries each code point boundary, measuring the text up to it, so the cost grows quickly with
    // length. Boundaries at 0, 10 and 20 with x = 14 pick 10; on a tie the earlier one stays.
    for (size_t pos = Utf8::Next(m_text, 0); pos <= m_text.size() && !m_text.empty();) {
        const float d = std::fabs(CaretX(pos) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = pos;
        }
        if (pos == m_text.size()) break;
        pos = Utf8::Next(m_text, pos);
    }
    return best;
}

}  // namespace cvx
