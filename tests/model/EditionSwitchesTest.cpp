/*
 * Checks the two components that adapt the scene to the edition, one by switching objects on or
 * off and one by choosing an image's sprite. The tests force an edition through
 * ClayvoxenRuntimeConfig, set up the component, let the engine wake or run it, and then look at
 * the result. The forced edition is global state, so the fixture clears it when a test ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/BuildTypeObjectSwitcher.h"
#include "model/BuildTypeSpriteSwitcher.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/EngineFixture.h"
#include "platform/os/Log.h"
#include "platform/ui/Image.h"

namespace cvx {
namespace {

class EditionSwitches : public test::EngineTest {
protected:
    // Runs even after a failed assertion, so a forced edition cannot leak into the next test.
    ~EditionSwitches() override { ClayvoxenRuntimeConfig::SetForTests(std::nullopt); }
    GameObject* Object(const char* name) { return engine().activeScene().CreateGameObject(name); }
};

TEST_F(EditionSwitches, ObjectsShowOnlyInTheListedEditions) {
    using T = EBuildType;
    struct Case {
        T edition;
        std::vector<T> supported;
        bool shown;
    };
    // An object is shown exactly when the current edition is in the list, so an empty list hides
    // it.
    const Case cases[] = {
        {T::Normal, {T::Normal, T::Education}, true},
        {T::Education, {T::Normal, T::Education}, true},
        {T::Normal, {T::Normal}, true},
        {T::Education, {T::Normal}, false},
        {T::Normal, {T::Education}, false},
        {T::Education, {T::Education}, true},
        {T::Education, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "edition " << static_cast<int>(c.edition) << ", "
                                          << c.supported.size() << " supported");
        ClayvoxenRuntimeConfig::SetForTests(c.edition);
        GameObject* shownBefore = Object("shown");
        // One object starts active and one inactive, so both directions are tested: a shown case
        // must switch the second on, a hidden case must switch the first off.
        GameObject* hiddenBefore = Object("hidden");
        hiddenBefore->SetActive(false);
        GameObject* gone = Object("gone");
        auto* switcher = Object("switcher")->AddComponent<BuildTypeObjectSwitcher>();
        // The fields are filled after AddComponent, so this relies on the switcher not reading
        // them before the Frame() below.
        switcher->supportedTypes = c.supported;
        switcher->objects = {shownBefore, hiddenBefore, gone};
        engine().DestroyImmediate(gone);  // a listed object destroyed meanwhile is passed over
        Frame();
        EXPECT_EQ(shownBefore->activeSelf(), c.shown);
        EXPECT_EQ(hiddenBefore->activeSelf(), c.shown);
    }
}

TEST_F(EditionSwitches, ADefaultSwitcherListsBothEditions) {
    BuildTypeObjectSwitcher fresh;
    EXPECT_EQ(fresh.supportedTypes, (std::vector<EBuildType>{EBuildType::Normal, EBuildType::Education}));
}

TEST_F(EditionSwitches, ImageShowsTheEditionsPicture) {
    // Two separate sprites, so comparing handles tells which one was assigned.
    const Sprite normal = Sprite::Make();
    const Sprite edu = Sprite::Make();
    for (EBuildType edition : {EBuildType::Normal, EBuildType::Education}) {
        ClayvoxenRuntimeConfig::SetForTests(edition);
        GameObject* go = Object("logo");
        // BeginBuild holds back waking until EndBuild, so the switcher finds both sprites and the
        // image in place. No Frame() follows: the picture must be right as soon as EndBuild
        // returns.
        engine().BeginBuild();
        Image* image = go->AddComponent<Image>();
        auto* switcher = go->AddComponent<BuildTypeSpriteSwitcher>();
        switcher->_normalSprite = normal;
        switcher->_eduSprite = edu;
        engine().EndBuild(go);
        EXPECT_EQ(image->sprite(), edition == EBuildType::Education ? edu : normal);
    }
}

TEST_F(EditionSwitches, SpriteSwitcherWithoutAnImageOnlyWarns) {
    LogCapture log;
    Object("bare")->AddComponent<BuildTypeSpriteSwitcher>();
    Frame();
    EXPECT_TRUE(log.Contains("has no image to switch"));
}

}  // namespace
}  // namespace cvx
