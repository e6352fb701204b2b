#include "WidgetFixture.h"
#include "platform/ui/BackKey.h"

namespace cvx {
namespace {

using test::Journal;
using test::Take;
using V = std::vector<std::string>;

// A field over (100, 100)-(500, 140) whose label starts at its left edge;
// estimated metrics give 11 units a character at font size 20.
class InputFieldTest : public test::WidgetTest {
protected:
    InputFieldTest() {
        field = MakeInputField(canvas, "title", {100, 100, 400, 40});
        field->onValueChanged.Add([](const std::string& t) { Journal().push_back("changed " + t); });
        field->onSubmit.Add([](const std::string& t) { Journal().push_back("submit " + t); });
        field->onEndEdit.Add([](const std::string& t) { Journal().push_back("end " + t); });
    }
    void Focus() {
        Click({480, 120});  // right of the text: the caret goes to the end
        ASSERT_TRUE(field->isFocused());
    }
    InputField* field;
};

TEST_F(InputFieldTest, TypedTextAndEditingKeysWorkAtTheCaret) {
    struct Step {
        const char* key;   // or null
        const char* text;  // typed when no key
        const char* expected;
        size_t caret;
    } steps[] = {
        {nullptr, "hello", "hello", 5},
        {"Left", nullptr, "hello", 4},
        {nullptr, "X", "hellXo", 5},
        {"Home", nullptr, "hellXo", 0},
        {"Delete", nullptr, "ellXo", 0},
        {"Backspace", nullptr, "ellXo", 0},
        {"End", nullptr, "ellXo", 5},
        {"Right", nullptr, "ellXo", 5},
        {"Backspace", nullptr, "ellX", 4},
        {"Delete", nullptr, "ellX", 4},
        {nullptr, "a\nb\tc", "ellXabc", 7},  // no control characters in one line
    };
    Focus();
    for (const Step& s : steps) {
        if (s.key)
            Key(s.key);
        else
            Type(s.text);
        EXPECT_EQ(field->text(), s.expected) << (s.key ? s.key : s.text);
        EXPECT_EQ(field->caretPosition(), s.caret) << (s.key ? s.key : s.text);
    }
    EXPECT_EQ(field->textComponent()->text(), "ellXabc");
    // The caret image stands after the text: 7 characters of 11 units.
    ASSERT_NE(field->caret(), nullptr);
    EXPECT_TRUE(field->caret()->enabled());
    EXPECT_NEAR(test::WorldRect(*field->caret()->rectTransform()).center().x, 100 + 77, 1e-3f);
    Click({100 + 24, 120});  // between the second and the third character
    EXPECT_EQ(field->caretPosition(), 2u);
}

TEST_F(InputFieldTest, MultiByteCharactersAreNeverSplit) {
    Focus();
    Type("h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!");  // h é € 😀 !
    EXPECT_EQ(field->caretPosition(), 5u);
    Key("Left");
    Key("Left");
    Key("Backspace");  // the euro sign, all three bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9\xF0\x9F\x98\x80!");
    Key("Delete");  // the emoji, all four
    EXPECT_EQ(field->text(), "h\xC3\xA9!");
    Type("\xC3(\xFF\xE2\x82");  // broken sequences: only the '(' is a character
    EXPECT_EQ(field->text(), "h\xC3\xA9(!");
    field->setText("\xF0\x9F\x98");  // cut off
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndCutsSetText) {
    field->setCharacterLimit(3);
    Focus();
    Type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    field->setText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    field->setCharacterLimit(2);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, AnIntegerFieldTakesDigitsAndALeadingMinus) {
    field->setContentType(InputField::ContentType::IntegerNumber);
    Focus();
    Type("1a2-3.4");
    EXPECT_EQ(field->text(), "1234");
    Key("Home");
    Type("-");
    Key("Home");
    Type("5");  // nothing in front of the minus
    Type("-");
    EXPECT_EQ(field->text(), "-1234");
    field->setText("x-12-3");
    EXPECT_EQ(field->text(), "-123");
    field->setContentType(InputField::ContentType::DecimalNumber);
    field->setText("-1.5.2");
    EXPECT_EQ(field->text(), "-1.52");
}

TEST_F(InputFieldTest, ReturnSubmitsThenEndsTheEdit) {
    Focus();
    Type("Hi");
    Take();
    Key("Return");
    EXPECT_EQ(Take(), (V{"submit Hi", "end Hi"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->caret()->enabled());
    Type("x");  // not focused: nothing goes in
    EXPECT_EQ(field->text(), "Hi");
    Key("Return");  // focuses again
    EXPECT_TRUE(field->isFocused());
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(Take(), (V{"end Hi"}));
}

TEST_F(InputFieldTest, ThePressOnAButtonEndsTheEditBeforeTheButtonClicks) {
    Button* save = MakeButton(canvas, "save", {600, 100, 100, 40});
    save->onClick.Add([this] { Journal().push_back("save sees " + field->text()); });
    Focus();
    Type("Film");
    Take();
    Click({650, 120});
    EXPECT_EQ(Take(), (V{"end Film", "save.click", "save sees Film"}));
    EXPECT_FALSE(field->isFocused());
    Focus();
    Click({1500, 900});  // on nothing
    EXPECT_EQ(Take(), (V{"end Film"}));
    Focus();
    field->gameObject().SetActive(false);  // switched off while editing: the text is kept
    EXPECT_EQ(Take(), (V{"end Film"}));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndIsNoBackKey) {
    int backs = 0;
    const auto id = BackKey::AddListener([&] { ++backs; });
    field->setText("Old");
    Focus();
    Type(" new");
    Take();
    Key("Escape");
    EXPECT_EQ(Take(), (V{"changed Old", "end Old"}));
    EXPECT_EQ(backs, 0);
    BackKey::RemoveListener(id);
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileEmptyAndSetTextWithoutNotifyIsSilent) {
    Graphic* hint = field->placeholder();
    EXPECT_TRUE(hint->enabled());
    field->SetTextWithoutNotify("Quiet");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(field->textComponent()->text(), "Quiet");
    EXPECT_TRUE(Take().empty());
    field->setText("");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(Take(), (V{"changed "}));
    field->setContentType(InputField::ContentType::Password);
    field->setText("p\xC3\xA9");
    EXPECT_EQ(field->textComponent()->text(), "**");
    field->setInteractable(false);
    Click({480, 120});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    Focus();
    Image* caret = field->caret();
    const float on = field->caretColor().a;
    EXPECT_EQ(caret->color().a, on);
    Frame(0.7);  // past half of the 1/0.85 s period
    EXPECT_EQ(caret->color().a, 0);
    Type("a");  // typing shows it again at once
    EXPECT_EQ(caret->color().a, on);
}

}  // namespace
}  // namespace cvx
