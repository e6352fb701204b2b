// The synthetic studio scene: the same frame number gives the same picture,
// the figure moves, and the mask it publishes is exactly the figure.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/camera/SyntheticStudio.h"

namespace cvx {
namespace {

Picture Draw(int64_t frame, int w, int h) {
    Picture p = CreatePicture(w, h, PixelFormat::RGB24, false);
    SyntheticStudio::Render(frame, *p);
    return p;
}

Picture Mask(int64_t frame, int w, int h) {
    Picture m = CreatePicture(w, h, PixelFormat::R8, false);
    SyntheticStudio::RenderMask(frame, *m);
    return m;
}

bool Same(const Picture& a, const Picture& b) {
    // Sizes are compared first so that memcmp does not read past the smaller picture. Width and
    // height are not compared, so two shapes with equal byte counts could match.
    return a->LevelByteSize(0) == b->LevelByteSize(0) && std::memcmp(a->pixels(), b->pixels(), a->LevelByteSize(0)) == 0;
}

TEST(SyntheticStudio, FrameNumberAloneDecidesThePicture) {
    EXPECT_TRUE(Same(Draw(42, 96, 64), Draw(42, 96, 64)));
    EXPECT_FALSE(Same(Draw(42, 96, 64), Draw(43, 96, 64)));  // noise and figure move
    EXPECT_FALSE(Same(Mask(0, 96, 64), Mask(30, 96, 64)));
    // Only the mask is compared across a whole cycle; the picture also carries noise that changes
    // with the frame number.
    EXPECT_TRUE(Same(Mask(7, 96, 64), Mask(7 + SyntheticStudio::CYCLE_FRAMES, 96, 64)));  // the sway repeats
}

TEST(SyntheticStudio, MaskIsTheFigureAndTheRestIsGreenBackdrop) {
    struct Case {
        int64_t frame;
        int w, h;
    };
    // The sizes cover landscape, portrait, wide and tiny pictures, because the figure's outline
    // has to scale with all of them.
    for (const Case c : {Case{0, 320, 240}, Case{37, 320, 240}, Case{90, 160, 240}, Case{61, 640, 360}, Case{5, 16, 16}}) {
        SCOPED_TRACE(std::to_string(c.frame) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture picture = Draw(c.frame, c.w, c.h);
        const Picture mask = Mask(c.frame, c.w, c.h);
        size_t figure = 0, disagreements = 0, wrongColour = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Rows are taken as tightly packed, so one index serves both buffers: one byte per
                // pixel in the mask, three in the picture.
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x);
                const uint8_t* p = picture->pixels() + i * 3;
                const bool isFigure = mask->pixels()[i] == 255;
                // The mask must be strictly 0 or 255. A blended edge value counts as a
                // disagreement, and so does a pixel where IsFigure gives another answer.
                if (!isFigure && mask->pixels()[i] != 0) ++disagreements;
                if (isFigure != SyntheticStudio::IsFigure(c.frame, c.w, c.h, x, y)) ++disagreements;
                figure += isFigure;
                const int r = p[0], g = p[1], b = p[2];
                // The margins keep the two colours apart: green has to lead red by more than 50,
                // clay has red leading green by more than 40, so no pixel can pass as both.
                const bool green = g > r + 50 && g > b + 50;
                const bool clay = r > g + 40 && g > b;
                if (isFigure ? !clay : !green) ++wrongColour;
            }
        EXPECT_EQ(disagreements, 0u);
        EXPECT_EQ(wrongColour, 0u);
        const double share = static_cast<double>(figure) / (c.w * c.h);
        // The share is checked from 160 pixels of width upwards; a 16x16 picture has just 256
        // pixels, too few for a steady ratio.
        if (c.w >= 160) {
            EXPECT_GT(share, 0.05);
            EXPECT_LT(share, 0.3);
        }
    }
}

TEST(SyntheticStudio, BackdropIsEvenlyLitGreenWithAShadow) {
    const int w = 320, h = 240;
    const Picture p = Draw(0, w, h);
    auto at = [&](int x, int y) { return p->pixels() + (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3; };
    // The corner is the backdrop's darkest unshadowed spot, still near full light.
    EXPECT_NEAR(at(0, 0)[1], SyntheticStudio::BACKDROP_RGB[1] * 0.86, 6);
    EXPECT_NEAR(at(w / 2, 4)[1], SyntheticStudio::BACKDROP_RGB[1] * 0.93, 6);
    // At frame 0 the figure stands in the middle; its shadow falls to the right.
    int darkest = 255;
    // Scans one row at three quarters of the height, from the middle to the right edge, skipping
    // the figure so that its own colour cannot pass for shadow.
    for (int x = w / 2; x < w; ++x)
        if (!SyntheticStudio::IsFigure(0, w, h, x, h * 3 / 4)) darkest = std::min<int>(darkest, at(x, h * 3 / 4)[1]);
    // The unlit corner is still at 0.86 of full green, so a value under 0.78 has to come from the
    // shadow.
    EXPECT_LT(darkest, SyntheticStudio::BACKDROP_RGB[1] * 0.78);
}

}  // namespace
}  // namespace cvx
