/*
 * Turns JPEG or PNG bytes into an RGB24 picture that fits a given side length. DecodeImageScaled
 * picks the decoder by the leading bytes; each decoder checks the size in the header before it
 * allocates pixels, asks FitWithin for the target and passes its RGB buffer to Finish. The JPEG
 * path lets TurboJPEG shrink while decoding, whereas the PNG path decodes at full size first.
 * Failures come back as an empty picture, with the reason stored through Fail when the caller gave
 * a string for it.
 */
#include "platform/image/ScaledImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDownscale.h"

namespace cvx {
namespace {

// The empty picture is the failure result, so a caller can store the reason and return in one
// statement.
Picture Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return {};
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The first two bytes are the start-of-image marker, and the third begins the marker that must
// follow it.
bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool IsPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof kSignature && std::memcmp(b.data(), kSignature, sizeof kSignature) == 0;
}

bool TooManyPixels(int width, int height) {
    // The product needs 64 bits: 65535 x 65535 is 4294836225, which does not fit in an int.
    return static_cast<int64_t>(width) * height > JpegCodec::MAX_PIXELS;
}

// Puts decoded pixels into the result, averaging them down when they are
// larger than the target.
Picture Finish(const uint8_t* pixels, int width, int height, PixelSize target, bool mipChain) {
    // The target must not exceed the decoded size on either side, as DownscaleArea requires.
    // FitWithin never enlarges, and the JPEG path picks a decoding scale that covers the target,
    // so both callers keep to this.
    Picture picture = CreatePicture(target.width, target.height, PixelFormat::RGB24, mipChain);
    if (target.width == width && target.height == height)
        std::memcpy(picture->pixels(), pixels, picture->LevelByteSize(0));
    else
        DownscaleArea(pixels, width, height, 3, picture->pixels(), target.width, target.height);
    return picture;
}

// Lets unique_ptr release the decompressor on each return path and when an allocation throws.
struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};

Picture DecodeJpeg(std::span<const uint8_t> bytes, int maxSide, bool mipChain, std::string* error) {
    std::unique_ptr<void, TjDestroy> handle(tjInitDecompress());
    if (!handle) return Fail(error, "cannot create a JPEG decompressor");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
        return Fail(error, tjGetErrorStr2(handle.get()));
    // The sides are checked before they enter any multiplication or buffer size.
    if (width <= 0 || height <= 0 || width > MAX_SOURCE_SIDE || height > MAX_SOURCE_SIDE)
        return Fail(error, "unsupported JPEG size " + SizeText(width, height));
    const PixelSize target = FitWithin(width, height, maxSide);

    // The smallest scale the decoder offers that still covers the target.
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    // Full size is the starting choice, so it stays in use when the factor list is null or no
    // smaller scale covers the target.
    int decodedWidth = width, decodedHeight = height;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom) continue;
        // For 4000x3000 and a target of 1024x768, a factor of 1/4 gives 1000x750, which is too
        // small, while 3/8 gives 1500x1125 and is accepted. TJSCALED rounds up, as the decoder
        // does, so the buffer matches what is written.
        const int w = TJSCALED(width, f), h = TJSCALED(height, f);
        if (w >= target.width && h >= target.height &&
            static_cast<int64_t>(w) * h < static_cast<int64_t>(decodedWidth) * decodedHeight) {
            decodedWidth = w;
            decodedHeight = h;
        }
    }
    // The limit applies to the scaled size, so a JPEG beyond it at full size is still accepted
    // when a smaller scale will do.
    if (TooManyPixels(decodedWidth, decodedHeight))
        return Fail(error, "JPEG too large: " + SizeText(width, height));

    // Warnings (truncated data) count as failures, as in the codec.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    std::vector<uint8_t> pixels(static_cast<size_t>(decodedWidth) * static_cast<size_t>(decodedHeight) * 3u);
    if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), pixels.data(), decodedWidth, decodedWidth * 3,
                      decodedHeight, TJPF_RGB, flags) != 0)
        return Fail(error, tjGetErrorStr2(handle.get()));
    return Finish(pixels.data(), decodedWidth, decodedHeight, target, mipChain);
}

Picture DecodePng(std::span<const uint8_t> bytes, int maxSide, bool mipChain, std::string* error) {
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Fail(error, std::string("PNG: ") + image.message);
    const auto width = static_cast<int64_t>(image.width), height = static_cast<int64_t>(image.height);
    if (width <= 0 || height <= 0 || width > MAX_SOURCE_SIDE || height > MAX_SOURCE_SIDE ||
        width * height > JpegCodec::MAX_PIXELS) {
        // A successful begin leaves libpng holding memory, which has to be freed here because the
        // finishing read is not reached.
        png_image_free(&image);
        return Fail(error, "unsupported PNG size " + std::to_string(width) + "x" + std::to_string(height));
    }
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Asking for RGB without alpha makes the finishing read composite transparent pixels onto the
    // background colour passed to it, and convert palette or grey images as well.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u);
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, pixels.data(), w * 3, nullptr)) {
        std::string why = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return Fail(error, why);
    }
    return Finish(pixels.data(), w, h, FitWithin(w, h, maxSide), mipChain);
}

}  // namespace

Picture DecodeImageScaled(std::span<const uint8_t> bytes, int maxSide, bool mipChain, std::string* error) {
    // A limit of 0 would make FitWithin return a side of 0, which DownscaleArea asserts against.
    if (maxSide < 1) return Fail(error, "no room for a picture");
    // The pixel buffers can be large, so a failed allocation is reported like any other decoding
    // failure instead of reaching the caller as an exception.
    try {
        if (IsJpeg(bytes)) return DecodeJpeg(bytes, maxSide, mipChain, error);
        if (IsPng(bytes)) return DecodePng(bytes, maxSide, mipChain, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory decoding a picture");
    }
    return Fail(error, "not a JPEG or PNG picture");
}

}  // namespace cvx
