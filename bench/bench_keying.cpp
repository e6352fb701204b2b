// Keying a 1920x1080 photo of the realistic green studio scene (detection,
// clean-up, composite over a background) against FFmpeg's colorkey and
// overlay filters on the same picture, both on one core; the same on the
// worker pool; whole captures at 1080p and 4K (crop, key, composite,
// read-back, JPEG files of colour and composite, thumbnail) on one core;
// and the key's quality on the realistic scene set (true alpha, hair,
// shadows) against FFmpeg's chromakey and colorkey with despill, each with
// the settings that scored best on the set (tuned once with --tune-ffmpeg,
// written below). --breakdown tells where our mask parts from the truth.
#include <cstdint>  // before FFmpeg's headers, which need its constant macros

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/RatioMain.h"
#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterialFactory.h"
#include "imaging/KeyingMaterials.h"
#include "platform/camera/KeyScore.h"
#include "platform/camera/KeyScenes.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"
#include "platform/os/Paths.h"

namespace {

using namespace cvx;

// The size of the shared pictures and also the size FfmpegGraph declares for its inputs; frames of
// another size would not match that graph.
constexpr int WIDTH = 1920, HEIGHT = 1080;

Picture Studio(int w, int h) { return KeyScenes::Render("green studio", w, h).color; }

// Default detection settings with the scene's own key colour. The small 320x180 render is made
// just to read that colour, which relies on it being the same at any size.
AlphaDetectionSettings StudioSettings() {
    AlphaDetectionSettings s;
    s.greenscreenColor = KeyScenes::Render("green studio", 320, 180).keyColor;
    return s;
}

// A photo-like background: gradients and a soft blob.
Picture Background(int w, int h) {
    Picture p = CreatePicture(w, h, PixelFormat::RGB24, false);
    uint8_t* px = p->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, px += 3) {
            const int dx = x - w / 3, dy = y - h / 2;
            // A disc a third of the way across with a radius of a quarter of the height: at
            // 1920x1080, centre (640, 540) and radius 270.
            const int blob = dx * dx + dy * dy < (h / 4) * (h / 4) ? 50 : 0;
            // At 1920x1080 the channels stay between 50 and 179 even inside the disc, so the casts
            // need no clamp.
            px[0] = static_cast<uint8_t>(60 + x * 120 / w + blob);
            px[1] = static_cast<uint8_t>(50 + y * 100 / h);
            px[2] = static_cast<uint8_t>(150 - blob);
        }
    return p;
}

// The camera picture and background that our keying and FFmpeg's both work on, so the two are
// timed on identical pixels.
struct Data {
    Picture camera = Studio(WIDTH, HEIGHT);
    Picture background = Background(WIDTH, HEIGHT);
};
// Called before the timing loops, so rendering the scene is not counted.
Data& TheData() {
    static Data data;
    return data;
}

// ---- ours ----

void KeyAndComposite(benchmark::State& state, size_t threads) {
    // A limit of 1 gives the single-core figure and 0 lifts the limit. The setting is global, so
    // it goes back to 0 at the end; otherwise later benchmarks meant for the pool would stay on
    // one core.
    Graphics::SetPassThreadLimit(threads);
    const Data& d = TheData();
    const AlphaDetectionSettings settings = StudioSettings();
    // Starts empty and is filled by DetectAlpha. Passing the same handle each time carries the
    // mask over to the next pass, and it is released once after the loop.
    RenderTexture mask;
    RenderTexture target = RenderTexturePool::GetTemporary(WIDTH, HEIGHT, RenderTextureFormat::ARGB32);
    Material& composition = KeyingMaterials::FrameComposition();
    for (auto _ : state) {
        FrameOperations::DetectAlpha(d.camera, mask, settings);
        // Has to follow DetectAlpha, because the blit below reads the mask bound here. The ratio
        // is that of the 1920x1080 target.
        FrameOperations::UpdateCompositionMaterialTextures(composition, mask, d.background, 16.0f / 9.0f);
        // The whole camera picture is used, as it already has the target's shape; the preview
        // benchmark below computes a crop instead.
        FrameOperations::UpdateCompositionMaterialCameraTextureSetup(composition, false, 0, {0, 0, 1, 1});
        Graphics::Blit(d.camera, target, composition);
        benchmark::DoNotOptimize(target->picture().pixels());
    }
    RenderTexturePool::ReleaseTemporary(mask);
    RenderTexturePool::ReleaseTemporary(target);
    Graphics::SetPassThreadLimit(0);
}
void BM_KeyCompositeOurs1(benchmark::State& state) { KeyAndComposite(state, 1); }
void BM_KeyCompositeOursPool(benchmark::State& state) { KeyAndComposite(state, 0); }

