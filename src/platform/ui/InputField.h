#pragma once
// A one-line text field. A click (or being selected) focuses it and places
// the caret; while focused, typed text goes in at the caret and Backspace,
// Delete, Left, Right, Home and End edit and move. Return (or Keypad
// Enter) submits: `onSubmit` and then `onEndEdit`, and the focus ends.
// Escape ends the edit with the text it began with. The edit also ends
// when the selection moves elsewhere, a press on another object included
// (before that object hears the press, so a button's click comes after
// the end of the edit), or when the field is switched off.
//
// `onValueChanged` fires whenever the text changes, unless set through
// SetTextWithoutNotify. All text is UTF-8: the caret never stands inside
// a code point, invalid bytes are dropped, `characterLimit` counts code
// points (0: none) and the content type filters what goes in, set text
// included (TextEntry.h). The placeholder graphic is drawn while the text
// is empty; the caret is a thin image made under the text label, blinking
// while focused.
#include <cstddef>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextEntry.h"

namespace cvx {

class Image;
class Text;

class InputField : public Selectable, public IKeyHandler, public ITextInputHandler {
public:
    using ContentType = InputContentType;

    const std::string& text() const { return m_text; }
    void setText(std::string_view text) { SetText(text, true); }
    void SetTextWithoutNotify(std::string_view text) { SetText(text, false); }

    // The label that shows the text (made not to wrap).
    Text* textComponent() const { return m_textComponent.get(); }
    void setTextComponent(Text* label);
    Graphic* placeholder() const { return m_placeholder.get(); }
    void setPlaceholder(Graphic* placeholder);
    int characterLimit() const { return m_characterLimit; }
    // Text past a new limit is cut off (and told).
    void setCharacterLimit(int limit);
    ContentType contentType() const { return m_contentType; }
    // Text the new type refuses is dropped (and told).
    void setContentType(ContentType type);

    // In code points from the start.
    size_t caretPosition() const;
    void setCaretPosition(size_t codePoints);
    Color caretColor() const { return m_caretColor; }
    void setCaretColor(Color c) { m_caretColor = c; }
    float caretWidth() const { return m_caretWidth; }
    void setCaretWidth(float w) { m_caretWidth = w > 0 ? w : 1; }
    // Blinks per second; 0: steady.
    float caretBlinkRate() const { return m_caretBlinkRate; }
    void setCaretBlinkRate(float rate) { m_caretBlinkRate = rate > 0 ? rate : 0; }
    // The caret image (made at the first focus), or null.
    Image* caret() const { return m_caret.get(); }

    bool isFocused() const { return m_focused; }
    // Selects the field and focuses it.
    void ActivateInputField();
    // Ends the edit (onEndEdit) and leaves the field selected.
    void DeactivateInputField() { EndEdit(); }

    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onSubmit;
    CallbackList<const std::string&> onEndEdit;

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnKey(KeyEventData& e) override;
    void OnTextInput(KeyEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetText(std::string_view text, bool notify);
    void BeginEdit();
    void EndEdit();
    void Changed();
    // The label, placeholder and caret after a change.
    void UpdateView();
    void UpdateCaret();
    void RestartBlink();
    std::string DisplayText() const;
    // The byte offset of the boundary nearest a screen point.
    size_t CaretAt(Vec2 screenPoint) const;
    // How far the caret at byte `offset` stands from the label's left edge
    // of its text.
    float CaretX(size_t offset) const;

    std::string m_text;
    std::string m_textAtFocus;
    size_t m_caretOffset = 0;  // bytes, on a code point boundary
    bool m_focused = false;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    Ref<Image> m_caret;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    Color m_caretColor{0.196f, 0.196f, 0.196f, 1};
    float m_caretWidth = 2;
    float m_caretBlinkRate = 0.85f;
    double m_blinkStart = 0;
};

}  // namespace cvx
