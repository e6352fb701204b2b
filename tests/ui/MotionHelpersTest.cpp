/*
 * Checks the random source and the noise function on their own, then the small components that
 * move, turn or scale a box with them. Each motion test adds a component, runs a frame so that it
 * starts, and then compares the box after each further frame with the same formula worked out from
 * Time::time(). Random offsets can be tested because a component takes its source from outside, so
 * a second source with the same seed foretells the draw.
 */
#include <cmath>
#include <functional>
#include <memory>

#include "platform/ui/UiFixture.h"
#include "ui/LineMover.h"
#include "ui/NoiseScaleUp.h"
#include "ui/PerlinNoise.h"
#include "ui/RandomSource.h"
#include "ui/SineFly.h"
#include "ui/SineRotate.h"
#include "ui/SineScaleUp.h"

namespace cvx {
namespace {

TEST(RandomSourceTest, ASeedGivesOneSequenceWithinTheBounds) {
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        // a and b must be drawn from equally often, or their sequences would no longer line up.
        const float x = a.Range(-2, 3);
        EXPECT_EQ(x, b.Range(-2, 3));
        // Once a difference is found the short circuit stops drawing from c, which does no harm
        // because nothing else depends on its position.
        differs = differs || x != c.Range(-2, 3);
        EXPECT_GE(x, -2);
        EXPECT_LE(x, 3);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its single value. Only a is asked here, so both are seeded again before
    // they are compared once more.
    EXPECT_EQ(a.Range(4, 4), 4);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0, 1), b.Range(0, 1));
}

TEST(PerlinNoiseTest, SmoothWithinZeroAndOneAndHalfOnTheLattice) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        // x runs from -60 to about 88 and y from 0 to 10.56, so negative coordinates and many
        // lattice cells are covered.
        const float x = static_cast<float>(i) * 0.037f - 60, y = static_cast<float>(i % 97) * 0.11f;
        const float n = PerlinNoise(x, y);
        lo = std::fmin(lo, n);
        hi = std::fmax(hi, n);
        EXPECT_NEAR(PerlinNoise(x + 0.001f, y), n, 0.01f);  // no jumps
    }
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, 1);
    EXPECT_GT(hi - lo, 0.4f);  // it does move
    // At whole-number coordinates gradient noise is zero, which lands in the middle of the 0..1
    // range. A coordinate that is not a number gives the same middle value, so it cannot spread
    // into a scale or position.
    EXPECT_FLOAT_EQ(PerlinNoise(3, -5), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise(std::nanf(""), 1), 0.5f);
    EXPECT_EQ(PerlinNoise(1.3f, 0.7f), PerlinNoise(1.3f, 0.7f));
}

class MotionHelpersTest : public test::UiTest {
protected:
    MotionHelpersTest() : canvas(MakeCanvas()) { Frame(); }  // the first frame has no frame time
    RectTransform* Box(const std::string& name, Vec2 at) { return MakeBox(canvas, name, {at.x, at.y, 10, 10}); }
    RectTransform* canvas;
};