// One live-preview frame as the device camera draws it, on the worker pool:
// a 1280x720 webcam picture keyed, cropped to 4:3 (960x720) over the
// background by the preview material, and read back for the screen.
void BM_PreviewFrame720p(benchmark::State& state) {
    Picture camera = Studio(1280, 720);
    Picture background = Background(1920, 1080);
    const AlphaDetectionSettings settings = StudioSettings();
    Material preview = CreateCameraPreviewMaterial();
    const Int2 crop = FrameOperations::ComputeOutputResolution({1280, 720}, 4.0f / 3.0f);
    RenderTexture mask;
    RenderTexture target = RenderTexturePool::GetTemporary(crop.x, crop.y, RenderTextureFormat::ARGB32);
    Picture shown = CreatePicture(crop.x, crop.y, PixelFormat::RGBA32, false);
    // Set once, as the crop is the same for every frame; the mask and background are bound again
    // for each frame in the loop.
    FrameOperations::UpdateCompositionMaterialCameraTextureSetup(
        preview, false, 0, FrameOperations::GetTextureStretchVectorForShader(crop, {1280, 720}));
    // Sets no thread limit of its own and so relies on the other benchmarks having put it back to
    // 0.
    for (auto _ : state) {
        FrameOperations::DetectAlpha(camera, mask, settings);
        FrameOperations::UpdateCompositionMaterialTextures(preview, mask, background, crop.ratio());
        Graphics::Blit(camera, target, preview);
        // ReadPixels reads from the active render target, so the target is made active for the
        // read and the previous one restored, leaving later drawing where it was.
        const RenderTexture previous = Graphics::activeRenderTarget();
        Graphics::SetActiveRenderTarget(target);
        Graphics::ReadPixels(*shown, 0, 0, crop.x, crop.y, 0, 0);
        Graphics::SetActiveRenderTarget(previous);
        benchmark::DoNotOptimize(shown->pixels());
    }
    RenderTexturePool::ReleaseTemporary(mask);
    RenderTexturePool::ReleaseTemporary(target);
}

