/*
 * Scores a key by walking 8-bit pictures pixel by pixel and reducing them to one number;
 * TruthComposite instead builds a reference picture from a true mask. The functions share no state
 * and can be called in any order. They take the size from one argument and do not check the
 * others, so pictures of unequal size can be read out of bounds. Where no pixel qualifies, each
 * score returns a fixed value instead of dividing by zero.
 */
#include "platform/camera/KeyScore.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace cvx::KeyScore {

double MaskIntersectionOverUnion(const PictureData& a, const PictureData& b) {
    const size_t n = static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
    size_t both = 0, either = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool x = a.pixels()[i] >= 128, y = b.pixels()[i] >= 128;
        // The conditions add 0 or 1. Two subjects of 100 pixels sharing 80 give 80 / 120 = 0.67.
        both += x && y;
        either += x || y;
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

double EdgeColourError(const PictureData& picture, const PictureData& truth, const PictureData& truthMask, int band) {
    const int w = truthMask.width(), h = truthMask.height();
    const uint8_t* m = truthMask.pixels();
    auto subject = [&](int x, int y) { return m[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >= 128; };
    // Edge pixels first, then everything within `band` of one.
    std::vector<uint8_t> near(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool s = subject(x, y);
            // Looking only right and down finds each boundary once, from its left or upper pixel.
            const bool edge = (x + 1 < w && subject(x + 1, y) != s) || (y + 1 < h && subject(x, y + 1) != s);
            if (!edge) continue;
            // The extra 1 makes up for that one-sided test. With band 2 and an edge between
            // columns 10 and 11, columns 8 to 13 are marked, three on each side. Marks are flags,
            // so overlapping windows count a pixel once.
            for (int dy = -band; dy <= band + 1; ++dy)
                for (int dx = -band; dx <= band + 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h) near[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)] = 1;
                }
        }
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < near.size(); ++i) {
        if (!near[i]) continue;
        // The bytes are promoted to int before subtracting, so a negative difference does not
        // wrap.
        for (size_t c = 0; c < 3; ++c) sum += std::abs(picture.pixels()[3 * i + c] - truth.pixels()[3 * i + c]);
        count += 3;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

Picture TruthComposite(const PictureData& color, const PictureData& truthMask, const PictureData& background) {
    Picture out = CreatePicture(color.width(), color.height(), PixelFormat::RGB24, false);
    const size_t n = static_cast<size_t>(color.width()) * static_cast<size_t>(color.height());
    for (size_t i = 0; i < n; ++i) {
        // A hard choice at 128 without blending, so soft edge pixels come whole from one picture
        // or the other.
        const uint8_t* from = truthMask.pixels()[i] >= 128 ? color.pixels() : background.pixels();
        std::copy_n(from + 3 * i, 3, out->pixels() + 3 * i);
    }
    return out;
}

double HairKept(const PictureData& mask, const PictureData& hair) {
    const size_t n = static_cast<size_t>(mask.width()) * static_cast<size_t>(mask.height());
    double kept = 0, total = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t t = hair.pixels()[i];
        if (t == 0) continue;
        // The minimum gives no credit for excess: truths 100 and 50 with mask values 60 and 200
        // score (60 + 50) / 150 = 0.73.
        kept += std::min(t, mask.pixels()[i]);
        total += t;
    }
    return total == 0 ? 1.0 : kept / total;
}

double ShadowKeyed(const PictureData& mask, const PictureData& shadow, const PictureData& truth) {
    const int w = mask.width(), h = mask.height();
    constexpr int CLEAR = 3;
    // 0.85 * 255 is 216.75, rounded up; a value of 217 already counts as lit.
    constexpr uint8_t SHADOWED = 217;  // 85 % light
    double transparency = 0;
    size_t count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (shadow.pixels()[i] >= SHADOWED) continue;
            bool nearSubject = false;
            for (int dy = -CLEAR; dy <= CLEAR && !nearSubject; ++dy)
                for (int dx = -CLEAR; dx <= CLEAR && !nearSubject; ++dx) {
                    // Clamping repeats border pixels instead of reading outside the picture.
                    const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                    // Any coverage above 0 counts as subject here, so even a faint strand rules
                    // out the pixels around it.
                    nearSubject = truth.pixels()[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)] != 0;
                }
            if (nearSubject) continue;
            transparency += (255 - mask.pixels()[i]) / 255.0;
            ++count;
        }
    return count == 0 ? 1.0 : transparency / static_cast<double>(count);
}

// The rectangle is clipped to the mask. One that is empty or wholly outside gives 0, the same as a
// fully transparent area.
double MeanAlpha(const PictureData& mask, int x0, int y0, int x1, int y1) {
    double sum = 0;
    size_t count = 0;
    for (int y = std::max(0, y0); y < std::min(mask.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(mask.width(), x1); ++x) {
            sum += mask.pixels()[static_cast<size_t>(y) * static_cast<size_t>(mask.width()) + static_cast<size_t>(x)] / 255.0;
            ++count;
        }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

}  // namespace cvx::KeyScore
