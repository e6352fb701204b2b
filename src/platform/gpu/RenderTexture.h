#pragma once
// Render targets: pictures that passes draw into. Pixels live in main memory
// (the passes are CPU kernels); an ARGB32 target stores its four 8-bit
// channels in the order red, green, blue, alpha, an R8 target one channel.
// Rows are stored top row first, like CPU pictures.
#include <cstdint>

#include "platform/core/SharedHandle.h"
#include "platform/image/Picture.h"

namespace cvx {

enum class RenderTextureFormat : int32_t {
    ARGB32 = 0,
    R8 = 1,
};
const char* RenderTextureFormatName(RenderTextureFormat format);
int BytesPerPixel(RenderTextureFormat format);

enum class FilterMode : int32_t {
    Point = 0,
    Bilinear = 1,
};

enum class TextureWrapMode : int32_t {
    Repeat = 0,
    Clamp = 1,
};

class RenderTextureData {
public:
    RenderTextureData(int width, int height, RenderTextureFormat format);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    RenderTextureFormat format() const { return m_format; }

    FilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(FilterMode mode) { m_filterMode = mode; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    // The pixels as a picture (R8 or RGBA32, no mip chain); a pass writes
    // them, read-back and the UI read them.
    PictureData& picture() { return m_pixels; }
    const PictureData& picture() const { return m_pixels; }

    // Pool bookkeeping (RenderTexturePool only).
    bool fromPool() const { return m_fromPool; }
    bool isFree() const { return m_free; }
    void MarkPooled(bool fromPool, bool free) {
        m_fromPool = fromPool;
        m_free = free;
    }

private:
    RenderTextureFormat m_format;
    FilterMode m_filterMode = FilterMode::Point;
    TextureWrapMode m_wrapMode = TextureWrapMode::Clamp;
    PictureData m_pixels;
    bool m_fromPool = false;
    bool m_free = false;
};

// A shared, destroyable handle: every holder reads none once destroyed.
using RenderTexture = SharedHandle<RenderTextureData>;

// A target outside the pool (tests, long-lived targets).
RenderTexture CreateRenderTexture(int width, int height, RenderTextureFormat format);

}  // namespace cvx