// Writes a colour with components from 0 to 1 in the 0xRRGGBB form FFmpeg's filters accept,
// rounding to the nearest step: 0.5 becomes 127.5, then 128, printed as 80. A component above 1
// would spill into a third digit.
std::string Hex(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

// FFmpeg's keys, tuned once on the scene set (bench_keying --tune-ffmpeg):
// the best mean of IoU, hair kept and shadow keyed for each filter.
struct FfmpegKey {
    const char* filter;  // "chromakey" or "colorkey"
    // similarity is how far from the key colour a pixel still counts as key, and blend how gradual
    // the change to opaque is. chromakey measures the distance in chroma and colorkey in RGB, so
    // settings for one do not carry over to the other.
    double similarity, blend;
};
constexpr FfmpegKey FFMPEG_CHROMAKEY{"chromakey", 0.018, 0.20};
constexpr FfmpegKey FFMPEG_COLORKEY{"colorkey", 0.19, 0.10};

// ---- FFmpeg: colorkey on the camera picture, overlaid on the background ----

AVFrame* RgbaFrame(const PictureData& rgb) {
    // Copies an RGB picture into a new RGBA frame, which the caller has to free with
    // av_frame_free.
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_RGBA;
    f->width = rgb.width();
    f->height = rgb.height();
    // Format, width and height must be set first, as the size of the buffer is worked out from
    // them.
    av_frame_get_buffer(f, 32);
    for (int y = 0; y < f->height; ++y) {
        // Rows in the frame may be padded for alignment, so each one starts at a multiple of
        // linesize and not of 4 * width; the source rows are packed.
        uint8_t* o = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
        const uint8_t* s = rgb.pixels() + static_cast<size_t>(y) * static_cast<size_t>(rgb.width()) * 3;
        for (int x = 0; x < f->width; ++x) {
            o[4 * x] = s[3 * x];
            o[4 * x + 1] = s[3 * x + 1];
            o[4 * x + 2] = s[3 * x + 2];
            // Fully opaque, so whatever transparency comes out was put there by the key.
            o[4 * x + 3] = 255;
        }
    }
    return f;
}

// A ready filter graph that keys the first input and lays it over the second, built once and then
// fed a pair of frames per pass. Both inputs are declared as WIDTH x HEIGHT RGBA, so the frames
// must match. The graph owns the source and sink contexts: the destructor frees them with it, and
// those pointers are not to be used or freed on their own.
struct FfmpegGraph {
    AVFilterGraph* graph = nullptr;
    AVFilterContext *fgSource = nullptr, *bgSource = nullptr, *sink = nullptr;

    explicit FfmpegGraph(int threads) {
        graph = avfilter_graph_alloc();
        // Has to be set before filters are added, since they take their threading from the graph.
        graph->nb_threads = threads;
        const std::string args = "video_size=" + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
                                 ":pix_fmt=" + std::to_string(AV_PIX_FMT_RGBA) + ":time_base=1/30:pixel_aspect=1/1";
        avfilter_graph_create_filter(&fgSource, avfilter_get_by_name("buffer"), "fg", args.c_str(), nullptr, graph);
        avfilter_graph_create_filter(&bgSource, avfilter_get_by_name("buffer"), "bg", args.c_str(), nullptr, graph);
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
        // Named from the graph's side: outputs are the sources whose frames flow into the labels
        // [fg] and [bg], and inputs is the sink that takes [out]. The names must match the labels
        // in the description. They are made with av_strdup because freeing the lists frees the
        // names as well.
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* second = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        outputs->name = av_strdup("fg");
        outputs->filter_ctx = fgSource;
        outputs->next = second;
        second->name = av_strdup("bg");
        second->filter_ctx = bgSource;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        // FFmpeg's colorkey at its tuned settings, with the scene's key colour.
        const std::string description = "[fg]colorkey=color=" + Hex(StudioSettings().greenscreenColor) +
                                        ":similarity=" + std::to_string(FFMPEG_COLORKEY.similarity) +
                                        ":blend=" + std::to_string(FFMPEG_COLORKEY.blend) +
                                        "[keyed];[bg][keyed]overlay=format=rgb:eof_action=pass[out]";
        // Parsing links the description to the three ends, and configuring then checks the links
        // and settles the formats. Parsing also changes the two list pointers to whatever stayed
        // unlinked, which is what gets freed next.
        if (avfilter_graph_parse_ptr(graph, description.c_str(), &inputs, &outputs, nullptr) < 0 ||
            avfilter_graph_config(graph, nullptr) < 0)
            std::fprintf(stderr, "FFmpeg graph failed\n");
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
    }
    ~FfmpegGraph() { avfilter_graph_free(&graph); }
};

void FfmpegKeyAndComposite(benchmark::State& state, int threads) {
    const Data& d = TheData();
    FfmpegGraph g(threads);
    AVFrame* fgTemplate = RgbaFrame(*d.camera);
    AVFrame* bgTemplate = RgbaFrame(*d.background);
    // One output frame serves all passes; it is emptied after each result and freed at the end.
    AVFrame* out = av_frame_alloc();
    int64_t pts = 0;
    for (auto _ : state) {
        // Fresh writable frames, made outside the timing: the filters work in
        // place and would otherwise copy a shared input first.
        state.PauseTiming();
        // A clone shares the template's pixels. Making it writable then copies them, because the
        // template still holds a reference, so the templates stay unkeyed for the next pass.
        AVFrame* fg = av_frame_clone(fgTemplate);
        AVFrame* bg = av_frame_clone(bgTemplate);
        av_frame_make_writable(fg);
        av_frame_make_writable(bg);
        // overlay pairs its inputs by time, so both frames carry the same stamp, and it rises by
        // one each pass to keep the stream in order.
        fg->pts = bg->pts = pts++;
        state.ResumeTiming();
        // On success the source takes over the frame's contents and leaves an empty frame behind,
        // so freeing fg and bg below is right whether or not they were sent.
        const bool sent = av_buffersrc_add_frame(g.fgSource, fg) >= 0 && av_buffersrc_add_frame(g.bgSource, bg) >= 0;
        if (sent && av_buffersink_get_frame(g.sink, out) >= 0) {
            benchmark::DoNotOptimize(out->data[0]);
            // Gives up the result's buffer before the next frame is fetched into the same AVFrame.
            av_frame_unref(out);
        } else {
            state.SkipWithError("FFmpeg gave no frame");
        }
        av_frame_free(&fg);
        av_frame_free(&bg);
    }
    av_frame_free(&out);
    av_frame_free(&fgTemplate);
    av_frame_free(&bgTemplate);
}
void BM_KeyCompositeFfmpeg1(benchmark::State& state) { FfmpegKeyAndComposite(state, 1); }

// ---- a whole capture ----

struct CaptureFixture {
    // The full-size inputs, rendered in the constructor and so before the timing loop starts.
    Picture camera, background;
    std::filesystem::path dir;
    CaptureFixture(int w, int h) : camera(Studio(w, h)), background(Background(w, h)) {
        // On the filesystem the app's projects live on: a capture's atomic
        // writes flush each file, and what that costs depends on the disk.
        dir = Paths::DataDir() / ("bench-capture-" + std::to_string(w) + "-" + std::to_string(::getpid()));
        // Width and process id in the name keep the 1080p and 4K captures, and two runs at once,
        // in separate directories.
        std::filesystem::create_directories(dir);
    }
    ~CaptureFixture() { std::filesystem::remove_all(dir); }
};

// Times the steps of one capture on a single core: crop, key, composite, then three JPEG files.
// The inputs, the directory and the mask are kept across passes, while the three pictures are made
// and destroyed in each. The files are overwritten under the same names.
void Capture(benchmark::State& state, int w, int h) {
    Graphics::SetPassThreadLimit(1);
    CaptureFixture f(w, h);
    const AlphaDetectionSettings settings = StudioSettings();
    RenderTexture exportMask;
    // The largest 16:9 part of the input. Both sizes used here are 16:9 already, so nothing is cut
    // off: 1920x1080 stays 1920x1080.
    const Int2 resolution = FrameOperations::ComputeOutputResolution({w, h}, 16.0f / 9.0f);
    for (auto _ : state) {
        // Without a mask and background this call yields just the cropped colour picture.
        Picture color = FrameOperations::GenerateCompositeImage(f.camera, {}, {}, resolution, {}, false);
        // Keys the cropped picture, not the camera's, so the mask lines up with the picture it is
        // composited with next.
        FrameOperations::DetectAlpha(color, exportMask, settings);
        Picture composite = FrameOperations::GenerateCompositeImage(color, exportMask, f.background, resolution, {}, true);
        FrameOperations::SaveTextureToFile(color, f.dir / "frame.jpg");
        FrameOperations::SaveTextureToFile(composite, f.dir / "frame-composite.jpg");
        // Made from the composite, so the thumbnail shows the background as well.
        Picture thumb = FrameOperations::GenerateThumbnail(composite, 256);
        FrameOperations::SaveTextureToFile(thumb, f.dir / "frame-t.jpg");
        color.Destroy();
        composite.Destroy();
        thumb.Destroy();
    }
    // Hands the mask back to the pool, then lifts the global thread limit for the benchmarks that
    // follow.
    RenderTexturePool::ReleaseTemporary(exportMask);
    Graphics::SetPassThreadLimit(0);
}
void BM_Capture1080p(benchmark::State& state) { Capture(state, 1920, 1080); }
void BM_Capture4K(benchmark::State& state) { Capture(state, 3840, 2160); }

// ---- quality on the realistic scene set ----

constexpr int QUALITY_W = 1280, QUALITY_H = 720;


// The alpha FFmpeg's key (with despill) gives a scene, as an R8 mask.
Picture FfmpegMask(const KeyScenes::Scene& scene, const FfmpegKey& key) {
    const PictureData& color = *scene.color;
    // Tells a blue screen from a green one by the stronger channel of the key colour, as despill
    // has to be told which spill to remove.
    const bool blue = scene.keyColor.b > scene.keyColor.g;
    AVFilterGraph* graph = avfilter_graph_alloc();
    graph->nb_threads = 1;
    AVFilterContext *source = nullptr, *sink = nullptr;
    const std::string args = "video_size=" + std::to_string(color.width()) + "x" + std::to_string(color.height()) +
                             ":pix_fmt=" + std::to_string(AV_PIX_FMT_RGBA) + ":time_base=1/30:pixel_aspect=1/1";
    avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr, graph);
    avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    char description[256];
    // The final format=rgba fixes the byte order, so alpha can be read at offset 3 below. Settings
    // reach the filter with three decimals, so a finer value is rounded: 0.0144 arrives as 0.014.
    std::snprintf(description, sizeof description, "[in]%s=color=%s:similarity=%.3f:blend=%.3f,despill=type=%s,format=rgba[out]",
                  key.filter, Hex(scene.keyColor).c_str(), key.similarity, key.blend, blue ? "blue" : "green");
    Picture mask = CreatePicture(color.width(), color.height(), PixelFormat::R8, false);
    // Starts as fully opaque, so if FFmpeg fails the scene is scored as if nothing had been keyed
    // and not on undefined bytes.
    std::fill(mask->pixels(), mask->pixels() + mask->LevelByteSize(0), uint8_t{255});
    AVFrame* in = RgbaFrame(color);
    AVFrame* out = av_frame_alloc();
    // Each step runs only if the one before succeeded. The null frame marks the end of the input,
    // so the graph gives out its single picture without waiting for more.
    if (avfilter_graph_parse_ptr(graph, description, &inputs, &outputs, nullptr) >= 0 &&
        avfilter_graph_config(graph, nullptr) >= 0 && av_buffersrc_add_frame(source, in) >= 0 &&
        av_buffersrc_add_frame(source, nullptr) >= 0 && av_buffersink_get_frame(sink, out) >= 0) {
        // Keeps the alpha byte of each pixel, stepping by linesize in the frame and by the plain
        // width in the mask.
        for (int y = 0; y < color.height(); ++y)
            for (int x = 0; x < color.width(); ++x)
                mask->pixels()[static_cast<size_t>(y) * static_cast<size_t>(color.width()) + static_cast<size_t>(x)] =
                    out->data[0][static_cast<ptrdiff_t>(y) * out->linesize[0] + 4 * x + 3];
    } else {
        std::fprintf(stderr, "FFmpeg key failed: %s\n", description);
    }
    av_frame_free(&out);
    av_frame_free(&in);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    avfilter_graph_free(&graph);
    return mask;
}

