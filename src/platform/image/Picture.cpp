/*
 * Holds the pixels of a CPU picture in one buffer per level and fills the smaller levels lazily.
 * Writable access and Reinitialize go through Touch, which drops the count of current levels to
 * one and raises the version. Level then rebuilds, in order, the levels between that count and the
 * one asked for, since each is filtered from its predecessor. Serial and version together tell a
 * holder of derived data whether it is still current.
 */
#include "platform/image/Picture.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace cvx {

int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB24: return 3;
        case PixelFormat::RGBA32: return 4;
        case PixelFormat::R8: return 1;
    }
    return 3;
}

const char* PixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB24: return "RGB24";
        case PixelFormat::RGBA32: return "RGBA32";
        case PixelFormat::R8: return "R8";
    }
    return "Unknown";
}

namespace {
// Atomic, so pictures made on different threads still get distinct serials. Counting starts at 1,
// so a fresh picture is not numbered 0.
std::atomic<uint64_t> g_nextSerial{1};
}

PictureData::PictureData(int width, int height, PixelFormat format, bool mipChain) : m_serial(g_nextSerial.fetch_add(1)) {
    // Reinitialize indexes level 0, so the slot has to exist first.
    m_levels.resize(1);
    Reinitialize(width, height, format, mipChain);
}

PictureData::PictureData(const PictureData& o)
    : m_width(o.m_width), m_height(o.m_height), m_format(o.m_format), m_mipChain(o.m_mipChain),
      m_levels(o.m_levels), m_mipsValid(o.m_mipsValid), m_serial(g_nextSerial.fetch_add(1)) {}

PictureData& PictureData::operator=(const PictureData& o) {
    if (this != &o) {
        m_width = o.m_width;
        m_height = o.m_height;
        m_format = o.m_format;
        m_mipChain = o.m_mipChain;
        m_levels = o.m_levels;
        m_mipsValid = o.m_mipsValid;
        // The target's pixels were replaced, so a texture uploaded under the old serial must stop
        // matching.
        m_serial = g_nextSerial.fetch_add(1);
        ++m_version;
    }
    return *this;
}

int PictureData::FullMipCount(int width, int height) {
    int count = 1;
    int side = std::max(width, height);
    // Halves the longer side until it reaches 1: 5x3 gives sides 5, 2, 1 and so 3 levels.
    while (side > 1) {
        side >>= 1;
        ++count;
    }
    return count;
}

int PictureData::mipCount() const { return m_mipChain ? FullMipCount(m_width, m_height) : 1; }

int PictureData::LevelWidth(int level) const { return std::max(1, m_width >> level); }
int PictureData::LevelHeight(int level) const { return std::max(1, m_height >> level); }

size_t PictureData::LevelByteSize(int level) const {
    // Widened before multiplying: 40000x40000 in RGBA32 needs 6.4 billion bytes, more than an int
    // holds.
    return static_cast<size_t>(LevelWidth(level)) * static_cast<size_t>(LevelHeight(level)) *
           static_cast<size_t>(BytesPerPixel(m_format));
}

void PictureData::Reinitialize(int width, int height, PixelFormat format, bool mipChain) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_format = format;
    m_mipChain = mipChain;
    // The size and format fields must be set by now, as LevelByteSize reads them. Higher levels
    // keep their old buffers, and BuildLevel resizes them when they are next needed.
    m_levels[0].resize(LevelByteSize(0));
    Touch();
}

const uint8_t* PictureData::Level(int level, bool allowBeyondChain) {
    assert(level >= 0);
    if (level == 0) return m_levels[0].data();
    if (!allowBeyondChain && level >= mipCount()) return nullptr;
    // Beyond the smallest level the request is clamped to it, so a 5x3 picture asked for level 9
    // returns its 1x1 level 2.
    level = std::min(level, FullMipCount(m_width, m_height) - 1);
    if (static_cast<int>(m_levels.size()) <= level) m_levels.resize(static_cast<size_t>(level) + 1);
    // Ascending order matters, because BuildLevel reads level l - 1. When the level is already
    // current the loop does nothing.
    for (int l = m_mipsValid; l <= level; ++l) BuildLevel(l);
    m_mipsValid = std::max(m_mipsValid, level + 1);
    return m_levels[static_cast<size_t>(level)].data();
}

void PictureData::Apply() {
    if (m_mipChain) Level(mipCount() - 1);
}

// Box filter over the 2x2 block of the level above; an odd last row or
// column of the source is dropped, as the level sizes are rounded down.
void PictureData::BuildLevel(int level) {
    const auto& src = m_levels[static_cast<size_t>(level) - 1];
    auto& dst = m_levels[static_cast<size_t>(level)];
    const int sw = LevelWidth(level - 1), sh = LevelHeight(level - 1);
    const int dw = LevelWidth(level), dh = LevelHeight(level);
    const int bpp = BytesPerPixel(m_format);
    dst.resize(LevelByteSize(level));
    const size_t srcStride = static_cast<size_t>(sw) * static_cast<size_t>(bpp);
    for (int y = 0; y < dh; ++y) {
        // The clamp matters once a side has shrunk to 1: both rows are then row 0, counted twice,
        // so the average still has four samples.
        const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
        const uint8_t* r0 = src.data() + static_cast<size_t>(y0) * srcStride;
        const uint8_t* r1 = src.data() + static_cast<size_t>(y1) * srcStride;
        uint8_t* out = dst.data() + static_cast<size_t>(y) * static_cast<size_t>(dw) * static_cast<size_t>(bpp);
        for (int x = 0; x < dw; ++x) {
            const size_t x0 = static_cast<size_t>(std::min(2 * x, sw - 1)) * static_cast<size_t>(bpp);
            const size_t x1 = static_cast<size_t>(std::min(2 * x + 1, sw - 1)) * static_cast<size_t>(bpp);
            for (int c = 0; c < bpp; ++c) {
                const auto cc = static_cast<size_t>(c);
                // The added 2 rounds to nearest: samples 0, 0, 1, 1 give 4 / 4 = 1 instead of 0.
                const unsigned sum = 2u + r0[x0 + cc] + r0[x1 + cc] + r1[x0 + cc] + r1[x1 + cc];
                out[static_cast<size_t>(x) * static_cast<size_t>(bpp) + cc] = static_cast<uint8_t>(sum / 4u);
            }
        }
    }
}

Picture CreatePicture(int width, int height, PixelFormat format, bool mipChain) {
    return Picture::Make(width, height, format, mipChain);
}

}  // namespace cvx
