// Counts heap allocations through the address sanitizer's allocation hooks
// (the test build always runs under it): every malloc and operator new in
// the process passes through them, so the count covers the whole frame, not
// only the UI's own code. Without the sanitizer the tests are skipped.
#include <atomic>
#include <cstddef>

#include "UiFixture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTraversal.h"

#if defined(__SANITIZE_ADDRESS__)
#define CVX_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CVX_COUNTS_ALLOCATIONS 1
#endif
#endif

#ifdef CVX_COUNTS_ALLOCATIONS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace cvx {
namespace {

std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};

#ifdef CVX_COUNTS_ALLOCATIONS
void OnMalloc(const volatile void*, size_t) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}
#endif

// The allocations made while `work` runs.
template <class F>
size_t CountAllocations(F&& work) {
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations.load();
}

class IdleFrameAllocation : public test::UiTest {
protected:
    void SetUp() override {
#ifdef CVX_COUNTS_ALLOCATIONS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        if (!installed) GTEST_SKIP() << "the sanitizer's allocation hooks are taken";
#else
        GTEST_SKIP() << "allocations are counted only under the address sanitizer";
#endif
        BuildScene();
    }

    // A scaled canvas with a scrolling list of 400 cells, each an image with
    // three icons and a label: 2,000 rectangles under layout groups.
    void BuildScene() {
        RectTransform* canvas = MakeCanvas();
        canvas->gameObject().AddComponent<CanvasScaler>();
        events = MakeEventSystem();
        Image* view = MakeImage(canvas, "view", {0, 0, 600, 1000});
        view->gameObject().AddComponent<RectMask2D>();
        auto* scroll = view->gameObject().AddComponent<ScrollRect>();
        RectTransform* content = view->rectTransform()->gameObject().CreateChild("content")->AddComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
        content->gameObject().AddComponent<VerticalLayoutGroup>()->setSpacing(4);
        content->gameObject().AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->setContent(content);
        for (int i = 0; i < 400; ++i) {
            Image* cell = MakeImage(content, "cell", {0, 0, 600, 60});
            auto* row = cell->gameObject().AddComponent<HorizontalLayoutGroup>();
            row->setChildForceExpandWidth(false);
            for (int k = 0; k < 3; ++k) MakeImage(cell->rectTransform(), "icon", {0, 0, 40, 40});
            MakeBox(cell->rectTransform(), "label", {0, 0, 200, 40})->gameObject().AddComponent<Text>()->setText("cell");
        }
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(LayoutRebuilder::pendingCount(), 0u);
    }

    EventSystem* events = nullptr;
};

TEST_F(IdleFrameAllocation, TheCounterSeesAllocations) {
    std::vector<int> grown;
    EXPECT_GE(CountAllocations([&] { grown.resize(1000); }), 1u);
}

TEST_F(IdleFrameAllocation, AnIdleFrameAllocatesNothing) {
    EXPECT_EQ(CountAllocations([&] {
                  for (int i = 0; i < 10; ++i) Frame();
              }),
              0u);
}

TEST_F(IdleFrameAllocation, WalkingTheTreeForDrawingAllocatesNothing) {
    size_t graphics = 0;
    GraphicDrawData data;
    auto walk = [&] {
        graphics = 0;
        UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) {
            v.graphic.PopulateDrawData(data, v.state.rect);
            ++graphics;
        });
    };
    walk();  // the first walk puts the canvases in order
    EXPECT_EQ(CountAllocations(walk), 0u);
    EXPECT_EQ(graphics, 1u + 400u * 5u);
}

TEST_F(IdleFrameAllocation, DrawingAnIdleFrameWithTheSoftwareRendererAllocatesNothing) {
    auto surface = RenderSurface::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(surface);
    UiRenderer renderer(*surface);
    renderer.InstallTextMetrics();
    auto frame = [&] {
        Frame();
        surface->Clear({1, 1, 1, 1});
        renderer.Draw();
    };
    for (int i = 0; i < 3; ++i) frame();  // labels rendered, buffers grown
    EXPECT_EQ(CountAllocations([&] {
                  for (int i = 0; i < 5; ++i) frame();
              }),
              0u);
    UiRenderer::RemoveTextMetrics();
}

TEST_F(IdleFrameAllocation, APointerMovingOverTheSceneAllocatesNothingOnceWarm) {
    auto sweep = [&] {
        for (int x = 10; x < 600; x += 37) {
            events->InjectPointerMove({static_cast<float>(x), 500});
            Frame();
        }
    };
    sweep();  // the hover list and the ray-cast list reach their size
    EXPECT_EQ(CountAllocations(sweep), 0u);
}

}  // namespace
}  // namespace cvx
