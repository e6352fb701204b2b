// The frame strip under a fling: 2,000 cells, the content kept moving by a
// fling that is renewed whenever it dies down, one frame per iteration
// (engine step and software drawing at 1920×1080). The peer is the UI
// toolkit's stock scroll view with the same 2,000 cells, flung with the
// same speed and drawn by the same renderer: what the strip would be built
// on otherwise. Also counted: heap allocations in a steady fling frame.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "common/RatioMain.h"
#include "editing/PhotoCell.h"
#include "editing/PhotosScrollPanel.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"

namespace {
// Atomic because operator new may be called from any thread; relaxed order is enough, since
// nothing but the total is read from it.
std::atomic<size_t> g_allocations{0};
}  // namespace

// Replaces the global allocator for the whole program. The default array and nothrow forms forward
// here, so they are counted too; direct malloc calls and over-aligned news are not. A request for
// 0 bytes asks for 1, because malloc(0) may return null and operator new must not.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both delete forms must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace cvx;

constexpr int kCells = 2000;
constexpr float kCellWidth = 240;
constexpr float kSpacing = 10;
constexpr float kFlingPerFrame = 80;  // units a frame, renewed when it dies down

// With both anchors and the pivot on the parent's lower left corner, the box's minimum serves
// directly as the position and its size as the size delta.
RectTransform* Box(RectTransform* parent, const char* name, Rect box) {
    auto* rt = parent->gameObject().CreateChild(name)->AddComponent<RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition(box.min());
    rt->setSizeDelta(box.size());
    return rt;
}

// The one scene both benchmarks share. The raw pointers refer to objects the engine's scene holds,
// and strip and peer stay null until their Build calls. The renderer is declared after the surface
// it draws on, so it is destroyed first.
struct World {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<RenderSurface> surface;
    std::unique_ptr<UiRenderer> renderer;
    RectTransform* canvas = nullptr;
    PhotosScrollPanel* strip = nullptr;
    ScrollRect* peer = nullptr;
    float direction = -1;

    World() {
        Screen::Set(1920, 1080, 96);
        Engine::Reset(clock);
        Engine& engine = Engine::Instance();
        GameObject* root = engine.activeScene().CreateGameObject("Canvas");
        canvas = root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        engine.activeScene().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        surface = RenderSurface::CreateOffscreen(1920, 1080);
        // Without an off-screen surface the renderer stays null too, and Frame then steps the
        // engine without drawing.
        if (surface) {
            renderer = std::make_unique<UiRenderer>(*surface);
            renderer->InstallTextMetrics();
        }
    }
    ~World() {
        if (renderer) UiRenderer::RemoveTextMetrics();
    }

