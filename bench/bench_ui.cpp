// The UI tree under load: a canvas with a scrolling list of 400 cells of
// five graphics each (2,000 rectangles). Ray casts through the tree (masks,
// groups, rotation) are compared with the bare minimum for the same answer,
// a hit test over the graphics' screen rectangles kept in a flat array; the
// draw walk, a full layout rebuild, an idle frame and a frame of the list
// scrolling are timed alongside. Last, the real start menu at 1280x720 on
// the software renderer: the time of an idle frame and the allocations it
// makes (goal: none). No peer does that work for a user; the figures stand
// alone.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/AppWorld.h"
#include "common/CountingMalloc.h"
#include "common/RatioMain.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTraversal.h"

namespace {

using namespace cvx;

RectTransform* Box(RectTransform* parent, Rect box) {
    auto* rt = parent->gameObject().CreateChild("box")->AddComponent<RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition(box.min());
    rt->setSizeDelta(box.size());
    return rt;
}

struct Scene {
    RectTransform* content = nullptr;
    std::vector<Rect> flat;  // the graphics' screen rectangles, back to front

    Scene() {
        Engine::Reset(std::make_shared<ManualClock>());
        Engine& engine = Engine::Instance();
        GameObject* root = engine.activeScene().CreateGameObject("Canvas");
        auto* canvas = root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        engine.activeScene().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        RectTransform* view = Box(canvas, {0, 0, 600, 1000});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask2D>();
        auto* scroll = view->gameObject().AddComponent<ScrollRect>();
        content = view->gameObject().CreateChild("content")->AddComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
        content->gameObject().AddComponent<VerticalLayoutGroup>()->setSpacing(4);
        content->gameObject().AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->setContent(content);
        for (int i = 0; i < 400; ++i) {
            RectTransform* cell = Box(content, {0, 0, 600, 60});
            cell->gameObject().AddComponent<Image>();
            cell->gameObject().AddComponent<HorizontalLayoutGroup>()->setChildForceExpandWidth(false);
            for (int k = 0; k < 3; ++k) Box(cell, {0, 0, 40, 40})->gameObject().AddComponent<Image>();
            Box(cell, {0, 0, 200, 40})->gameObject().AddComponent<Text>()->setText("cell");
        }
        for (int i = 0; i < 3; ++i) engine.Step();
        UiTraversal::ForEachGraphicInDrawOrder(
            [&](const UiGraphicVisit& v) { flat.push_back(UiTraversal::ScreenBounds(v.state.world, v.state.rect)); });
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

constexpr Vec2 kPoint{300, 500};

void BM_UiRaycastAll(benchmark::State& state) {
    std::vector<RaycastResult> hits;
    hits.reserve(16);
    for (auto _ : state) {
        Raycaster::RaycastAll(kPoint, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}

void BM_FlatRectHitTest(benchmark::State& state) {
    const std::vector<Rect>& flat = TheScene().flat;
    std::vector<size_t> hits;
    hits.reserve(16);
    for (auto _ : state) {
        hits.clear();
        for (size_t i = 0; i < flat.size(); ++i)
            if (flat[i].Contains(kPoint)) hits.push_back(i);
        std::reverse(hits.begin(), hits.end());
        benchmark::DoNotOptimize(hits.data());
    }
}

void BM_UiDrawWalk(benchmark::State& state) {
    GraphicDrawData data;
    for (auto _ : state) {
        UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) { v.graphic.PopulateDrawData(data, v.state.rect); });
        benchmark::DoNotOptimize(&data);
    }
}

void BM_UiLayoutRebuild(benchmark::State& state) {
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*TheScene().content);
}

void BM_UiIdleFrame(benchmark::State& state) {
    for (auto _ : state) Engine::Instance().Step();
}

// A whole frame as the window runs it, drawn by the software renderer at
// 1920x1080, while the list scrolls every frame: the content moves (the mask
// shows other cells of the 400, about 16 at a time), the pointer moves (ray
// cast, hover), the engine steps, the tree of 2,000 rectangles is walked and
// what the mask lets through is drawn.
void BM_UiFrameScrollingSoftwareDraw(benchmark::State& state) {
    auto surface = RenderSurface::CreateOffscreen(1920, 1080);
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    UiRenderer renderer(*surface);
    renderer.InstallTextMetrics();
    EventSystem* events = EventSystem::current();
    RectTransform* content = TheScene().content;
    const Vec2 start = content->anchoredPosition();
    float x = 10, scrolled = 0;
    for (auto _ : state) {
        x = x > 590 ? 10 : x + 7;
        scrolled = scrolled > 24000 ? 0 : scrolled + 37;  // content is 25,600 pixels, the view 1,000
        content->setAnchoredPosition({start.x, start.y + scrolled});
        events->InjectPointerMove({x, 500});
        Engine::Instance().Step();
        if (std::abs(content->anchoredPosition().y - (start.y + scrolled)) > 1) {
            state.SkipWithError("the list did not stay where it was scrolled to");
            break;
        }
        surface->Clear({0.96f, 0.93f, 0.88f, 1});
        renderer.Draw();
    }
    content->setAnchoredPosition(start);
    UiRenderer::RemoveTextMetrics();
}

// The start menu settled (loaded, its intro over), drawn as screenshots,
// scripted runs and windows without an accelerated renderer draw it; its
// decorative motion goes on. Each iteration is one frame.
double g_startMenuAllocationsPerFrame = -1;

void BM_StartMenuIdleFrame(benchmark::State& state) {
    auto surface = RenderSurface::CreateOffscreen(1280, 720);
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    auto clock = std::make_shared<ManualClock>();
    Engine::Reset(clock);
    RenderSurface::SetCurrent(surface.get());
    StartAppWorld();
    auto frame = [&] {
        clock->Advance(1.0 / 60.0);
        Engine::Instance().Step();
    };
    for (int i = 0; i < 240; ++i) frame();
    size_t frames = 0;
    bench::g_mallocs = 0;
    bench::g_countMallocs = true;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    bench::g_countMallocs = false;
    g_startMenuAllocationsPerFrame = frames ? static_cast<double>(bench::g_mallocs.load()) / static_cast<double>(frames) : -1;
    state.counters["allocations"] = g_startMenuAllocationsPerFrame;
    StopAppWorld();
    Engine::Reset();
    RenderSurface::SetCurrent(nullptr);
}

BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatRectHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiDrawWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiLayoutRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameScrollingSoftwareDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartMenuIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TheScene();  // built before any timing
    const int status =
        cvx::bench::RunWithRatios(argc, argv,
                                  {{"ui_raycast_vs_flat_rects", "BM_UiRaycastAll", "BM_FlatRectHitTest",
                                    "a hit test over the 2,000 screen rectangles in a flat array: the bare "
                                    "minimum for the same answer, not a toolkit"}},
                                  {{"ui_frame_scrolling_list_software_ms", "BM_UiFrameScrollingSoftwareDraw",
                                    "no peer: a budget (a frame at 60 fps has 16.7 ms)"},
                                   {"start_menu_idle_frame_ms", "BM_StartMenuIdleFrame",
                                    "no peer: the real start menu idle at 1280x720, software renderer"}});
    if (g_startMenuAllocationsPerFrame >= 0)
        std::printf("figure start_menu_idle_allocations %.3f\n", g_startMenuAllocationsPerFrame);
    cvx::Engine::Reset();  // tear the scene down while the object registry still exists
    return status;
}
