// The composite: the colour image sampled through the crop rectangle and
// the sampler fixes, blended over the background by the mask, with the
// key colour's spill taken out of soft edge pixels.
//
// Two paths. When the crop maps output pixels one to one onto source pixels
// (no turn, no flip, whole-pixel offset — every desktop camera and every
// CPU picture), rows are blended straight from the source. Otherwise every
// output pixel is sampled (bilinear colour, mask at the same coordinate).
// The background is resampled to the output size once and kept until the
// picture, its size or the stretch changes, so a running preview only
// blends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/ShaderPropertyIds.h"
#include "imaging/kernels/KeyChroma.h"
#include "imaging/kernels/KeyKernels.h"
#include "platform/gpu/KernelTargets.h"
#include "platform/os/Log.h"

namespace cvx::kernels {

namespace {

struct CompositionScratch {
    std::vector<uint8_t> background;  // RGBA (alpha 255), the output's size
    uint64_t serial = 0, version = 0;
    int width = 0, height = 0;
    float stretchX = 0, stretchY = 0;
    bool grey = false;
    bool missingBackgroundLogged = false;
};

// x / 255 rounded, exact for 0 <= x <= 65025; 16-bit throughout so that
// the loops vectorise eight pixels to a register.
CVX_KERNEL_INLINE uint16_t Div255(uint16_t x) {
    const auto y = static_cast<uint16_t>(x + uint16_t{128});
    const auto z = static_cast<uint16_t>(y >> 8);
    return static_cast<uint16_t>(static_cast<uint16_t>(y + z) >> 8);
}

template <int BPP>
CVX_KERNEL_INLINE void CopyRowBody(const uint8_t* __restrict fg, uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        out[4 * i] = fg[BPP * i];
        out[4 * i + 1] = fg[BPP * i + 1];
        out[4 * i + 2] = fg[BPP * i + 2];
        out[4 * i + 3] = 255;
    }
}

// Spill taken out of the subject's own pixels, where no backdrop shows
// through: the key's channel is pulled down towards the larger of the
// other two by at most this much, which clears a green cast on white or
// grey without bleaching a subject that is really of the key's hue.
constexpr uint8_t OPAQUE_SPILL = 48;

// The key colour as the blend takes it out of edge pixels.
struct KeyPull {
    uint8_t key[3] = {0, 255, 0};
    uint8_t keyExcess = 255;  // the key's own channel over the larger other
    uint16_t perExcess = 256; // 255 · 256 / keyExcess
};

KeyPull MakeKeyPull(Color c, int kd) {
    KeyPull k;
    const float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) k.key[i] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
    const int other = std::max(k.key[(kd + 1) % 3], k.key[(kd + 2) % 3]);
    k.keyExcess = static_cast<uint8_t>(std::max(1, k.key[kd] - other));
    k.perExcess = static_cast<uint16_t>(255 * 256 / k.keyExcess);
    return k;
}