    RectTransform* View(const char* name) {
        RectTransform* view = Box(canvas, name, {0, 100, 1920, 200});
        view->gameObject().AddComponent<Image>()->setColor({0, 0, 0, 0});
        auto* content = view->gameObject().CreateChild("Content")->AddComponent<RectTransform>();
        // Anchored along the left edge over the full height, so a height delta of 0 means as tall
        // as the view. The width is 2000 * (240 + 10) = 500,000 units, a gap after the last cell
        // included.
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0});
        content->setSizeDelta({kCells * (kCellWidth + kSpacing), 0});
        return content;
    }

    void BuildStrip() {
        RectTransform* content = View("Strip");
        std::vector<Ref<CustomScrollCell>> cells;
        for (int i = 0; i < kCells; ++i) {
            // Every cell starts at x 0; unlike in the peer, placing them is left to the panel,
            // which gets the spacing and then the list.
            RectTransform* rt = Box(content, "Cell", {0, 0, kCellWidth, 180});
            auto* image = rt->gameObject().AddComponent<Image>();
            auto* cell = rt->gameObject().AddComponent<PhotoCell>();
            cell->_image = image;
            cell->Configure(nullptr, kCellWidth);
            cells.emplace_back(cell);
        }
        Engine::Instance().BeginBuild();
        strip = content->parentRect()->gameObject().AddComponent<PhotosScrollPanel>();
        strip->_contentPanel = content;
        strip->_spacing = kSpacing;
        Engine::Instance().EndBuild(&strip->gameObject());
        strip->ReloadCompletely(cells);
    }

    void BuildPeer() {
        RectTransform* content = View("Peer");
        for (int i = 0; i < kCells; ++i) {
            // Cell 3, for example, starts at 3 * 250 = 750; the 10 units below and above center
            // its 180 in the view's 200.
            RectTransform* rt = Box(content, "Cell", {i * (kCellWidth + kSpacing), 10, kCellWidth, 180});
            rt->gameObject().AddComponent<Image>();
        }
        peer = content->parentRect()->gameObject().AddComponent<ScrollRect>();
        peer->setContent(content);
        peer->setViewport(content->parentRect());
        peer->setHorizontal(true);
        peer->setVertical(false);
        peer->setInertia(true);
    }

    void Frame() {
        // Simulated time moves by a sixtieth of a second however long the frame really takes, so a
        // slow machine sees the same motion.
        clock->Advance(1.0 / 60.0);
        Engine::Instance().Step();
        if (surface) {
            surface->Clear({0.96f, 0.93f, 0.88f, 1});
            renderer->Draw();
        }
    }
    // Renews the fling when it has died down; true when it did.
    bool KeepStripFlung() {
        if (std::abs(strip->flingVelocity()) > 1) return false;
        // Back and forth within the strip, never against its ends.
        if (strip->currentScrollPercentage() > 0.9f) direction = 1;
        // Between the outer tenths the direction is kept, so a fling that dies in the middle goes
        // on the same way. A negative fling raises the scroll percentage.
        if (strip->currentScrollPercentage() < 0.1f) direction = -1;
        strip->Fling(direction * kFlingPerFrame);
        return true;
    }
    bool KeepPeerFlung() {
        // The scroll view's velocity is per second: 60 here matches the strip's limit of 1 a
        // frame, and 80 a frame becomes 4,800.
        if (std::abs(peer->velocity().x) > 60) return false;
        if (peer->horizontalNormalizedPosition() > 0.9f) direction = 1;
        if (peer->horizontalNormalizedPosition() < 0.1f) direction = -1;
        peer->setVelocity({direction * kFlingPerFrame * 60, 0});
        return true;
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_StripFling(benchmark::State& state) {
    World& w = TheWorld();
    // Both views cover the same area of one canvas, so the other is switched off to keep its cells
    // out of the measured frame.
    w.strip->gameObject().SetActive(true);
    w.peer->gameObject().SetActive(false);
    for (auto _ : state) {
        w.KeepStripFlung();
        w.Frame();
    }
}

void BM_StockScrollViewFling(benchmark::State& state) {
    World& w = TheWorld();
    w.strip->gameObject().SetActive(false);
    w.peer->gameObject().SetActive(true);
    for (auto _ : state) {
        w.KeepPeerFlung();
        w.Frame();
    }
}

BENCHMARK(BM_StripFling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockScrollViewFling)->Unit(benchmark::kMillisecond);

// Heap allocations in the frames of a running fling (renewal frames left out).
double AllocationsPerSteadyFrame() {
    World& w = TheWorld();
    w.strip->gameObject().SetActive(true);
    w.peer->gameObject().SetActive(false);
    // Two simulated seconds of flinging first, so that one-time allocations of the opening frames
    // stay out of the count.
    for (int i = 0; i < 120; ++i) {
        w.KeepStripFlung();
        w.Frame();
    }
    size_t allocations = 0;
    int frames = 0;
    for (int i = 0; i < 600; ++i) {
        // A renewal frame is still run, to keep the motion going, but adds to neither the
        // allocations nor the divisor.
        if (w.KeepStripFlung()) {
            w.Frame();
            continue;
        }
        // The difference takes in allocations by every thread during the frame, drawing included.
        const size_t before = g_allocations.load();
        w.Frame();
        allocations += g_allocations.load() - before;
        ++frames;
    }
    return frames ? static_cast<double>(allocations) / frames : 0;
}

}  // namespace

int main(int argc, char** argv) {
    World& w = TheWorld();
    // Both views must exist before anything is measured, since each run switches one on and the
    // other off through these pointers.
    w.BuildStrip();
    w.BuildPeer();
    for (int i = 0; i < 3; ++i) w.Frame();
    const double allocations = AllocationsPerSteadyFrame();
    const int status = cvx::bench::RunWithRatios(argc, argv, {{"strip_fling_vs_stock_scroll_view", "BM_StripFling",
                                                               "BM_StockScrollViewFling"}},
                                                 {{"strip_fling_frame_ms", "BM_StripFling"},
                                                  {"stock_scroll_view_fling_frame_ms", "BM_StockScrollViewFling"}});
    std::printf("figure strip_fling_allocations_per_frame %.2f\n", allocations);
    // Comes after the last use of the strip and the peer; the static World itself, with surface
    // and renderer, lives until the program exits.
    cvx::Engine::Reset();
    return status;
}
