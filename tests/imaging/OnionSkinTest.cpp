#include <gtest/gtest.h>

#include <cmath>

#include "imaging/OnionSkin.h"

namespace cvx {
namespace {

std::vector<std::shared_ptr<Frame>> Strip(int n) {
    std::vector<std::shared_ptr<Frame>> strip;
    for (int i = 0; i < n; ++i) strip.push_back(std::make_shared<Frame>("p", "f" + std::to_string(i) + ".jpg"));
    return strip;
}

TEST(OnionSkinTest, LayersAreTheEarlierFramesFarthestFirstAndTheNextOneWhenBetweenFrames) {
    const auto strip = Strip(6);
    struct Case {
        int insertAt, depth;
        bool withNext;
        std::vector<int> frames;  // strip indices, farthest first; -1 marks nothing
        bool next;
    } cases[] = {
        {6, 1, false, {5}, false},           // after the last frame: the classic skin
        {6, 3, false, {3, 4, 5}, false},
        {6, 5, true, {1, 2, 3, 4, 5}, false},  // nothing after the end
        {2, 5, false, {0, 1}, false},        // fewer frames than the depth
        {0, 3, true, {0}, true},             // at the start only the next frame
        {3, 2, true, {3, 1, 2}, true},       // the next one first: it is the faintest
        {3, 0, true, {}, false},             // off
        {6, 9, false, {1, 2, 3, 4, 5}, false},  // depth clamped
        {-4, 2, false, {}, false},
    };
    for (const auto& c : cases) {
        const auto layers = OnionSkin::Layers(strip, c.insertAt, c.depth, c.withNext);
        ASSERT_EQ(layers.size(), c.frames.size()) << c.insertAt << "/" << c.depth;
        for (size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(layers[i].frame, strip[static_cast<size_t>(c.frames[i])]) << c.insertAt << "/" << c.depth;
        EXPECT_EQ(!layers.empty() && layers.front().isNext, c.next);
    }
    // Nearest strongest, falling with distance, the previous frame at 25 %.
    const auto five = OnionSkin::Layers(strip, 6, 5, false);
    EXPECT_FLOAT_EQ(five.back().opacity, 0.25f);
    for (size_t i = 1; i < five.size(); ++i) EXPECT_LT(five[i - 1].opacity, five[i].opacity);
    EXPECT_GT(five.front().opacity, 0.02f) << "the farthest frame still shows";
}

Picture Solid(int w, int h, PixelFormat format, std::array<uint8_t, 4> rgba) {
    Picture p = CreatePicture(w, h, format, false);
    const int bpp = BytesPerPixel(format);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < bpp; ++c) p->pixels()[i * bpp + c] = rgba[static_cast<size_t>(c)];
    return p;
}

// Drawing `rgb` at `alpha` over `base`.
std::array<float, 3> Over(std::array<float, 3> base, std::array<float, 3> rgb, float alpha) {
    for (int c = 0; c < 3; ++c) base[static_cast<size_t>(c)] = rgb[static_cast<size_t>(c)] * alpha + base[static_cast<size_t>(c)] * (1 - alpha);
    return base;
}

TEST(OnionSkinTest, TheMergedSkinOverAnyPictureLooksLikeTheFramesStackedOneByOne) {
    // Different sizes and formats, one with its own transparency.
    Picture far = Solid(8, 4, PixelFormat::RGB24, {200, 40, 40, 0});
    Picture mid = Solid(16, 9, PixelFormat::RGBA32, {40, 200, 40, 128});
    Picture near = Solid(32, 18, PixelFormat::RGB24, {40, 40, 200, 0});
    const std::vector<OnionSkin::Source> sources = {{far.get(), 0.09f}, {mid.get(), 0.15f}, {near.get(), 0.25f}};
    Picture merged;
    OnionSkin::Merge(sources, 20, 10, merged);
    ASSERT_EQ(merged->width(), 20);
    ASSERT_EQ(merged->height(), 10);
    ASSERT_EQ(merged->format(), PixelFormat::RGBA32);

    const uint8_t* m = merged->pixels() + (5 * 20 + 7) * 4;
    for (const std::array<float, 3> base : {std::array<float, 3>{0, 0, 0}, {255, 255, 255}, {90, 160, 30}}) {
        std::array<float, 3> stacked = base;
        stacked = Over(stacked, {200, 40, 40}, 0.09f);
        stacked = Over(stacked, {40, 200, 40}, 0.15f * 128 / 255.0f);
        stacked = Over(stacked, {40, 40, 200}, 0.25f);
        const auto drawn = Over(base, {float(m[0]), float(m[1]), float(m[2])}, m[3] / 255.0f);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[static_cast<size_t>(c)], stacked[static_cast<size_t>(c)], 1.5f) << c;
    }

    // Nothing to show is fully transparent, and the picture is reused.
    const PictureData* before = merged.get();
    OnionSkin::Merge({}, 20, 10, merged);
    EXPECT_EQ(merged.get(), before);
    EXPECT_EQ(merged->pixels()[3], 0);
}

}  // namespace
}  // namespace cvx
