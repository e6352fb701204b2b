/*
 * Turns SVG bytes into straight RGBA pixels in one pass. RasteriseFile checks the size on disk,
 * loads the bytes and hands them to Rasterise, which parses them, draws onto a Cairo surface and
 * converts that surface row by row into a new picture. Failures go through Fail, which fills the
 * optional reason and returns an empty handle.
 */
#include "platform/image/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <utility>

#include "platform/os/Files.h"

namespace cvx::SvgRaster {

namespace {

Picture Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return {};
}

// These deleters let each early return in Rasterise release what it has acquired so far.
struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes ownership of the error: the text is copied before the error is freed, so the caller must
// not use the pointer again. A null error or message yields the fallback.
std::string TakeMessage(GError* gerror, const char* fallback) {
    std::string message = gerror && gerror->message ? gerror->message : fallback;
    if (gerror) g_error_free(gerror);
    return message;
}

}  // namespace

void UnpremultiplyArgb32(const uint32_t* argb, uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t word = argb[i];
        // Shifting the whole word keeps the channel order independent of the machine's byte order.
        const uint32_t a = word >> 24;
        uint8_t* out = rgba + i * 4;
        // Avoids dividing by zero below; a fully transparent pixel has no colour to recover.
        if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        // Rounded division; a premultiplied channel never exceeds alpha in
        // Cairo's output, the clamp guards against one that does.
        const auto straight = [a](uint32_t c) {
            // With alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128, the half intensity it
            // had before premultiplication.
            const uint32_t v = (c * 255 + a / 2) / a;
            return static_cast<uint8_t>(v > 255 ? 255 : v);
        };
        out[0] = straight((word >> 16) & 0xFF);
        out[1] = straight((word >> 8) & 0xFF);
        out[2] = straight(word & 0xFF);
        out[3] = static_cast<uint8_t>(a);
    }
}

Picture Rasterise(std::span<const uint8_t> svg, int width, int height, std::string* error) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        return Fail(error, "SVG picture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    if (svg.empty()) return Fail(error, "empty SVG document");
    if (svg.size() > MAX_FILE_BYTES) return Fail(error, "SVG document too large");

    // Shared by both librsvg calls, which need it null on entry; it still is after a successful
    // parse.
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(svg.data(), svg.size(), &gerror));
    if (!handle) return Fail(error, "cannot read SVG: " + TakeMessage(gerror, "unknown error"));

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through the object's status and does not return null, so testing the
    // pointer would miss it.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return Fail(error, "cannot create a drawing surface");
    {
        // The inner scope ends the context before the surface's memory is read.
        std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return Fail(error, "cannot create a drawing context");
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &gerror))
            return Fail(error, "cannot draw SVG: " + TakeMessage(gerror, "unknown error"));
    }
    // Cairo requires a flush before its pixels are accessed directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface.get());

    Picture picture = CreatePicture(width, height, PixelFormat::RGBA32, false);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The source advances by Cairo's stride, which may include padding, while the picture's rows
    // are tightly packed.
    const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
    uint8_t* out = picture->pixels();
    const auto rowPixels = static_cast<size_t>(width);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        // Cairo rows are 4-byte aligned words (the stride is a multiple of 4).
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const void*>(data + y * stride));
        UnpremultiplyArgb32(row, out + y * rowPixels * 4, rowPixels);
    }
    return picture;
}

Picture RasteriseFile(const std::filesystem::path& path, int width, int height, std::string* error) {
    std::error_code ec;
    // Checked before reading, so an oversized file is not loaded. Rasterise tests the bytes
    // actually read again, which covers a file that grew in between.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(error, "cannot read " + path.string() + ": " + ec.message());
    if (size > MAX_FILE_BYTES) return Fail(error, "SVG document too large: " + path.string());
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Fail(error, "cannot read " + path.string());
    // Collected locally so that the path can be put in front, whether or not the caller wants a
    // reason.
    std::string reason;
    Picture picture = Rasterise(*bytes, width, height, &reason);
    if (!picture) return Fail(error, path.string() + ": " + reason);
    return picture;
}

}  // namespace cvx::SvgRaster
