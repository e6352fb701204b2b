// Which keying materials the frame operations run: the background
// catalogue's private copies of its configured templates, else the app's own.
#include <gtest/gtest.h>

#include "../platform/engine/EngineFixture.h"
#include "common/Pictures.h"
#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterialFactory.h"
#include "imaging/KeyingMaterials.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

class KeyingMaterialsSource : public test::EngineTest {
protected:
    // The materials behind KeyingMaterials are shared static state, so they are dropped before a
    // test as well as after it. Otherwise a test could run on materials that an earlier one left
    // behind.
    KeyingMaterialsSource() { KeyingMaterials::Reset(); }
    ~KeyingMaterialsSource() override {
        Engine::Reset();
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
};

TEST_F(KeyingMaterialsSource, TheCatalogueRunsPrivateCopiesOfItsConfiguredTemplates) {
    auto composition = std::make_shared<Material>(CreateFrameCompositionMaterial());
    auto detection = std::make_shared<Material>(CreateAlphaDetectionMaterial());
    auto postprocess = std::make_shared<Material>(CreateAlphaPostprocessMaterial());
    // The templates are assigned between BeginBuild and EndBuild, so the component already holds
    // them when its build is finished.
    engine().BeginBuild();
    GameObject* go = engine().activeScene().CreateGameObject("GreenscreenBackgroundProvider");
    auto* provider = go->AddComponent<GreenscreenBackgroundProvider>();
    provider->_compositionMaterial = composition;
    provider->_alphaDetectionMaterial = detection;
    provider->_alphaPostprocessMaterial = postprocess;
    engine().EndBuild(go);

    ASSERT_TRUE(provider->GetFrameCompositionMaterial());
    ASSERT_TRUE(provider->GetAlphaDetectionMaterial());
    ASSERT_TRUE(provider->GetAlphaPostprocessMaterial());
    EXPECT_NE(provider->GetAlphaDetectionMaterial(), detection);  // a copy, not the template
    // Addresses are compared, not contents: the frame operations must be handed the provider's
    // very object, as an equal second copy would miss changes made to the first.
    EXPECT_EQ(&KeyingMaterials::FrameComposition(), provider->GetFrameCompositionMaterial().get());
    EXPECT_EQ(&KeyingMaterials::AlphaDetection(), provider->GetAlphaDetectionMaterial().get());
    EXPECT_EQ(&KeyingMaterials::AlphaPostprocess(), provider->GetAlphaPostprocessMaterial().get());

    // A key run changes the copy; the template keeps its defaults.
    AlphaDetectionSettings settings;
    // Differs from the default key colour (0.389, 0.784, 0.294), so the two colour checks below
    // can tell the copy that was written to from the untouched template.
    settings.greenscreenColor = {0.1f, 0.9f, 0.2f, 1};
    RenderTexture mask;
    FrameOperations::DetectAlpha(test::GradientPicture(32, 32, 1, false), mask, settings);
    EXPECT_EQ(provider->GetAlphaDetectionMaterial()->GetColor(FrameOperations::GreenscreenColor), settings.greenscreenColor);
    EXPECT_EQ(detection->GetColor(FrameOperations::GreenscreenColor), AlphaDetectionSettings{}.greenscreenColor);
    // DetectAlpha filled the empty handle with a texture, which the test gives back to the pool
    // before the fixture clears it.
    RenderTexturePool::ReleaseTemporary(mask);
}

TEST_F(KeyingMaterialsSource, ACatalogueWithoutTemplatesLeavesTheAppsOwn) {
    GreenscreenBackgroundProvider& provider = GreenscreenBackgroundProvider::instance();  // made on demand
    EXPECT_FALSE(provider.GetFrameCompositionMaterial());
    // With no templates set, a material made by the app is used. The second call must return the
    // same address, so it is made once and then kept.
    Material& composition = KeyingMaterials::FrameComposition();
    EXPECT_EQ(composition.name(), "FrameComposition");
    EXPECT_EQ(&KeyingMaterials::FrameComposition(), &composition);
}

}  // namespace
}  // namespace cvx