// One run of pixels: fg (BPP bytes a pixel), mask a, background RGBA, out
// RGBA. KD is the channel a spill raises.
//
// An edge pixel is a mix of the subject and the backdrop behind it. How
// far the key's channel stands above the others says how much key colour
// the pixel holds (shadowed backdrop holds less); that much key colour is
// taken out and the background put in for the backdrop's share, so an edge
// shows the subject over the new background instead of over a bleached
// cloth. What excess is left goes the way of spill.
template <int BPP, int KD>
CVX_KERNEL_INLINE void BlendRowBody(const KeyPull& k, const uint8_t* __restrict fg, const uint8_t* __restrict mask,
                                    const uint8_t* __restrict bg, uint8_t* __restrict out, int n) {
    const uint16_t k0 = k.key[0], k1 = k.key[1], k2 = k.key[2], keyExcess = k.keyExcess;
    const uint16_t perExcess = k.perExcess;
    // The subject's part of one channel: the pixel less the key colour it
    // holds, never more than the subject's share of the pixel (where the
    // pixel holds less key colour than the mask's backdrop share, the rest
    // is blended as usual).
    auto unmix = [](uint16_t f, uint16_t share, uint16_t key, uint16_t a) -> uint16_t {
        const uint16_t sub = Div255(static_cast<uint16_t>(share * key));
        const uint16_t unmixed = f > sub ? static_cast<uint16_t>(f - sub) : uint16_t{0};
        return std::min(unmixed, Div255(static_cast<uint16_t>(f * a)));
    };
    for (int i = 0; i < n; ++i) {
        const uint16_t f0 = fg[BPP * i], f1 = fg[BPP * i + 1], f2 = fg[BPP * i + 2];
        const uint16_t a = mask[i], ia = static_cast<uint16_t>(255 - a);
        const uint16_t fk = KD == 0 ? f0 : KD == 1 ? f1 : f2;
        const uint16_t fo = KD == 0 ? std::max(f1, f2) : KD == 1 ? std::max(f0, f2) : std::max(f0, f1);
        const uint16_t excess = fk > fo ? static_cast<uint16_t>(fk - fo) : uint16_t{0};
        // The key's share in the pixel (0..255), at most a little over the
        // backdrop's share.
        const auto held = static_cast<uint16_t>(static_cast<uint16_t>(std::min<uint16_t>(excess, keyExcess) * perExcess) >> 8);
        const uint16_t share = std::min<uint16_t>(held, std::min<uint16_t>(255, static_cast<uint16_t>(ia + (ia >> 2))));
        uint16_t c0 = unmix(f0, share, k0, a), c1 = unmix(f1, share, k1, a), c2 = unmix(f2, share, k2, a);
        // Spill left over: fully from 1/16 transparency on (the cleaned
        // mask marks filled backdrop holes that way too), capped on opaque
        // pixels.
        uint16_t& ck = KD == 0 ? c0 : KD == 1 ? c1 : c2;
        const uint16_t rest = KD == 0 ? std::max(c1, c2) : KD == 1 ? std::max(c0, c2) : std::max(c0, c1);
        const uint16_t left = ck > rest ? static_cast<uint16_t>(ck - rest) : uint16_t{0};
        const uint16_t spill = std::min<uint16_t>(255, static_cast<uint16_t>(16 * ia));
        const uint16_t removed = std::max<uint16_t>(Div255(static_cast<uint16_t>(left * spill)), std::min<uint16_t>(left, OPAQUE_SPILL));
        ck = static_cast<uint16_t>(ck - removed);
        // The subject's part as it stands, the background for the rest.
        out[4 * i] = static_cast<uint8_t>(std::min<uint16_t>(255, static_cast<uint16_t>(c0 + Div255(static_cast<uint16_t>(bg[4 * i] * ia)))));
        out[4 * i + 1] = static_cast<uint8_t>(std::min<uint16_t>(255, static_cast<uint16_t>(c1 + Div255(static_cast<uint16_t>(bg[4 * i + 1] * ia)))));
        out[4 * i + 2] = static_cast<uint8_t>(std::min<uint16_t>(255, static_cast<uint16_t>(c2 + Div255(static_cast<uint16_t>(bg[4 * i + 2] * ia)))));
        out[4 * i + 3] = 255;
    }
}

// Fully opaque runs: only the subject's own spill comes out.
template <int BPP, int KD>
CVX_KERNEL_INLINE void OpaqueRowBody(const uint8_t* __restrict fg, uint8_t* __restrict out, int n) {
    constexpr int O1 = (KD + 1) % 3, O2 = (KD + 2) % 3;
    for (int i = 0; i < n; ++i) {
        const uint8_t f[3] = {fg[BPP * i], fg[BPP * i + 1], fg[BPP * i + 2]};
        const uint8_t other = std::max(f[O1], f[O2]);
        const uint8_t excess = f[KD] > other ? static_cast<uint8_t>(f[KD] - other) : uint8_t{0};
        uint8_t c[3] = {f[0], f[1], f[2]};
        c[KD] = static_cast<uint8_t>(c[KD] - std::min(excess, OPAQUE_SPILL));
        out[4 * i] = c[0];
        out[4 * i + 1] = c[1];
        out[4 * i + 2] = c[2];
        out[4 * i + 3] = 255;
    }
}

