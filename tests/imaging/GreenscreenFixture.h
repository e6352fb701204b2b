#pragma once
// A private data directory, a catalogue of three built-in backgrounds of
// solid colours ("blue", "red", "white", in that order) with working key
// materials, and projects whose frames are small studio pictures.
#include <filesystem>
#include <memory>
#include <string>

#include "../platform/ui/UiFixture.h"
#include "SolidBackgrounds.h"
#include "common/TempDataDir.h"
#include "common/TempDir.h"
#include "imaging/KeyingMaterialFactory.h"
#include "model/FrameOperations.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "model/Project.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/os/Paths.h"

namespace cvx::test {

class GreenscreenTest : public UiTest {
protected:
    GreenscreenTest() {
        Paths::SetAssetsDirOverride(assets.path());
        std::filesystem::create_directories(assets.path() / "bg");
        engine().BeginBuild();
        GameObject* go = engine().activeScene().CreateGameObject("GreenscreenBackgroundProvider");
        provider = go->AddComponent<GreenscreenBackgroundProvider>();
        AddSolidBackgrounds(*provider, assets.path());
        provider->_compositionMaterial = std::make_shared<Material>(CreateFrameCompositionMaterial());
        provider->_alphaDetectionMaterial = std::make_shared<Material>(CreateAlphaDetectionMaterial());
        provider->_alphaPostprocessMaterial = std::make_shared<Material>(CreateAlphaPostprocessMaterial());
        engine().EndBuild(go);
    }

    // `frames` studio pictures (a clay figure on green) of 64×36.
    std::shared_ptr<Project> MakeProject(int frames) {
        auto p = std::make_shared<Project>();
        for (int i = 0; i < frames; ++i) {
            Picture studio = CreatePicture(64, 36, PixelFormat::RGB24, false);
            SyntheticStudio::Render(i, *studio);
            EXPECT_TRUE(p->InsertNewFrame(CameraFrame{studio, {}, {}}, -1));
        }
        return p;
    }

    TempDataDir data;
    TempDir assets;
    GreenscreenBackgroundProvider* provider = nullptr;
};

}  // namespace cvx::test