// The mask DetectAlpha gives a scene with default settings apart from the key colour. It is copied
// out before the render texture returns to the pool, where its pixels may be reused. The copy
// counts on the mask having the scene's size and one byte a pixel.
Picture OurMask(const KeyScenes::Scene& scene) {
    AlphaDetectionSettings settings;
    settings.greenscreenColor = scene.keyColor;
    RenderTexture mask;
    FrameOperations::DetectAlpha(scene.color, mask, settings);
    Picture copy = CreatePicture(scene.color->width(), scene.color->height(), PixelFormat::R8, false);
    std::copy_n(mask->picture().pixels(), copy->LevelByteSize(0), copy->pixels());
    RenderTexturePool::ReleaseTemporary(mask);
    return copy;
}

// The three scores of a key. Mean weighs them equally and decides which FFmpeg filter or setting
// counts as best: 0.9, 0.6 and 0.75 give 0.75.
struct Quality {
    double iou = 0, hair = 0, shadow = 0;
    double Mean() const { return (iou + hair + shadow) / 3; }
};

// Means over the scene set.
template <typename MaskOf>
Quality Score(const std::vector<KeyScenes::Scene>& scenes, MaskOf&& maskOf) {
    // Calls maskOf once per scene, adds up the three scores and divides at the end. The list must
    // not be empty, or the division gives no number.
    Quality q;
    for (const KeyScenes::Scene& scene : scenes) {
        const Picture mask = maskOf(scene);
        q.iou += KeyScore::MaskIntersectionOverUnion(*mask, *scene.alpha);
        q.hair += KeyScore::HairKept(*mask, *scene.hair);
        q.shadow += KeyScore::ShadowKeyed(*mask, *scene.shadow, *scene.alpha);
    }
    const auto n = static_cast<double>(scenes.size());
    return {q.iou / n, q.hair / n, q.shadow / n};
}