// Runs of 32 pixels that are all backdrop or all subject (most of a
// picture) are copied; only the others are blended.
template <int BPP, int KD>
CVX_KERNEL_INLINE void BlendRowChunked(const KeyPull& k, const uint8_t* __restrict fg, const uint8_t* __restrict mask,
                                       const uint8_t* __restrict bg, uint8_t* __restrict out, int n) {
    constexpr int RUN = 32;
    int i = 0;
    for (; i + RUN <= n; i += RUN) {
        uint8_t lo = 255, hi = 0;
        for (int j = 0; j < RUN; ++j) {
            lo = std::min(lo, mask[i + j]);
            hi = std::max(hi, mask[i + j]);
        }
        if (hi == 0) {
            std::memcpy(out + 4 * i, bg + 4 * i, 4 * RUN);
        } else if (lo == 255) {
            OpaqueRowBody<BPP, KD>(fg + BPP * i, out + 4 * i, RUN);
        } else {
            BlendRowBody<BPP, KD>(k, fg + BPP * i, mask + i, bg + 4 * i, out + 4 * i, RUN);
        }
    }
    if (i < n) BlendRowBody<BPP, KD>(k, fg + BPP * i, mask + i, bg + 4 * i, out + 4 * i, n - i);
}

template <int BPP>
CVX_KERNEL_INLINE void BlendRowAnyKey(int kd, const KeyPull& k, const uint8_t* __restrict fg, const uint8_t* __restrict mask,
                                      const uint8_t* __restrict bg, uint8_t* __restrict out, int n) {
    switch (kd) {
        case 0: BlendRowChunked<BPP, 0>(k, fg, mask, bg, out, n); break;
        case 2: BlendRowChunked<BPP, 2>(k, fg, mask, bg, out, n); break;
        default: BlendRowChunked<BPP, 1>(k, fg, mask, bg, out, n); break;
    }
}

CVX_KERNEL_ROW void BlendRow3(int kd, const KeyPull& k, const uint8_t* __restrict fg, const uint8_t* __restrict mask,
                              const uint8_t* __restrict bg, uint8_t* __restrict out, int n) {
    BlendRowAnyKey<3>(kd, k, fg, mask, bg, out, n);
}
CVX_KERNEL_ROW void BlendRow4(int kd, const KeyPull& k, const uint8_t* __restrict fg, const uint8_t* __restrict mask,
                              const uint8_t* __restrict bg, uint8_t* __restrict out, int n) {
    BlendRowAnyKey<4>(kd, k, fg, mask, bg, out, n);
}
CVX_KERNEL_ROW void CopyRow3(const uint8_t* __restrict fg, uint8_t* __restrict out, int n) { CopyRowBody<3>(fg, out, n); }
CVX_KERNEL_ROW void CopyRow4(const uint8_t* __restrict fg, uint8_t* __restrict out, int n) { CopyRowBody<4>(fg, out, n); }

