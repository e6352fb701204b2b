/*
 * Turns one picture into a palette and one index byte per pixel. Quantize expands the pixels to
 * opaque RGBA, feeds all of them or a lattice of samples into a colour histogram, derives the
 * palette from it, and then maps the full picture to that palette. The attribute object, the RGBA
 * buffer and the sample buffer are kept between calls, so one instance must not run Quantize on
 * two threads at once. Each step reports failure through GifResult, and `out` is meant for use
 * only after success.
 */
#include "platform/gif/GifQuantizer.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gif/OpenMpThreadLimit.h"

namespace cvx {

namespace {

// The quantiser takes sample rows of at most this many pixels (its image
// width limit is a few million).
constexpr size_t SAMPLE_ROW = size_t{1} << 20;

// unique_ptr calls these on each early return of Quantize, and skips the call for a null pointer.
struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};
struct HistogramDeleter {
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
using Image = std::unique_ptr<liq_image, ImageDeleter>;

std::string LiqMessage(const char* what, liq_error error) {
    return std::string(what) + " (libimagequant error " + std::to_string(static_cast<int>(error)) + ")";
}

// Needs at least three bytes per source pixel, since it reads src[0] to src[2]. A fourth byte is
// stepped over and 255 written instead.
void ToOpaqueRgba(const PictureData& picture, std::vector<uint8_t>& rgba) {
    const size_t count = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height());
    const size_t step = static_cast<size_t>(BytesPerPixel(picture.format()));
    rgba.resize(count * 4);
    const uint8_t* src = picture.pixels();
    uint8_t* dst = rgba.data();
    for (size_t i = 0; i < count; ++i, src += step, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
    }
}

// One pixel in `n` on a diagonal lattice: every row and every column holds
// samples, so thin horizontal or vertical features still reach the palette.
void SampleLattice(const std::vector<uint8_t>& rgba, int width, int height, int n,
                   std::vector<uint8_t>& samples) {
    samples.clear();
    samples.reserve(rgba.size() / static_cast<size_t>(n) + 4 * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        // With n = 4, rows 0 to 3 start at x = 0, 3, 2 and 1, and row 4 starts at 0 again. The
        // outer % n turns the n of rows 0, 4, 8 into 0.
        for (int x = (n - y % n) % n; x < width; x += n)
            samples.insert(samples.end(), row + static_cast<size_t>(x) * 4, row + static_cast<size_t>(x) * 4 + 4);
    }
}

}  // namespace

GifQuantizer::GifQuantizer(GifQuantizerSettings settings) : m_settings(settings) {
    m_settings.speed = std::clamp(m_settings.speed, 1, 10);
    m_settings.dithering = std::clamp(m_settings.dithering, 0.0f, 1.0f);
    // At least 1, because SampleLattice divides by it. maxThreads needs no such bound:
    // OpenMpThreadLimit ignores values below 1.
    m_settings.paletteSampling = std::max(1, m_settings.paletteSampling);
    m_attr = liq_attr_create();
    // A constructor has no result to return, so the null pointer stays and Quantize reports it.
    if (!m_attr) return;
    liq_set_max_colors(m_attr, 256);
    liq_set_speed(m_attr, m_settings.speed);
}

GifQuantizer::~GifQuantizer() {
    if (m_attr) liq_attr_destroy(m_attr);
}

GifResult GifQuantizer::Quantize(const PictureData& picture, QuantizedFrame& out) {
    if (!m_attr) return GifResult::Fail("the colour quantiser could not be created");
    const int width = picture.width(), height = picture.height();
    ToOpaqueRgba(picture, m_rgba);

    // Lives to the end of the function, so the bound covers the histogram, the quantisation and
    // the remapping.
    OpenMpThreadLimit threads(m_settings.maxThreads);
    // The image refers to m_rgba without copying it, so the buffer must not be resized or changed
    // while the image lives.
    Image image(liq_image_create_rgba(m_attr, m_rgba.data(), width, height, 0));
    if (!image)
        return GifResult::Fail("the colour quantiser refused a " + std::to_string(width) + "x" +
                               std::to_string(height) + " picture");

    // Learn the palette from the samples, then map every pixel to it.
    std::unique_ptr<liq_histogram, HistogramDeleter> histogram(liq_histogram_create(m_attr));
    if (!histogram) return GifResult::Fail("out of memory for the colour histogram");
    liq_error error = LIQ_OK;
    if (m_settings.paletteSampling == 1) {
        error = liq_histogram_add_image(histogram.get(), m_attr, image.get());
    } else {
        SampleLattice(m_rgba, width, height, m_settings.paletteSampling, m_samples);
        const size_t count = m_samples.size() / 4;
        for (size_t first = 0; first < count && error == LIQ_OK; first += SAMPLE_ROW) {
            // The samples go in as images one row high. 2,500,000 samples make rows of 1,048,576,
            // 1,048,576 and 402,848 pixels; `first` counts pixels, hence the factor 4 for bytes.
            const int n = static_cast<int>(std::min(SAMPLE_ROW, count - first));
            Image row(liq_image_create_rgba(m_attr, m_samples.data() + first * 4, n, 1, 0));
            error = row ? liq_histogram_add_image(histogram.get(), m_attr, row.get()) : LIQ_OUT_OF_MEMORY;
        }
    }
    if (error != LIQ_OK) return GifResult::Fail(LiqMessage("the colour histogram failed", error));

    liq_result* raw = nullptr;
    error = liq_histogram_quantize(histogram.get(), m_attr, &raw);
    // Takes ownership before the error check, so both outcomes free the result.
    std::unique_ptr<liq_result, ResultDeleter> result(raw);
    if (error != LIQ_OK || !result) return GifResult::Fail(LiqMessage("colour quantisation failed", error));
    liq_set_dithering_level(result.get(), m_settings.dithering);

    out.indices.resize(m_rgba.size() / 4);
    error = liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size());
    if (error != LIQ_OK) return GifResult::Fail(LiqMessage("remapping to the palette failed", error));

    // Read after remapping: remapping may refine the palette.
    const liq_palette* palette = liq_get_palette(result.get());
    // The palette belongs to `result`, so its entries are copied out before that is destroyed.
    if (!palette || palette->count == 0 || palette->count > 256)
        return GifResult::Fail("the colour quantiser returned no palette");
    out.palette.resize(palette->count);
    for (unsigned i = 0; i < palette->count; ++i)
        out.palette[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    return GifResult::Ok();
}

}  // namespace cvx
