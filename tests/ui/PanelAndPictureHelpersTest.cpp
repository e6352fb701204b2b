/*
 * Drives four small UI components through hand-stepped frames and checks what they leave on the
 * widgets: a sliding panel, a fading cycle of pictures, one rect tracking another and a sprite
 * chosen by edition. Every test works on the one canvas its fixture builds, and a derived fixture
 * adds an image, three sprites and a log of picture changes. Tests write the components' fields
 * directly and then let simulated time pass. Delays and fades are therefore measured in simulated
 * seconds.
 */
#include <cmath>
#include <vector>

#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/ui/UiFixture.h"
#include "ui/HideablePanel.h"
#include "ui/ImageCollectionFader.h"
#include "ui/RectFollower.h"
#include "ui/SVGSpriteSwitcher.h"

namespace cvx {
namespace {

class PanelAndPictureHelpersTest : public test::UiTest {
protected:
    // Spends one frame up front, because the first frame has no frame time and would leave a timed
    // run one step short.
    PanelAndPictureHelpersTest() : canvas(MakeCanvas()) { Frame(); }
    void Run(double seconds, double dt = 0.01) {
        // The 1e-9 absorbs rounding in the repeated sum: fifty steps of 0.01 may add up to just
        // under 0.5, and a 51st frame would then run.
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }
    RectTransform* canvas;
};

TEST_F(PanelAndPictureHelpersTest, HideablePanelSlidesOutAndBackToItsFirstHome) {
    RectTransform* rt = MakeBox(canvas, "panel", {100, 50, 300, 80});
    auto* panel = rt->gameObject().AddComponent<HideablePanel>();
    panel->m_hideOffset = {0, -200};

    panel->Show(0.33f);  // never hidden: nothing
    Run(0.5);
    EXPECT_FALSE(panel->isHidden());
    // The home stays empty until the first hide, so a panel that was never hidden has nothing to
    // return to.
    EXPECT_FALSE(panel->originalAnchorPos().has_value());
    test::ExpectNear(rt->anchoredPosition(), {100, 50});

    // A duration of 0 applies at once, with no frame in between: {100, 50} plus the offset {0,
    // -200} gives {100, -150}.
    panel->Hide(0);
    EXPECT_TRUE(panel->isHidden());
    test::ExpectNear(rt->anchoredPosition(), {100, -150});
    // If this call recorded the home again, it would store {100, -150} and the exact check after
    // Show would fail.
    panel->Hide(0.33f);  // already hidden: nothing
    panel->Show(0);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, 50}));  // exactly home

    panel->Hide(0.33f);
    // 0.1 s of a 0.33 s slide, so the panel must be strictly between its two ends.
    Run(0.1);
    const float partWay = rt->anchoredPosition().y;
    EXPECT_LT(partWay, 50);
    EXPECT_GT(partWay, -150);
    panel->Toggle(0.33f);  // shows: stops the slide out and returns from where it is
    EXPECT_FALSE(panel->isHidden());
    // One frame is enough to tell: a slide out that was still running would pull y further down
    // instead of up.
    Frame(0.01);
    EXPECT_GT(rt->anchoredPosition().y, partWay);
    Run(0.4);
    test::ExpectNear(rt->anchoredPosition(), {100, 50});

    // The home recorded at the first hide is kept for good.
    rt->setAnchoredPosition({400, 60});
    // The target is the first home plus the offset. A home taken from the new position would give
    // {400, -140}.
    panel->SetVisible(false, 0);
    test::ExpectNear(rt->anchoredPosition(), {100, -150});
    panel->SetVisible(true, 0);
    test::ExpectNear(rt->anchoredPosition(), {100, 50});
}

