/*
 * Checks the components that sit beside a plain button and give it a click sound, a title, toggle
 * looks, press callbacks or a link. Tests build buttons with Make, send pointer events with Tap,
 * and read the effect on objects, callbacks or a substituted launcher. Make puts each button in
 * the same box, so a test that taps a second one first destroys the earlier one.
 */
#include "../platform/ui/UiFixture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/desktop/UrlOpener.h"
#include "sound/SoundsPlayer.h"
#include "ui/ImageButton.h"
#include "ui/PointerDownUpImageButton.h"
#include "ui/TextLinkButton.h"
#include "ui/ToggleImageButton.h"

namespace cvx {
namespace {

class ButtonFamilyTest : public test::UiTest {
protected:
    ButtonFamilyTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {}

    // A standard button with `T` on it, configured as a layout would.
    template <class T>
    T* Make(std::function<void(T&)> configure = {}) {
        // What configure sets is in place before the component starts, as the object counts as
        // under construction until EndBuild. The toggle test needs this: it writes _toggled
        // directly and finds the look applied when Make returns.
        engine().BeginBuild();
        Image* face = MakeImage(canvas, "button", {100, 100, 200, 80});
        face->gameObject().AddComponent<Button>();
        T* b = face->gameObject().AddComponent<T>();
        if (configure) configure(*b);
        engine().EndBuild(&face->gameObject());
        Frame();
        return b;
    }
    // The button's box spans x 100 to 300 and y 100 to 180, so the default point is inside. The
    // frame in between lets the press be handled before the release arrives.
    void Tap(Vec2 at = {150, 140}) {
        events->InjectPointerDown(at);
        Frame();
        events->InjectPointerUp(at);
        Frame();
    }
    // A UI sound player on a private mixer with a click clip only.
    AudioPlayer& ClickPlayer() {
        GameObject* o = engine().activeScene().CreateGameObject("UiSounds");
        auto* source = o->AddComponent<AudioPlayerComponent>(mixer);
        auto* sounds = o->AddComponent<SoundsPlayer>();
        // 44100 samples at 44100 a second make one second of sound, still unfinished when a test
        // asks isPlaying right after a tap.
        AudioClip click = CreateAudioClip("click", 44100, 1, 44100);
        sounds->m_sounds = {{ESound::BUTTON, click, 1.0f}};
        return source->player();
    }

    RectTransform* canvas;
    EventSystem* events;
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
};

TEST_F(ButtonFamilyTest, AClickPlaysTheButtonsSoundWhenThePlayerHasOne) {
    AudioPlayer& player = ClickPlayer();
    auto* silent = Make<ImageButton>([](ImageButton& b) { b.m_clickSound = ESound::CAMERA; });  // no clip
    // The count proves that the tap reached the button, so the silence comes from the missing clip
    // and not from a missed press.
    int clicks = 0;
    silent->onClick().Add([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(player.isPlaying());
    engine().DestroyImmediate(&silent->gameObject());

    auto* loud = Make<ImageButton>();
    Tap();
    EXPECT_TRUE(player.isPlaying());
    // Stopped by hand so that the last check depends on the second tap alone.
    player.Stop();
    loud->onClick().Clear();  // as a dialog does with its choice buttons: the sound goes too
    Tap();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ButtonFamilyTest, TitlesTogglesAndSelectionMarkers) {
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    GameObject* marker = nullptr;
    Text* label = nullptr;
    auto* b = Make<ToggleImageButton>([&](ToggleImageButton& t) {
        on = t.gameObject().CreateChild("on");
        off = t.gameObject().CreateChild("off");
        marker = t.gameObject().CreateChild("marker");
        label = t.gameObject().CreateChild("label")->AddComponent<Text>();
        t.m_onLook = on;
        t.m_offLook = off;
        t.m_selectedObj = marker;
        t.m_text = label;
        t._toggled = true;
    });
    EXPECT_TRUE(on->activeSelf());  // the layout's state, applied at start
    EXPECT_FALSE(off->activeSelf());
    Tap();
    EXPECT_TRUE(b->toggled());  // a click leaves the state to the screen
    b->setToggled(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // Setting the same state again must not flip it.
    b->setToggled(false);
    EXPECT_TRUE(off->activeSelf());
    b->SetSelected(false);
    EXPECT_FALSE(marker->activeSelf());
    b->setTitle("Hello");
    EXPECT_EQ(b->title(), "Hello");
    b->setTitleLocalizationId("NOT_A_KEY_HERE");
    EXPECT_EQ(label->term(), "NOT_A_KEY_HERE");

    // With no m_text set, the title is dropped and title() gives nullopt, not an empty string.
    auto* bare = Make<ImageButton>();
    bare->setTitle("ignored");
    EXPECT_EQ(bare->title(), std::nullopt);
}

TEST_F(ButtonFamilyTest, DownAndUpComeOnlyForUsablePressesAndAlwaysPair) {
    auto* b = Make<PointerDownUpImageButton>();
    std::vector<std::string> heard;
    b->Configure([&] { heard.push_back("down"); }, [&] { heard.push_back("up"); });
    Tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    heard.clear();
    // No down is reported, so an up on its own would break the pairing.
    b->setInteractable(false);
    Tap();
    EXPECT_TRUE(heard.empty());

    // Made unusable during a press: the press still ends with its up.
    b->setInteractable(true);
    events->InjectPointerDown({150, 140});
    Frame();
    b->setInteractable(false);
    events->InjectPointerUp({150, 140});
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    // Switched off mid-press: the up comes at once.
    heard.clear();
    b->setInteractable(true);
    events->InjectPointerDown({150, 140});
    Frame();
    // Neither a pointer up nor a frame follows, so the up has to come from within SetActive.
    b->gameObject().SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonFamilyTest, ALinkButtonOpensItsLinkWithOrWithoutALabel) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncherForTests([&](const std::vector<std::string>& argv, std::string*) {
        opened.push_back(argv.back());
        return true;
    });
    const std::string expected = AppSettings::GetLinkURL(ELinkURL::Privacy).value_or("");
    ASSERT_FALSE(expected.empty());
    Text* label = nullptr;
    Make<TextLinkButton>([&](TextLinkButton& t) {
        t._linkURLType = ELinkURL::Privacy;
        label = t.gameObject().CreateChild("link")->AddComponent<Text>();
        t._linkURLText = label;
    });
    EXPECT_EQ(label->text(), expected);
    Tap();
    // The label's parent is the button itself, so this clears the box for the second one.
    engine().DestroyImmediate(label->gameObject().parent());
    Make<TextLinkButton>([&](TextLinkButton& t) { t._linkURLType = ELinkURL::Privacy; });
    Tap();
    // The launcher captures opened by reference, so an empty function replaces it while that
    // vector still exists.
    UrlOpener::SetLauncherForTests({});
    // A local page opens as its file.
    const std::string page = UrlOpener::ResolveLocalPage(expected);
    EXPECT_EQ(opened, (std::vector<std::string>{page, page}));
}

}  // namespace
}  // namespace cvx