// Scores our masks and both FFmpeg keys on the same rendered scenes and prints the figures in
// pairs. FFmpeg's three figures come from one filter, the one with the better mean, and are not
// picked score by score.
void PrintKeyQuality() {
    const std::vector<KeyScenes::Scene> scenes = KeyScenes::RenderAll(QUALITY_W, QUALITY_H);
    const Quality ours = Score(scenes, OurMask);
    const Quality chroma = Score(scenes, [](const KeyScenes::Scene& s) { return FfmpegMask(s, FFMPEG_CHROMAKEY); });
    const Quality color = Score(scenes, [](const KeyScenes::Scene& s) { return FfmpegMask(s, FFMPEG_COLORKEY); });
    // FFmpeg's best: of its two keys, the one with the better mean.
    const Quality& best = chroma.Mean() >= color.Mean() ? chroma : color;
    // best refers to one of the two results, so comparing addresses tells which filter won.
    std::printf("# FFmpeg's best on the scene set: %s (chromakey mean %.4f, colorkey mean %.4f)\n",
                &best == &chroma ? "chromakey" : "colorkey", chroma.Mean(), color.Mean());
    std::printf("figure key_iou_real %.4f\nfigure key_iou_real_ffmpeg %.4f\n", ours.iou, best.iou);
    std::printf("figure key_hair_kept %.4f\nfigure key_hair_kept_ffmpeg %.4f\n", ours.hair, best.hair);
    std::printf("figure key_shadow_keyed %.4f\nfigure key_shadow_keyed_ffmpeg %.4f\n", ours.shadow, best.shadow);
}