class ImageCollectionFaderTest : public PanelAndPictureHelpersTest {
protected:
    ImageCollectionFaderTest() : a(Sprite::Make()), b(Sprite::Make()), c(Sprite::Make()) {
        image = MakeImage(canvas, "picture", {0, 0, 100, 100});
        image->setColor({0.2f, 0.3f, 0.4f, 0.5f});
        object = canvas->gameObject().CreateChild("fader");
        // Kept inactive so that a test can fill the sprite list before the fader is first enabled.
        object->SetActive(false);
        fader = object->AddComponent<ImageCollectionFader>();
        fader->_image = image;
    }
    // The empty sprite is tested first, and a sprite outside the three gives "?", so a wrong
    // picture shows up by name in a failed comparison.
    const char* NameOf(const Sprite& s) const {
        if (!s) return "none";
        return s == a ? "A" : s == b ? "B" : s == c ? "C" : "?";
    }
    // Runs for `seconds`, noting each change of picture with its time and
    // the image's alpha at that moment.
    void Watch(double seconds) {
        // Starts from the picture already on show, so only later changes are logged; that is why
        // the expected lists begin with B and not A.
        Sprite last = image->sprite();
        for (double t = 0; t < seconds - 1e-9; t += 0.01) {
            Frame(0.01);
            EXPECT_TRUE(std::isfinite(image->color().a));
            // The minimum carries over from one call to the next, so a test that wants a fresh one
            // sets it back to 1 itself.
            minAlpha = std::fmin(minAlpha, image->color().a);
            if (image->sprite() == last) continue;
            last = image->sprite();
            shown.push_back(NameOf(last));
            when.push_back(Time::time() - start);
            alphaAtChange.push_back(image->color().a);
        }
    }
    void Enable() {
        object->SetActive(true);
        // The times in `when` count from here, so a test that restarts the cycle by another route
        // must set `start` itself.
        start = Time::time();
    }

    Sprite a, b, c;
    Image* image;
    GameObject* object;
    ImageCollectionFader* fader;
    double start = 0;
    std::vector<std::string> shown;
    std::vector<double> when;
    std::vector<float> alphaAtChange;
    float minAlpha = 1;
};

TEST_F(ImageCollectionFaderTest, CyclesThePicturesWithAPauseAndAFadeOutAndIn) {
    fader->_spritesToCycle = {a, b, c};
    Enable();
    EXPECT_EQ(NameOf(image->sprite()), std::string("A"));
    EXPECT_EQ(image->color(), (Color{1, 1, 1, 1}));  // opaque white
    // Changes fall near 1.5, 3.5, 5.5 and 7.5 s. The last fade in ends near 8 s, so 8.2 s lands in
    // the next pause with the picture opaque again.
    Watch(8.2);
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A", "B"}));
    // Each change follows a pause of 1 s and half of the 1 s fade; then
    // the other half fades in: a change every 2 s.
    for (size_t i = 0; i < when.size(); ++i) {
        // The tolerance grows by 0.05 s per change, because each timed stage may overrun by part
        // of a frame and the overruns add up.
        EXPECT_NEAR(when[i], 1.5 + 2.0 * static_cast<double>(i), 0.05 * static_cast<double>(i + 1)) << "change " << i;
        EXPECT_LT(alphaAtChange[i], 0.05f) << "change " << i;
    }
    EXPECT_NEAR(image->color().a, 1, 1e-4f);
}

TEST_F(ImageCollectionFaderTest, OnePictureFadesOutAndInAndNoneIsHarmless) {
    fader->_spritesToCycle = {a};
    Enable();
    // A pause of 1 s and a fade of 1 s make one cycle, so the run ends just inside the next pause.
    Watch(2.2);
    EXPECT_TRUE(shown.empty());
    EXPECT_LT(minAlpha, 0.05f);
    EXPECT_NEAR(image->color().a, 1, 1e-4f);

    object->SetActive(false);
    fader->_spritesToCycle.clear();
    minAlpha = 1;
    Enable();
    EXPECT_FALSE(image->sprite());  // shows none
    Watch(5);
    EXPECT_TRUE(shown.empty());
    // Not one frame of the 5 s dimmed the image: without pictures there is no fade at all.
    EXPECT_EQ(minAlpha, 1);
    EXPECT_EQ(fader->currentIndex(), 0);

    fader->_spritesToCycle = {a, b};  // filled later: picked up
    Watch(2);
    EXPECT_FALSE(shown.empty());
}

