/*
 * Tests the singleton base class on a running engine, then a handful of small helpers without one.
 * TestService records how often its Awake ran, which lets the tests tell the surviving instance
 * from a duplicate. A duplicate is still fully usable until the frame ends, so the tests look at
 * it both before and after Frame().
 */
#include <gtest/gtest.h>

#include <map>

#include "../platform/engine/EngineFixture.h"
#include "foundation/AnimationCurveHolder.h"
#include "foundation/Extensions.h"
#include "foundation/RuntimeBuildVersion.h"
#include "foundation/Singleton.h"

namespace cvx {

class TestService : public Singleton<TestService> {
public:
    int configured = 0;
    int awakeRuns = 0;

protected:
    // The base step must be called, as it registers the instance or marks a duplicate for removal.
    void Awake() override {
        Singleton<TestService>::Awake();
        ++awakeRuns;  // the derived step runs for a duplicate too
    }
};

namespace {

class Singletons : public test::EngineTest {};

TEST_F(Singletons, OnDemandMakesAPersistentObjectNamedAfterTheType) {
    TestService& s = TestService::instance();
    EXPECT_EQ(&TestService::instance(), &s);
    EXPECT_EQ(s.gameObject().name(), "TestService");
    // An instance made on demand lives in the persistent scene, not in the active one.
    EXPECT_EQ(s.gameObject().scene(), &engine().persistentScene());
}

TEST_F(Singletons, ASecondOneInALoadedSceneRemovesItselfAtTheEndOfTheFrame) {
    GameObject* first = engine().activeScene().CreateGameObject("Dialog");
    auto* original = first->AddComponent<TestService>();
    // A mark on the first instance: reading 7 back at the end proves that the duplicate did not
    // replace it.
    original->configured = 7;
    GameObject* second = engine().activeScene().CreateGameObject("Again");
    auto* duplicate = second->AddComponent<TestService>();
    // The Ref turns false once the component is destroyed, whereas the raw pointer would dangle
    // after Frame().
    Ref<TestService> dupRef(duplicate);
    EXPECT_EQ(duplicate->awakeRuns, 1);
    EXPECT_EQ(&TestService::instance(), original);
    Frame();
    EXPECT_FALSE(dupRef);
    EXPECT_TRUE(Ref<GameObject>(second));  // its object stays
    EXPECT_EQ(TestService::instance().configured, 7);
}

TEST(SharedHelpers, SmallExtensions) {
    std::map<std::string, int> m{{"a", 1}};
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(m, std::string("b"), 42), 42);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(m, std::string("a"), 42), 1);
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::string("x")));
    EXPECT_EQ(ColorExtensions::ColorWithAlpha({1, 0.5f, 0, 1}, 0.25f), (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_FLOAT_EQ(TextureExtensions::GetAspectRatio(CreatePicture(16, 9, PixelFormat::RGB24, false)), 16.0f / 9.0f);
    // An empty picture gives 0 instead of a division by zero height.
    EXPECT_EQ(TextureExtensions::GetAspectRatio(Picture{}), 0.0f);
    const std::string v = RuntimeBuildVersion::GetVersion();
    EXPECT_EQ(v.back(), ')');
    EXPECT_NE(v.find(" ("), std::string::npos);
    AnimationCurveHolder ease(AnimationCurve::EaseInOut(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    // Past the last key the curve holds its end value of 1; a holder without a curve gives 0.
    EXPECT_FLOAT_EQ(ease.Evaluate(2.0f), 1.0f);
    EXPECT_EQ(AnimationCurveHolder().Evaluate(0.3f), 0.0f);
}

}  // namespace
}  // namespace cvx