// Tries a grid of settings for both FFmpeg keys on the scene set and prints
// the best of each (the constants above come from here).
void TuneFfmpeg() {
    const std::vector<KeyScenes::Scene> scenes = KeyScenes::RenderAll(QUALITY_W, QUALITY_H);
    // The steps of similarity grow by 20 percent (0.01, 0.012, 0.0144 and so on), finer at the low
    // end. That makes 23 values with 10 blends each, so 230 settings per filter, each run on every
    // scene.
    for (const char* filter : {"chromakey", "colorkey"}) {
        FfmpegKey best{filter, 0, 0};
        Quality bestQ;
        for (double similarity = 0.01; similarity <= 0.61; similarity *= 1.2)  // FFmpeg's range starts at 0.01
            for (double blend : {0.0, 0.01, 0.02, 0.05, 0.08, 0.1, 0.15, 0.2, 0.3, 0.4}) {
                const FfmpegKey key{filter, similarity, blend};
                const Quality q = Score(scenes, [&](const KeyScenes::Scene& s) { return FfmpegMask(s, key); });
                // Only a strictly better mean replaces the best, so the first of equal settings
                // wins.
                if (q.Mean() > bestQ.Mean()) bestQ = q, best = key;
            }
        std::printf("%s similarity=%.4f blend=%.2f: iou %.4f hair %.4f shadow %.4f\n", filter, best.similarity, best.blend,
                    bestQ.iou, bestQ.hair, bestQ.shadow);
    }
}

