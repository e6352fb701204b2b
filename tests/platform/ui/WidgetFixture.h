#pragma once
// Widget tests: a canvas and an event system, input helpers that run a
// frame after each event, and builders for a button and an input field.
#include <string>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace cvx::test {

class WidgetTest : public UiTest {
protected:
    WidgetTest() : canvas(MakeCanvas()), events(MakeEventSystem()) { Take(); }

    void Down(Vec2 p) {
        events->InjectPointerDown(p);
        Frame();
    }
    void MoveTo(Vec2 p) {
        events->InjectPointerMove(p);
        Frame();
    }
    void Up(Vec2 p) {
        events->InjectPointerUp(p);
        Frame();
    }
    void Click(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Key(const std::string& key, uint32_t modifiers = KeyModNone) {
        events->InjectKey(key, modifiers);
        Frame();
    }
    void Type(const std::string& text) {
        events->InjectText(text);
        Frame();
    }

    // A button with an image, its clicks journaled as "tag.click".
    Button* MakeButton(RectTransform* parent, const std::string& tag, Rect box) {
        Image* image = MakeImage(parent, tag, box);
        auto* button = image->gameObject().AddComponent<Button>();
        button->onClick.Add([tag] { Journal().push_back(tag + ".click"); });
        return button;
    }

    // An input field with a label and a placeholder over its whole box.
    InputField* MakeInputField(RectTransform* parent, const std::string& name, Rect box) {
        Image* image = MakeImage(parent, name, box);
        auto* field = image->gameObject().AddComponent<InputField>();
        RectTransform* rt = image->rectTransform();
        Text* label = MakeBox(rt, "Text", {0, 0, box.width, box.height})->gameObject().AddComponent<Text>();
        label->setAlignment(TextAnchor::MiddleLeft);
        label->setFontSize(20);  // 11 units a character with the estimated metrics
        Text* hint = MakeBox(rt, "Placeholder", {0, 0, box.width, box.height})->gameObject().AddComponent<Text>();
        hint->setText("Title");
        field->setTextComponent(label);
        field->setPlaceholder(hint);
        return field;
    }

    RectTransform* canvas;
    EventSystem* events;
};

}  // namespace cvx::test
