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
    // A copy is another picture: it gets its own serial.
    PictureData(const PictureData& other);
    PictureData& operator=(const PictureData& other);
    PictureData(PictureData&&) noexcept = default;
    PictureData& operator=(PictureData&&) noexcept = default;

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

    // Level 0 pixels. Writing into them marks the mip levels stale (and the
    // picture changed, for whoever uploaded it).
    uint8_t* pixels() { Touch(); return m_levels[0].data(); }
    const uint8_t* pixels() const { return m_levels[0].data(); }
    std::vector<uint8_t>& buffer() { Touch(); return m_levels[0]; }

    // A number no other picture of this process has, and a count of the
    // changes made through the writable accessors: a texture uploaded from
    // the picture is current while both match.
    uint64_t serial() const { return m_serial; }
    uint64_t version() const { return m_version; }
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
    void Touch() {
        m_mipsValid = 1;
        ++m_version;
    }

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::RGB24;
    bool m_mipChain = false;
    std::vector<std::vector<uint8_t>> m_levels;  // [0] is always present
    int m_mipsValid = 1;                         // levels below this index are current
    uint64_t m_serial;
    uint64_t m_version = 0;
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
    // Pixels at each edge that a sliced image keeps unstretched.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};
using Sprite = SharedHandle<SpriteData>;

}  // namespace cvx