// Bilinear sample of an 8-bit picture with clamped edges, channels 0..2
// (a single channel is repeated).
void SampleBilinear(const PictureData& p, float x, float y, uint8_t* out) {
    const int w = p.width(), h = p.height(), bpp = BytesPerPixel(p.format());
    x = std::clamp(x, 0.0f, static_cast<float>(w - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const uint8_t* px = p.pixels();
    auto at = [&](int xx, int yy, int c) {
        return static_cast<float>(
            px[(static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)) * static_cast<size_t>(bpp) +
               static_cast<size_t>(bpp == 1 ? 0 : c)]);
    };
    for (int c = 0; c < 3; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        out[c] = static_cast<uint8_t>(std::lround(top + (bottom - top) * fy));
    }
}

uint8_t SampleNearest1(const PictureData& p, float x, float y) {
    const int w = p.width(), h = p.height(), bpp = BytesPerPixel(p.format());
    const int xi = std::clamp(static_cast<int>(std::floor(x + 0.5f)), 0, w - 1);
    const int yi = std::clamp(static_cast<int>(std::floor(y + 0.5f)), 0, h - 1);
    return p.pixels()[(static_cast<size_t>(yi) * static_cast<size_t>(w) + static_cast<size_t>(xi)) * static_cast<size_t>(bpp)];
}

uint8_t SampleBilinear1(const PictureData& p, float x, float y) {
    uint8_t rgb[3];
    SampleBilinear(p, x, y, rgb);
    return rgb[0];
}

// The background at the output's size, through the stretch vector: output
// texture coordinate (u, v) shows the background at
// (0.5 + (u − 0.5)·sx, 0.5 + (v − 0.5)·sy).
void PrepareBackground(CompositionScratch& s, const PassContext& pass, const PictureData* bg, Vec4 stretch, int w, int h) {
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (!bg) {
        if (s.grey && s.width == w && s.height == h) return;
        s.background.resize(bytes);
        for (size_t i = 0; i < bytes; ++i) s.background[i] = i % 4 == 3 ? 255 : MISSING_BACKGROUND_GREY;
        s.grey = true;
        s.width = w;
        s.height = h;
        return;
    }
    if (!s.grey && s.serial == bg->serial() && s.version == bg->version() && s.width == w && s.height == h &&
        s.stretchX == stretch.x && s.stretchY == stretch.y)
        return;
    s.background.resize(bytes);
    s.grey = false;
    s.serial = bg->serial();
    s.version = bg->version();
    s.width = w;
    s.height = h;
    s.stretchX = stretch.x;
    s.stretchY = stretch.y;

    const int bw = bg->width(), bh = bg->height(), bpp = BytesPerPixel(bg->format());
    // Per column: the two source columns and the weight of the second, in 1/256.
    std::vector<int> x0(static_cast<size_t>(w)), x1(static_cast<size_t>(w)), wx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) / w;
        const double bx = std::clamp((0.5 + (u - 0.5) * static_cast<double>(stretch.x)) * bw - 0.5, 0.0, bw - 1.0);
        const int i0 = static_cast<int>(bx);
        x0[static_cast<size_t>(x)] = i0 * bpp;
        x1[static_cast<size_t>(x)] = std::min(i0 + 1, bw - 1) * bpp;
        wx[static_cast<size_t>(x)] = static_cast<int>(std::lround((bx - i0) * 256));
    }
    const uint8_t* bp = bg->pixels();
    const size_t stride = static_cast<size_t>(bw) * static_cast<size_t>(bpp);
    const int c1 = bpp == 1 ? 0 : 1, c2 = bpp == 1 ? 0 : 2;
    uint8_t* out = s.background.data();
    pass.ForBands(h, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // v runs upwards: output row y is v = 1 − (y + 0.5) / h.
            const double v = 1.0 - (y + 0.5) / h;
            const double by = std::clamp((1.0 - (0.5 + (v - 0.5) * static_cast<double>(stretch.y))) * bh - 0.5, 0.0, bh - 1.0);
            const int j0 = static_cast<int>(by), j1 = std::min(j0 + 1, bh - 1);
            const int wy = static_cast<int>(std::lround((by - j0) * 256));
            const uint8_t* r0 = bp + static_cast<size_t>(j0) * stride;
            const uint8_t* r1 = bp + static_cast<size_t>(j1) * stride;
            uint8_t* o = out + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<size_t>(x);
                const int a = x0[i], b = x1[i], f = wx[i];
                const int offs[3] = {0, c1, c2};
                for (int c = 0; c < 3; ++c) {
                    const int top = r0[a + offs[c]] * (256 - f) + r0[b + offs[c]] * f;
                    const int bottom = r1[a + offs[c]] * (256 - f) + r1[b + offs[c]] * f;
                    o[4 * i + static_cast<size_t>(c)] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
                }
                o[4 * i + 3] = 255;
            }
        }
    });
}

