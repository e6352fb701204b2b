// The live preview with an onion skin: a 1280×720 camera picture that
// changes every frame, drawn by the software renderer with the skin over
// it. Depth 1 is the previous frame's own picture at 25 %; depth 5 is the
// merged picture of five thumbnails. The peer of the deep skin is the
// classic one: same screen, same renderer, same thread. The merge itself
// is paid once per strip change and is timed on its own.
#include <memory>
#include <tuple>
#include <vector>

#include "common/RatioMain.h"
#include "imaging/OnionSkin.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace cvx;

Picture Filled(int w, int h, PixelFormat format, int seed) {
    Picture p = CreatePicture(w, h, format, false);
    uint8_t* px = p->pixels();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(BytesPerPixel(format));
    for (size_t i = 0; i < n; ++i) px[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed) * 31) & 0xFF);
    return p;
}

std::vector<Picture> Thumbnails() {
    std::vector<Picture> thumbs;
    for (int i = 0; i < 5; ++i) thumbs.push_back(Filled(320, 180, PixelFormat::RGB24, i));
    return thumbs;
}

Picture MergedSkin(const std::vector<Picture>& thumbs) {
    std::vector<OnionSkin::Source> sources;
    for (int k = 5; k >= 1; --k) sources.push_back({thumbs[static_cast<size_t>(5 - k)].get(), OnionSkin::EarlierOpacity(k)});
    Picture merged;
    OnionSkin::Merge(sources, 320, 180, merged);
    return merged;
}

void DrawPreview(benchmark::State& state, const Picture& skin, float skinAlpha) {
    Engine::Reset(std::make_shared<ManualClock>());
    auto surface = RenderSurface::CreateOffscreen(1280, 720);
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    Engine& engine = Engine::Instance();
    GameObject* root = engine.activeScene().CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Picture camera = Filled(1280, 720, PixelFormat::RGB24, 9);
    for (auto [name, picture, alpha] : {std::tuple{"Camera", camera, 1.0f}, std::tuple{"Ghost", skin, skinAlpha}}) {
        auto* rt = root->CreateChild(name)->AddComponent<RectTransform>();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
        auto* image = rt->gameObject().AddComponent<RawImage>();
        image->setTexture(picture);
        image->setColor({1, 1, 1, alpha});
    }
    UiRenderer renderer(*surface);
    for (int i = 0; i < 3; ++i) engine.Step();
    uint8_t tick = 0;
    for (auto _ : state) {
        camera->pixels()[0] = ++tick;  // a new camera picture, uploaded again
        engine.Step();
        surface->Clear({0, 0, 0, 1});
        renderer.Draw();
    }
    Engine::Reset();
}

void BM_PreviewOnionDepth1(benchmark::State& state) {
    DrawPreview(state, Filled(960, 720, PixelFormat::RGB24, 3), 0.25f);
}

void BM_PreviewOnionDepth5(benchmark::State& state) {
    const auto thumbs = Thumbnails();
    DrawPreview(state, MergedSkin(thumbs), 1.0f);
}

void BM_OnionSkinMergeDepth5(benchmark::State& state) {
    const auto thumbs = Thumbnails();
    for (auto _ : state) benchmark::DoNotOptimize(MergedSkin(thumbs).get());
}

BENCHMARK(BM_PreviewOnionDepth1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOnionDepth5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnionSkinMergeDepth5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return cvx::bench::RunWithRatios(argc, argv,
                                     {{"onion_depth5_vs_depth1", "BM_PreviewOnionDepth5", "BM_PreviewOnionDepth1"}},
                                     {{"onion_skin_merge_depth5_ms", "BM_OnionSkinMergeDepth5"}});
}
