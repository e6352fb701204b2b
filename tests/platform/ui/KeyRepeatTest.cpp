// A held key repeats: text editing takes the repeats, the back key and the
// buttons hear a long press once.
#include "WidgetFixture.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Toggle.h"

namespace cvx {
namespace {

using test::Take;

class KeyRepeat : public test::WidgetTest {
protected:
    // The key once, then `repeats` repeats of it, each in a frame of its own.
    void Hold(const std::string& key, int repeats) {
        events->InjectKey(key);
        Frame();
        for (int i = 0; i < repeats; ++i) {
            events->InjectKey(key, KeyModNone, true);
            Frame();
        }
    }
};

TEST_F(KeyRepeat, HeldKeysActOnceExceptInText) {
    int backs = 0;
    const BackKey::Id id = BackKey::AddListener([&] { ++backs; });
    Hold("Escape", 3);
    EXPECT_EQ(backs, 1);

    Button* ok = MakeButton(canvas, "ok", {0, 0, 100, 40});
    events->SetSelectedGameObject(&ok->gameObject());
    Take();
    for (const char* submit : {"Return", "Space"}) {
        Hold(submit, 4);
        EXPECT_EQ(Take(), (std::vector<std::string>{"ok.click"})) << submit;
    }

    InputField* field = MakeInputField(canvas, "title", {0, 100, 400, 40});
    field->setText("abcdef");
    Click({390, 120});
    ASSERT_TRUE(field->isFocused());
    Hold("Backspace", 3);
    EXPECT_EQ(field->text(), "ab");
    BackKey::RemoveListener(id);
}

}  // namespace
}  // namespace cvx
