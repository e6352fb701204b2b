/*
 * Maps render target formats to names, pixel sizes and the picture format that stores them, and
 * creates targets on top of a PictureData.
 */
#include "platform/gpu/RenderTexture.h"

namespace cvx {

const char* RenderTextureFormatName(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32: return "ARGB32";
        case RenderTextureFormat::R8: return "R8";
    }
    return "Unknown";
}

// Has to agree with StorageFormat below: one byte for R8, four for everything else.
int BytesPerPixel(RenderTextureFormat format) { return format == RenderTextureFormat::R8 ? 1 : 4; }

namespace {
PixelFormat StorageFormat(RenderTextureFormat format) {
    return format == RenderTextureFormat::R8 ? PixelFormat::R8 : PixelFormat::RGBA32;
}
}  // namespace

RenderTextureData::RenderTextureData(int width, int height, RenderTextureFormat format)
    : m_format(format), m_pixels(width, height, StorageFormat(format), false) {}

RenderTexture CreateRenderTexture(int width, int height, RenderTextureFormat format) {
    return RenderTexture::Make(width, height, format);
}

}  // namespace cvx