TEST_F(ImageCollectionFaderTest, SwitchingTheComponentOffAndOnRunsOneCycle) {
    fader->_spritesToCycle = {a, b, c};
    Enable();
    // 0.2 s into the fade out, before the first change of picture is due.
    Watch(1.2);  // fading out
    fader->setEnabled(false);
    const float frozen = image->color().a;
    Frame(0.01);
    EXPECT_EQ(image->color().a, frozen);  // its fade stopped
    fader->setEnabled(true);
    EXPECT_EQ(image->color(), (Color{1, 1, 1, 1}));  // the first picture, opaque, again
    start = Time::time();
    shown.clear();
    when.clear();
    Watch(6.2);
    // Two cycles at once would change the picture twice as often.
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A"}));
    // Stops the test here on a wrong count, since reading when[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(when.size(), 3u);
    EXPECT_NEAR(when[0], 1.5, 0.05);
}

TEST_F(PanelAndPictureHelpersTest, RectFollowerKeepsOneElementOnAnotherAndMatchesItsVisibility) {
    RectTransform* followed = MakeBox(canvas, "followed", {300, 200, 50, 50});
    RectTransform* holder = MakeBox(canvas, "holder", {40, 30, 500, 500});
    RectTransform* follower = MakeBox(holder, "follower", {0, 0, 20, 20});
    auto* rule = canvas->gameObject().CreateChild("rule")->AddComponent<RectFollower>();
    rule->_toFollow = followed;
    rule->_follower = follower;
    rule->_offset = {5, -7};
    // Works out the wanted position independently: the followed element's point goes to world
    // space, then into the space of the holder, which is the follower's parent. The offset is
    // added last, so it is measured in the holder's units.
    const auto expected = [&] {
        const Vec2 world = followed->TransformPoint(followed->anchoredPosition());
        Vec2 local;
        EXPECT_TRUE(holder->InverseTransformPoint(world, local));
        return local + Vec2{5, -7};
    };
    Frame();
    test::ExpectNear(follower->localPosition(), expected());
    followed->setAnchoredPosition({600, 100});
    Frame();
    test::ExpectNear(follower->localPosition(), expected());

    followed->gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(follower->gameObject().activeSelf());
    followed->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(follower->gameObject().activeSelf());

    engine().DestroyImmediate(&followed->gameObject());
    Frame();  // nothing to follow: left alone
    EXPECT_TRUE(follower->gameObject().activeSelf());
}

TEST_F(PanelAndPictureHelpersTest, SVGSpriteSwitcherPicksThePictureOfTheEdition) {
    const Sprite normal = Sprite::Make(), edu = Sprite::Make();
    for (const EBuildType edition : {EBuildType::Normal, EBuildType::Education}) {
        ClayvoxenRuntimeConfig::SetForTests(edition);
        GameObject* icon = canvas->gameObject().CreateChild("icon");
        // The fields are set between BeginBuild and EndBuild, and the image is checked with no
        // frame in between, so the choice must be made by the time the build ends.
        engine().BeginBuild();
        icon->AddComponent<RectTransform>();
        auto* image = icon->AddComponent<Image>();
        auto* switcher = icon->AddComponent<SVGSpriteSwitcher>();
        switcher->_normalSprite = normal;
        switcher->_eduSprite = edu;
        engine().EndBuild(icon);
        EXPECT_EQ(image->sprite(), edition == EBuildType::Education ? edu : normal);
    }
    // The edition is shared by the whole process, so the override is cleared to keep it out of
    // later tests.
    ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
}

}  // namespace
}  // namespace cvx