TEST_F(MotionHelpersTest, RandomOffsetsComeFromTheGivenSourceAndShapeTheMotion) {
    using Add = std::function<Component*(GameObject&, std::shared_ptr<RandomSource>)>;
    using Check = std::function<void(const RectTransform&, Component&, float time)>;
    struct Case {
        const char* name;
        // Must match the range the component itself draws from, because the expected offset is
        // worked out below with these bounds.
        float lo, hi;  // the offset's range
        Add add;
        Check check;
    } cases[] = {
        {"NoiseScaleUp", 0, 1,
         [](GameObject& go, std::shared_ptr<RandomSource> r) {
             auto* c = go.AddComponent<NoiseScaleUp>();
             c->randomSource = std::move(r);
             c->speed = 2;
             return c;
         },
         [](const RectTransform& rt, Component& c, float t) {
             // A cast to a reference throws if a case pairs the wrong component with its check.
             auto& n = dynamic_cast<NoiseScaleUp&>(c);
             const float s = 1 + PerlinNoise(t * 2, n.offset()) * 0.1f;
             test::ExpectNear(rt.localScale(), {s, s}, 1e-5f);
         }},
        {"SineRotate", 0, 10,
         [](GameObject& go, std::shared_ptr<RandomSource> r) {
             auto* c = go.AddComponent<SineRotate>();
             c->randomSource = std::move(r);
             return c;
         },
         [](const RectTransform& rt, Component& c, float t) {
             auto& s = dynamic_cast<SineRotate&>(c);
             // The offset shifts the phase of the swing and not its size, which stays within 0.025
             // either way.
             EXPECT_NEAR(rt.localRotation(), 0.05f * std::sin(t * 4 + s.offset()) * 0.5f, 1e-6f);
         }},
        {"SineScaleUp", 0, 1,
         [](GameObject& go, std::shared_ptr<RandomSource> r) {
             auto* c = go.AddComponent<SineScaleUp>();
             c->randomSource = std::move(r);
             return c;
         },
         [](const RectTransform& rt, Component& c, float t) {
             auto& s = dynamic_cast<SineScaleUp&>(c);
             // Here the offset is added outside the sine. With an offset in 0..1 and the sine plus
             // one in 0..2, the scale stays between 1 and 1.075.
             const float scale = 1 + 0.05f * (s.offset() + std::sin(t * 4) + 1) * 0.5f;
             test::ExpectNear(rt.localScale(), {scale, scale}, 1e-6f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a and b get separate sources with equal seeds. Sharing one source would give them
        // successive draws, and so different offsets.
        Component* a = c.add(Box("a", {0, 0})->gameObject(), std::make_shared<RandomSource>(42));
        Component* b = c.add(Box("b", {0, 0})->gameObject(), std::make_shared<RandomSource>(42));
        Component* other = c.add(Box("other", {0, 0})->gameObject(), std::make_shared<RandomSource>(43));
        // The offsets are drawn when the components start, so they can be read only after this
        // frame.
        Frame();
        const auto offsetOf = [](Component* x) {
            if (auto* n = dynamic_cast<NoiseScaleUp*>(x)) return n->offset();
            if (auto* r = dynamic_cast<SineRotate*>(x)) return r->offset();
            return dynamic_cast<SineScaleUp*>(x)->offset();
        };
        EXPECT_EQ(offsetOf(a), RandomSource(42).Range(c.lo, c.hi));  // drawn once, at start
        EXPECT_EQ(offsetOf(a), offsetOf(b));
        EXPECT_NE(offsetOf(a), offsetOf(other));
        for (int f = 0; f < 30; ++f) {
            Frame(0.05);
            const float t = static_cast<float>(Time::time());
            c.check(*RectTransform::Of(a->gameObject()), *a, t);
            EXPECT_EQ(RectTransform::Of(a->gameObject())->localScale(), RectTransform::Of(b->gameObject())->localScale());
        }
        EXPECT_EQ(offsetOf(a), RandomSource(42).Range(c.lo, c.hi));  // never drawn again
    }
}

TEST_F(MotionHelpersTest, SineFlyBobsAboutWhereItStarted) {
    RectTransform* rt = Box("fly", {40, 50});
    auto* fly = rt->gameObject().AddComponent<SineFly>();
    fly->_offset = {2, 6};
    fly->_speed = 3;
    Frame();
    test::ExpectNear(fly->home(), {40, 50});
    for (int f = 0; f < 20; ++f) {
        Frame(0.1);
        const float s = std::sin(static_cast<float>(Time::time()) * 3);
        // The position is worked out from the home point and the total time, not added up frame by
        // frame, so errors do not build up. At the top of the sine the box is at {42, 56}.
        test::ExpectNear(rt->anchoredPosition(), Vec2{40, 50} + Vec2{2, 6} * s, 1e-4f);
    }
}

TEST_F(MotionHelpersTest, LineMoverSweepsTheLineAndJumpsBack) {
    struct Case {
        const char* name;
        Vec2 start, end;
    } cases[] = {{"a line", {100, 200}, {300, 200}}, {"markers at one place", {100, 200}, {100, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* mover = Box("mover", {0, 0});
        auto* line = mover->gameObject().AddComponent<LineMover>();
        line->_start = Box("start", c.start);
        line->_end = Box("end", c.end);
        line->_speed = 1;
        // Canvas positions are measured from its pivot, while the boxes were placed from its
        // lower-left corner, so the corner is added to the start. The direction is a difference
        // and needs no such shift.
        line->_noiseScale = 8;
        // Marker boxes hang from their lower-left corner: that is their pivot.
        const Vec2 start = canvas->rect().min() + c.start, direction = c.end - c.start;
        // Taken from the component, so the test follows along from whatever value it begins with.
        float t = line->_t;
        for (int f = 0; f < 40; ++f) {
            Frame(0.0625);
            if (f == 0) {
                test::ExpectNear(line->startPosition(), start);
                test::ExpectNear(line->direction(), direction);
            }
            // Speed 1 times a frame of 1/16 s, a step that floats hold exactly.
            t += 0.0625f;
            const float wobble = PerlinNoise(static_cast<float>(Time::time()), 0) * 8;
            // The line runs along x, so the wobble goes along y. Markers at one place have no
            // direction, hence no normal and no wobble, and the mover stays put.
            const Vec2 normal = direction == Vec2{} ? Vec2{} : Vec2{0, 1};
            test::ExpectNear(mover->localPosition(), start + direction * t + normal * wobble, 1e-3f);
            // The reset comes after the move, so one frame goes past the end: from 0, the 17th
            // step puts the mover at 1.0625, or 212.5 along a line of 200. The next frame then
            // starts again from 0.
            if (t > 1) t = 0;
            EXPECT_NEAR(line->_t, t, 1e-5f);
        }
        if (direction == Vec2{}) test::ExpectNear(mover->localPosition(), start);  // no wobble
    }
}

}  // namespace
}  // namespace cvx