// Where our mask and the truth disagree (at half coverage, as the IoU
// counts), per scene and per kind of pixel, in shares of the union:
// hair (within a pixel of a strand over the cloth), blur (inside a soft
// ramp: no fully covered or bare pixel next to it), edge (within two pixels
// of the truth's half-coverage line), shadow (shadowed cloth) and the rest.
void PrintBreakdown() {
    const std::vector<KeyScenes::Scene> scenes = KeyScenes::RenderAll(QUALITY_W, QUALITY_H);
    const char* kinds[] = {"hair", "blur", "edge", "shadow", "rest"};
    for (const KeyScenes::Scene& scene : scenes) {
        const Picture mask = OurMask(scene);
        const int w = scene.alpha->width(), h = scene.alpha->height();
        // Reads a one-byte-per-pixel picture of the scene's width. Positions outside are moved to
        // the nearest border pixel, so the window below needs no special case at the edges.
        auto at = [&](const Picture& p, int x, int y) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            return p->pixels()[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        };
        // Pixels that differ, by kind: over counts those we keep and the truth does not, under
        // those the truth keeps and we lost.
        double over[5] = {}, under[5] = {};
        size_t either = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool ours = at(mask, x, y) >= 128, truth = at(scene.alpha, x, y) >= 128;
                // Counted before agreeing pixels are skipped, since the union is what the shares
                // are divided by.
                either += ours || truth;
                if (ours == truth) continue;
                bool hair = false, solid = false, crossing = false;
                // Looks at the 5x5 pixels around the one that differs. Hair and solid neighbours
                // count only in the inner 3x3, while a change of side in the truth counts anywhere
                // in the window.
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const uint8_t t = at(scene.alpha, x + dx, y + dy);
                        const bool near = std::abs(dx) <= 1 && std::abs(dy) <= 1;
                        hair |= near && at(scene.hair, x + dx, y + dy) > 0;
                        solid |= near && (t == 0 || t == 255);
                        crossing |= (t >= 128) != truth;
                    }
                // The first kind that fits wins, so a pixel beside a strand counts as hair even
                // when it is also at an edge. The numbers are indices into kinds, so the order
                // there must stay the same.
                const int kind = hair ? 0 : !solid ? 1 : crossing ? 2 : at(scene.shadow, x, y) < 217 ? 3 : 4;
                (ours ? over : under)[kind] += 1;
            }
        std::printf("# %s: IoU %.4f; lost (over / under):", scene.name.c_str(),
                    KeyScore::MaskIntersectionOverUnion(*mask, *scene.alpha));
        // The ten shares add up to the differing part of the union: with 1000 pixels in the union
        // and 30 that differ they sum to 0.03, which goes with an IoU of 0.97 at half coverage.
        for (int k = 0; k < 5; ++k)
            std::printf(" %s %.4f/%.4f", kinds[k], over[k] / static_cast<double>(either), under[k] / static_cast<double>(either));
        std::printf("\n");
    }
}

}  // namespace

BENCHMARK(BM_KeyCompositeOurs1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyCompositeOursPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyCompositeFfmpeg1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFrame720p)->Unit(benchmark::kMillisecond);

// The two special modes are recognised only as the first argument and end the program before any
// benchmark runs. A normal run prints the quality figures first, then times the benchmarks.
int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    if (argc > 1 && std::strcmp(argv[1], "--tune-ffmpeg") == 0) {
        TuneFfmpeg();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--breakdown") == 0) {
        PrintBreakdown();
        return 0;
    }
    PrintKeyQuality();
    // Only the single-core pair forms a ratio, since both sides of it are held to one thread. The
    // other entries are reported as plain times, looked up by the names registered above.
    return cvx::bench::RunWithRatios(argc, argv,
                                     {{"key_composite_1080p_vs_ffmpeg_per_core", "BM_KeyCompositeOurs1",
                                       "BM_KeyCompositeFfmpeg1",
                                       "FFmpeg's colorkey and overlay filters on the same picture, one core each"}},
                                     {{"key_composite_1080p_ms", "BM_KeyCompositeOurs1", "ours, one core"},
                                      {"key_composite_1080p_pool_ms", "BM_KeyCompositeOursPool", "ours on the worker pool"},
                                      {"key_composite_1080p_ffmpeg_ms", "BM_KeyCompositeFfmpeg1", "the FFmpeg peer, one core"},
                                      {"capture_1080p_ms", "BM_Capture1080p",
                                       "no peer: crop, key, composite, three JPEG files on the data directory's disk"},
                                      {"capture_4k_ms", "BM_Capture4K", "no peer: as at 1080p"},
                                      {"preview_frame_720p_pool_ms", "BM_PreviewFrame720p",
                                       "no peer: one live-preview frame on the pool"}});
}
