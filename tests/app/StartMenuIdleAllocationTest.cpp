// The real start menu, drawn by the software renderer at 1280x720 as
// screenshots, scripted runs and windows without an accelerated renderer
// draw it: once it has settled, a frame allocates nothing, sprites, text
// and its decorative motion included.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppWorld.h"
#include "common/AllocationCounter.h"
#include "common/TempDataDir.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/render/RenderSurface.h"

namespace cvx {
namespace {

TEST(StartMenuIdle, AFrameOfTheStartMenuAllocatesNothing) {
    test::TempDataDir data;
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
    Localization::ResetInstance();
    auto surface = RenderSurface::CreateOffscreen(1280, 720);
    ASSERT_TRUE(surface);
    auto clock = std::make_shared<ManualClock>();
    Engine::Reset(clock);
    RenderSurface::SetCurrent(surface.get());
    StartAppWorld();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60.0);
            Engine::Instance().Step();
        }
    };
    frames(240);  // loaded, the intro over, every sprite and text cached
    ASSERT_EQ(Engine::Instance().activeScene().name(), "StartMenuScene");
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        frames(120);  // two sweeps of the caches included
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    StopAppWorld();
    Engine::Reset();
    RenderSurface::SetCurrent(nullptr);
    Localization::ResetInstance();
    ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
}

}  // namespace
}  // namespace cvx