// Where output pixel (i, j) samples the source, in source pixels (centres
// at integers): sx = a + b·i + c·j, sy = d + e·i + f·j.
struct SourceMapping {
    double a, b, c, d, e, f;
};

SourceMapping MapToSource(Vec4 uvRect, Vec4 fixes, int w, int h, int sw, int sh) {
    const double cosA = std::cos(static_cast<double>(fixes.z)), sinA = std::sin(static_cast<double>(fixes.z));
    const auto rx = static_cast<double>(uvRect.x), ry = static_cast<double>(uvRect.y);
    const auto rw = static_cast<double>(uvRect.z), rh = static_cast<double>(uvRect.w);
    const auto fx = static_cast<double>(fixes.x), fy = static_cast<double>(fixes.y);
    auto at = [&](double i, double j, double& sx, double& sy) {
        const double u = (i + 0.5) / w, v = 1.0 - (j + 0.5) / h;
        const double cu = rx + u * rw - 0.5, cv = ry + v * rh - 0.5;
        const double ru = 0.5 + cu * cosA - cv * sinA, rv = 0.5 + cu * sinA + cv * cosA;
        const double fv = fx + fy * rv;
        sx = ru * sw - 0.5;
        sy = (1.0 - fv) * sh - 0.5;
    };
    SourceMapping m{};
    double x1, y1, x2, y2;
    at(0, 0, m.a, m.d);
    at(1, 0, x1, y1);
    at(0, 1, x2, y2);
    m.b = x1 - m.a;
    m.e = y1 - m.d;
    m.c = x2 - m.a;
    m.f = y2 - m.d;
    return m;
}

bool Near(double x, double y) { return std::fabs(x - y) < 1e-4; }

}  // namespace

