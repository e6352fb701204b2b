/*
 * Checks the two halves of skipping needless frames: a gate that decides from a fingerprint, a
 * motion flag and the time whether to draw, and the renderer's fingerprint, which has to change
 * whenever the picture does. The gate is driven with made-up numbers, the fingerprint with a real
 * canvas.
 */
#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Text.h"

namespace cvx {
namespace {

TEST(RedrawGate, DrawsChangesAtOnceWithMotionAndDecorationAtThirtyASecond) {
    struct Step {
        double at;
        uint64_t fingerprint;
        bool motion;
        bool request;
        bool drawn;
    };
    // The steps share one gate and build on each other. Fingerprint 3 is refused at 0.066, only
    // 0.016 s after the last draw, and must not be remembered as drawn, or 0.084 would look
    // unchanged. There 0.034 s have passed, just over 1/30.
    const Step steps[] = {
        {0.000, 1, false, false, true},    // the first frame
        {0.016, 1, false, false, false},   // nothing changed
        {0.033, 1, true, false, false},    // a routine ran, the picture is the same
        {0.050, 2, false, false, true},    // decorative, 1/20 s after the last
        {0.066, 3, false, false, false},   // decorative, too soon
        {0.084, 3, false, false, true},    // ... now 1/30 s has passed
        {0.100, 4, true, false, true},     // a tween moved it: at once
        {0.116, 5, true, false, true},
        {0.133, 5, false, true, true},     // asked for (input, a resize)
        {0.150, 5, false, false, false},
    };
    RedrawGate gate;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // A request serves one draw: the step at 0.150 has the same fingerprint and is skipped.
        if (s.request) gate.Request();
        EXPECT_EQ(gate.ShouldDraw(s.fingerprint, s.motion, s.at), s.drawn);
    }
}

class RedrawFingerprint : public test::UiTest {};

TEST_F(RedrawFingerprint, FollowsWhatTheFrameShows) {
    Screen::Set(320, 180, 96);
    auto surface = RenderSurface::CreateOffscreen(320, 180);
    ASSERT_TRUE(surface);
    UiRenderer renderer(*surface);
    RectTransform* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Image", {10, 10, 50, 50});
    Text* label = MakeBox(canvas, "Label", {100, 10, 100, 40})->gameObject().AddComponent<Text>();
    label->setText("3 films");
    Frame();
    const uint64_t still = renderer.Fingerprint();
    // An idle frame must leave the fingerprint alone, or the gate would keep drawing a still
    // picture.
    Frame();
    EXPECT_EQ(renderer.Fingerprint(), still);
    struct Change {
        const char* name;
        std::function<void()> make, undo;
    };
    // Each undo must restore the exact starting state, because every change is compared with the
    // same baseline. The new text keeps its length, so a fingerprint that only counted characters
    // would miss it.
    const Change changes[] = {
        {"moved", [&] { image->rectTransform()->setAnchoredPosition({11, 10}); },
         [&] { image->rectTransform()->setAnchoredPosition({10, 10}); }},
        {"recoloured", [&] { image->setColor({1, 0, 0, 1}); }, [&] { image->setColor({1, 1, 1, 1}); }},
        {"new text of the same length", [&] { label->setText("4 films"); }, [&] { label->setText("3 films"); }},
        {"hidden", [&] { image->gameObject().SetActive(false); }, [&] { image->gameObject().SetActive(true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        Frame();
        EXPECT_NE(renderer.Fingerprint(), still);
        c.undo();
        Frame();
        // Returning to the old value shows that the fingerprint follows the content and is not a
        // counter of changes.
        EXPECT_EQ(renderer.Fingerprint(), still);
    }
}

}  // namespace
}  // namespace cvx
