#pragma once
// CPU pictures: pixels in main memory, tightly packed rows, top row first,
// optionally with a mip chain (each level half the size of the one before,
// sides at least 1). Mip levels are built on demand from the level above.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/SharedHandle.h"

namespace cvx {

enum class PixelFormat : int32_t {
    RGB24 = 0,
    RGBA32 = 1,
    R8 = 2,  // single channel (key masks)
};

int BytesPerPixel(PixelFormat format);
const char* PixelFormatName(PixelFormat format);

class PictureData {
public:
    PictureData(int width, int height, PixelFormat format, bool mipChain);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    bool hasMipChain() const { return m_mipChain; }
    // Number of levels of the full chain (1 without a chain).
    int mipCount() const;
    static int FullMipCount(int width, int height);

    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    size_t LevelByteSize(int level) const;

    // Level 0 pixels. Writing into them marks the mip levels stale.
    uint8_t* pixels() { m_mipsValid = 1; return m_levels[0].data(); }
    const uint8_t* pixels() const { return m_levels[0].data(); }
    std::vector<uint8_t>& buffer() { m_mipsValid = 1; return m_levels[0]; }
    const std::vector<uint8_t>& buffer() const { return m_levels[0]; }

    // Pixels of a mip level, built from the levels above when missing or
    // stale. Level 0 is the picture itself. Requires level < mipCount(),
    // or any level when `allowBeyondChain`: thumbnails of a picture without
    // a chain build the levels they need.
    const uint8_t* Level(int level, bool allowBeyondChain = false);

    // Changes size, format and chain; contents become undefined. Keeps the
    // allocation when it is large enough, so decoders can reuse a picture.
    void Reinitialize(int width, int height, PixelFormat format, bool mipChain);

    // Rebuilds every level of the chain now (after writing level 0).
    void Apply();

private:
    void BuildLevel(int level);

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::RGB24;
    bool m_mipChain = false;
    std::vector<std::vector<uint8_t>> m_levels;  // [0] is always present
    int m_mipsValid = 1;                         // levels below this index are current
};

// The shared, destroyable handle every holder uses.
using Picture = SharedHandle<PictureData>;

Picture CreatePicture(int width, int height, PixelFormat format, bool mipChain);

// A view of a picture for the UI: a rectangle of it, a pivot and a scale.
struct SpriteData {
    Picture texture;
    float rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    float pivotX = 0, pivotY = 0;
    float pixelsPerUnit = 100;
};
using Sprite = SharedHandle<SpriteData>;

}  // namespace cvx