void FrameCompositionPass(PassContext& pass) {
    using namespace FrameOperations;
    Material& m = pass.material;
    CompositionScratch& scratch = m.Scratch<CompositionScratch>();
    PictureData& out = pass.target.picture();
    const int w = out.width(), h = out.height();
    const int outBpp = BytesPerPixel(out.format());
    uint8_t* dst = out.pixels();

    const PictureData* src = pass.source.pixels();
    if (!src) {  // nothing to show
        for (size_t i = 0; i < out.LevelByteSize(0); ++i) dst[i] = outBpp == 4 && i % 4 == 3 ? 255 : 0;
        return;
    }
    const Texture maskTexture = m.GetTexture(AlphaTex);
    const PictureData* mask = maskTexture.pixels();
    const Texture backgroundTexture = m.GetTexture(BackgroundTex);
    const PictureData* background = backgroundTexture.pixels();
    if (mask && !background && !scratch.missingBackgroundLogged) {
        Log::Warning("Frame composition: a key mask without a background picture; the keyed area is shown grey");
        scratch.missingBackgroundLogged = true;
    }
    if (mask) PrepareBackground(scratch, pass, background, m.GetVector(BackgroundStretch), w, h);

    const int sw = src->width(), sh = src->height(), bpp = BytesPerPixel(src->format());
    const bool keyed = static_cast<bool>(mask);
    const Color keyColor = m.HasProperty(GreenscreenColor) ? m.GetColor(GreenscreenColor) : Color{0.389f, 0.784f, 0.294f, 1};
    const int kd = DominantChannel(keyColor);
    const KeyPull pull = MakeKeyPull(keyColor, kd);
    const SourceMapping map = MapToSource(m.GetVector(CamUVRect), m.GetVector(SamplerFixes), w, h, sw, sh);
    const long ox = std::lround(map.a), oy = std::lround(map.d);
    const bool direct = bpp >= 3 && Near(map.b, 1) && Near(map.c, 0) && Near(map.e, 0) && Near(map.f, 1) &&
                        std::fabs(map.a - static_cast<double>(ox)) < 1e-3 && std::fabs(map.d - static_cast<double>(oy)) < 1e-3 &&
                        ox >= 0 && oy >= 0 && ox + w <= sw && oy + h <= sh &&
                        (!mask || (mask->width() == sw && mask->height() == sh));
    const bool maskBilinear = maskTexture.filterMode() == FilterMode::Bilinear;
    const bool colourBilinear = pass.source.filterMode() == FilterMode::Bilinear;
    const int maskBpp = mask ? BytesPerPixel(mask->format()) : 1;

    pass.ForBands(h, [&](int first, int end) {
        thread_local std::vector<uint8_t> fgRow, maskRow, outRow;
        for (int j = first; j < end; ++j) {
            uint8_t* o = dst + static_cast<size_t>(j) * static_cast<size_t>(w) * static_cast<size_t>(outBpp);
            if (outBpp != 4) {
                outRow.resize(static_cast<size_t>(w) * 4);
            }
            uint8_t* rowOut = outBpp == 4 ? o : outRow.data();
            const uint8_t* fg;
            const uint8_t* ma = nullptr;
            int fgBpp = bpp;
            if (direct) {
                const size_t at = static_cast<size_t>(oy + j) * static_cast<size_t>(sw) + static_cast<size_t>(ox);
                fg = src->pixels() + at * static_cast<size_t>(bpp);
                if (mask) {
                    if (maskBpp == 1) {
                        ma = mask->pixels() + at;
                    } else {
                        maskRow.resize(static_cast<size_t>(w));
                        for (int i = 0; i < w; ++i)
                            maskRow[static_cast<size_t>(i)] = mask->pixels()[(at + static_cast<size_t>(i)) * static_cast<size_t>(maskBpp)];
                        ma = maskRow.data();
                    }
                }
            } else {
                fgRow.resize(static_cast<size_t>(w) * 3);
                maskRow.resize(static_cast<size_t>(w));
                for (int i = 0; i < w; ++i) {
                    const auto sx = static_cast<float>(map.a + map.b * i + map.c * j);
                    const auto sy = static_cast<float>(map.d + map.e * i + map.f * j);
                    uint8_t* p = fgRow.data() + static_cast<size_t>(i) * 3;
                    if (colourBilinear) {
                        SampleBilinear(*src, sx, sy, p);
                    } else {
                        const int xi = std::clamp(static_cast<int>(std::floor(sx + 0.5f)), 0, sw - 1);
                        const int yi = std::clamp(static_cast<int>(std::floor(sy + 0.5f)), 0, sh - 1);
                        const uint8_t* s = src->pixels() + (static_cast<size_t>(yi) * static_cast<size_t>(sw) +
                                                            static_cast<size_t>(xi)) * static_cast<size_t>(bpp);
                        for (int c = 0; c < 3; ++c) p[c] = s[bpp >= 3 ? c : 0];
                    }
                    if (mask) {
                        // The mask at the same texture coordinate, in its own pixels.
                        const float mx = (sx + 0.5f) * static_cast<float>(mask->width()) / static_cast<float>(sw) - 0.5f;
                        const float my = (sy + 0.5f) * static_cast<float>(mask->height()) / static_cast<float>(sh) - 0.5f;
                        maskRow[static_cast<size_t>(i)] = maskBilinear ? SampleBilinear1(*mask, mx, my) : SampleNearest1(*mask, mx, my);
                    }
                }
                fg = fgRow.data();
                fgBpp = 3;
                if (mask) ma = maskRow.data();
            }
            if (keyed) {
                const uint8_t* bgRow = scratch.background.data() + static_cast<size_t>(j) * static_cast<size_t>(w) * 4;
                if (fgBpp == 4) BlendRow4(kd, pull, fg, ma, bgRow, rowOut, w);
                else BlendRow3(kd, pull, fg, ma, bgRow, rowOut, w);
            } else {
                if (fgBpp == 4) CopyRow4(fg, rowOut, w);
                else CopyRow3(fg, rowOut, w);
            }
            if (outBpp != 4)
                for (int i = 0; i < w; ++i) o[i] = rowOut[4 * static_cast<size_t>(i)];
        }
    });
}

}  // namespace cvx::kernels
