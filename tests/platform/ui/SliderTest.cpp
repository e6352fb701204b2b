/*
 * Drives a Slider through its setters, pointer input and arrow keys, and checks its value, where
 * its fill and handle land, and which changes it reports. The fixture journals each notified value
 * as text. Take returns the entries and empties the journal, so a test that calls it between steps
 * compares just what came since.
 */
#include <cmath>
#include <limits>

#include "WidgetFixture.h"
#include "platform/ui/Slider.h"

namespace cvx {
namespace {

using test::Journal;
using test::Take;
using V = std::vector<std::string>;

// A slider over (100, 100)-(300, 120): the track spans it, the fill and the
// handle lie in the track.
class SliderTest : public test::WidgetTest {
protected:
    SliderTest() {
        Image* background = MakeImage(canvas, "slider", {100, 100, 200, 20});
        slider = background->gameObject().AddComponent<Slider>();
        RectTransform* track = MakeBox(background->rectTransform(), "track", {0, 0, 200, 20});
        // The fill starts with no size, so the 50 × 20 area expected of it later has to come from
        // the slider's placement.
        fill = MakeImage(track, "fill", {0, 0, 0, 0})->rectTransform();
        fill->setSizeDelta({0, 0});
        handle = MakeImage(track, "handle", {0, 0, 0, 0})->rectTransform();
        handle->setSizeDelta({10, 0});
        handle->setPivot({0.5f, 0.5f});
        slider->setFillRect(fill);
        slider->setHandleRect(handle);
        slider->onValueChanged.Add([](float v) { Journal().push_back(std::to_string(v)); });
    }
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedToWholeNumbers) {
    slider->setMaxValue(3);
    slider->setWholeNumbers(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float input, expected;
    } cases[] = {{1.4f, 1}, {1.6f, 2}, {-5, 0}, {10, 3}, {nan, 3}, {-inf, 0}, {2.5f, 3}};
    // The order matters, as each input starts from the value before it. The last case shows that a
    // half rounds up to 3, not to the even 2.
    for (const Case& c : cases) {
        slider->setValue(c.input);
        EXPECT_EQ(slider->value(), c.expected) << c.input;
    }
    // Seven inputs give six notices: NaN leaves the 3 already there, so nothing changes and
    // nothing is told.
    EXPECT_EQ(Take(), (V{"1.000000", "2.000000", "0.000000", "3.000000", "0.000000", "3.000000"}));
    slider->setNormalizedValue(0.5f);  // 1.5 rounds to 2
    EXPECT_EQ(slider->value(), 2);
    EXPECT_NEAR(slider->normalizedValue(), 2.0f / 3.0f, 1e-6f);
    slider->setMaxValue(1);  // the value follows the range, and tells
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(Take(), (V{"2.000000", "1.000000"}));
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValue) {
    slider->setValue(0.25f);
    test::ExpectRectNear(test::WorldRect(*fill), {100, 100, 50, 20});
    test::ExpectRectNear(test::WorldRect(*handle), {145, 100, 10, 20});
    // The ends swap: a quarter now covers the last 50 units, 250 to 300, and the handle is centred
    // on 250.
    slider->setDirection(Slider::Direction::RightToLeft);
    test::ExpectRectNear(test::WorldRect(*fill), {250, 100, 50, 20});
    test::ExpectRectNear(test::WorldRect(*handle), {245, 100, 10, 20});
}

TEST_F(SliderTest, APressJumpsToThePointAndADragFollows) {
    // The track starts at 100 and is 200 long, so x 150 gives (150 - 100) / 200 = 0.25.
    Down({150, 110});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-6f);
    MoveTo({200, 110});  // past the drag threshold
    EXPECT_NEAR(slider->value(), 0.5f, 1e-6f);
    MoveTo({400, 110});  // beyond the end
    EXPECT_EQ(slider->value(), 1);
    Up({400, 110});
    EXPECT_EQ(Take(), (V{"0.250000", "0.500000", "1.000000"}));
    // A press on the handle grabs it where it is.
    slider->SetValueWithoutNotify(0.5f);
    Down({203, 110});
    EXPECT_EQ(slider->value(), 0.5f);
    // The handle's centre was at 200 and the press 3 to its right; that offset is kept, so 243
    // means 240, and (240 - 100) / 200 = 0.7.
    MoveTo({243, 110});
    EXPECT_NEAR(slider->value(), 0.7f, 1e-5f);
    Up({243, 110});
    slider->setInteractable(false);
    Down({110, 110});
    EXPECT_NEAR(slider->value(), 0.7f, 1e-5f);
    // The one entry is the drag's: the silent set, the grab and the press on the disabled slider
    // add none.
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(SliderTest, ArrowKeysStepTheSelectedSlider) {
    slider->setMaxValue(10);
    // The click selects the slider at its low end, so the value stays 0 and the keys count from
    // there.
    Click({100, 110});
    Take();
    Key("Right");
    Key("Right");
    Key("Left");
    Key("Up");  // across the slider: nothing
    // A step is 1 in this range of 10: 0 + 1 + 1 - 1 = 1.
    EXPECT_EQ(slider->value(), 1);
    slider->setWholeNumbers(true);
    Key("Right");
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(SliderTest, AnEmptyRangeIsNeverADivisionByZero) {
    // Until the next call the minimum, 2, lies above the maximum, still 1.
    slider->setMinValue(2);
    slider->setMaxValue(2);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(slider->normalizedValue(), 0);
    slider->setNormalizedValue(0.7f);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_TRUE(test::Finite(test::WorldRect(*fill)));
    EXPECT_TRUE(test::Finite(test::WorldRect(*handle)));
    handle->parentRect()->setSizeDelta({0, 20});  // a track of no length
    Down({100, 110});
    EXPECT_EQ(slider->value(), 2);
}

}  // namespace
}  // namespace cvx
