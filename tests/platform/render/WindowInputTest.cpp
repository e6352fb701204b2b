/*
 * Feeds hand-built SDL events to a WindowInput and checks what reaches a selected, clickable
 * button. The recorders write to the shared test journal; test::Take returns its entries and
 * empties it. Events are dispatched in Frame, so Send runs one after handing an event over. SDL
 * counts y down from the top of the window, while the button is placed with y up.
 */
#include <SDL.h>

#include "platform/render/RenderSurface.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/BackKey.h"
#include "../ui/UiFixture.h"

namespace cvx {
namespace {

// Neither handler calls Use on the event, so Escape is recorded here and still reaches the back
// key listener.
struct KeyRecorder : Component, IKeyHandler, ITextInputHandler {
    void OnKey(KeyEventData& k) override {
        test::Journal().push_back("key " + k.key + (k.modifiers & KeyModCtrl ? " ctrl" : ""));
    }
    void OnTextInput(KeyEventData& k) override { test::Journal().push_back("text " + k.text); }
};

class WindowInputTest : public test::UiTest {
protected:
    WindowInputTest()
        : surface(RenderSurface::CreateOffscreen(400, 300)), input(*surface), events(MakeEventSystem()) {
        Screen::Set(400, 300, 96);
        RectTransform* canvas = MakeCanvas();
        // Screen y 200..280 is window y 20..100.
        Image* button = MakeImage(canvas, "button", {20, 200, 100, 80});
        button->gameObject().AddComponent<test::ClickRecorder>("button");
        button->gameObject().AddComponent<KeyRecorder>();
        events->SetSelectedGameObject(&button->gameObject());
        Frame();
        test::Take();
    }
    // Expects Handle to return true, so the quit event, for which it returns false, is passed to
    // input directly.
    void Send(SDL_Event e) {
        EXPECT_TRUE(input.Handle(e));
        Frame();
    }
    static SDL_Event Mouse(uint32_t type, int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window: x 50 of 400 is 0.125. The fixed finger
    // id ties the down and up of a tap together.
    static SDL_Event Finger(uint32_t type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // Must stay declared before input, whose initialiser dereferences it.
    std::unique_ptr<RenderSurface> surface;
    WindowInput input;
    EventSystem* events;
};

TEST_F(WindowInputTest, MouseAndTouchTapsClickOnceEach) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    EXPECT_EQ(test::Take(), std::vector<std::string>{"button.Click"});
    // A touch: SDL's mouse copy of it is ignored, the finger taps once.
    Send(Finger(SDL_FINGERDOWN, 50.0f / 400, 50.0f / 300));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERUP, 50.0f / 400, 50.0f / 300));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(test::Take(), std::vector<std::string>{"button.Click"});
    // Window y counts down: y 200 is below the button.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 200));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 200));
    EXPECT_TRUE(test::Take().empty());
}

TEST_F(WindowInputTest, KeysTextEscapeAndQuit) {
    int backs = 0;
    const BackKey::Id id = BackKey::AddListener([&] { ++backs; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_s;
    key.key.keysym.mod = KMOD_LCTRL;
    Send(key);
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.mod = 0;
    Send(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    Send(text);
    EXPECT_EQ(test::Take(), (std::vector<std::string>{"key S ctrl", "key Escape", "text é"}));
    EXPECT_EQ(backs, 1);
    key.key.repeat = 1;  // Escape held down: the repeats are no back key
    Send(key);
    Send(key);
    EXPECT_EQ(backs, 1);
    // The listener captures the local count by reference, so it must be gone before the test
    // returns.
    BackKey::RemoveListener(id);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.Handle(quit));
}

}  // namespace
}  // namespace cvx
