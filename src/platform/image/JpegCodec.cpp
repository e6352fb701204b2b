#include "platform/image/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <new>
#include <utility>

namespace cvx::JpegCodec {

namespace {

// The format limit of JPEG itself; the encoder refuses anything larger.
constexpr int JPEG_MAX_SIDE = 65500;

// Per-thread library handles and buffers: creating a handle costs more than
// decoding a thumbnail, and the buffers make steady-state calls allocation
// free. TurboJPEG handles may not be shared between threads.
struct ThreadState {
    tjhandle compressor = nullptr;
    tjhandle decompressor = nullptr;
    std::vector<uint8_t> encodeBuffer;  // sized by tjBufSize, never reallocated by the library
    std::vector<uint8_t> decodeScratch; // swapped with the reused picture's pixels

    ThreadState() = default;
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
    ~ThreadState() {
        if (compressor) tjDestroy(compressor);
        if (decompressor) tjDestroy(decompressor);
    }
};

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

template <class T>
T Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return T{};
}

std::string LibraryError(tjhandle handle) {
    const char* text = tjGetErrorStr2(handle);
    return text ? std::string(text) : std::string("unknown TurboJPEG error");
}

}  // namespace

std::optional<std::vector<uint8_t>> Encode(const PictureData& picture, int quality, std::string* error) {
    using Result = std::optional<std::vector<uint8_t>>;
    const int width = picture.width(), height = picture.height();
    if (width > JPEG_MAX_SIDE || height > JPEG_MAX_SIDE)
        return Fail<Result>(error, "picture too large for JPEG: " + std::to_string(width) + "x" +
                                       std::to_string(height));
    int pixelFormat = TJPF_RGB, subsampling = TJSAMP_420;
    switch (picture.format()) {
        case PixelFormat::RGB24: break;
        case PixelFormat::RGBA32: pixelFormat = TJPF_RGBX; break;  // the fourth byte is skipped
        case PixelFormat::R8: pixelFormat = TJPF_GRAY; subsampling = TJSAMP_GRAY; break;
    }
    ThreadState& state = State();
    if (!state.compressor && !(state.compressor = tjInitCompress()))
        return Fail<Result>(error, "cannot create a JPEG compressor");

    const unsigned long bound = tjBufSize(width, height, subsampling);
    if (bound == static_cast<unsigned long>(-1)) return Fail<Result>(error, LibraryError(nullptr));
    try {
        if (state.encodeBuffer.size() < bound) {
            std::vector<uint8_t>().swap(state.encodeBuffer);  // no copy of the old contents
            state.encodeBuffer.resize(bound);
        }
        unsigned char* out = state.encodeBuffer.data();
        unsigned long size = bound;
        const int pitch = width * BytesPerPixel(picture.format());
        if (tjCompress2(state.compressor, picture.pixels(), width, pitch, height, pixelFormat, &out, &size,
                        subsampling, std::clamp(quality, 1, 100), TJFLAG_NOREALLOC) != 0) {
            Result failed = Fail<Result>(error, LibraryError(state.compressor));
            tjDestroy(state.compressor);  // a failed handle is not reused (see Decode)
            state.compressor = nullptr;
            return failed;
        }
        return std::vector<uint8_t>(out, out + size);
    } catch (const std::bad_alloc&) {
        return Fail<Result>(error, "out of memory encoding a JPEG");
    }
}

namespace {
// After a failure TurboJPEG can leave a handle in a state where every later
// call fails ("Improper call to JPEG library"): start the next one afresh.
Picture DecodeOnce(std::span<const uint8_t> bytes, const Picture& reuse, bool newWithMipChain, std::string* error);
}  // namespace

Picture Decode(std::span<const uint8_t> bytes, const Picture& reuse, bool newWithMipChain, std::string* error) {
    Picture result = DecodeOnce(bytes, reuse, newWithMipChain, error);
    ThreadState& state = State();
    if (!result && state.decompressor) {
        tjDestroy(state.decompressor);
        state.decompressor = nullptr;
    }
    return result;
}

namespace {
Picture DecodeOnce(std::span<const uint8_t> bytes, const Picture& reuse, bool newWithMipChain, std::string* error) {
    if (bytes.empty()) return Fail<Picture>(error, "no data");
    ThreadState& state = State();
    if (!state.decompressor && !(state.decompressor = tjInitDecompress()))
        return Fail<Picture>(error, "cannot create a JPEG decompressor");
    tjhandle handle = state.decompressor;

    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
        return Fail<Picture>(error, LibraryError(handle));
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        static_cast<int64_t>(width) * height > MAX_PIXELS)
        return Fail<Picture>(error, "unsupported JPEG size " + std::to_string(width) + "x" + std::to_string(height));

    // Warnings (a truncated file, corrupt entropy data) count as failures: a
    // half-grey picture must not pass for the user's photo.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    const size_t byteSize = static_cast<size_t>(width) * static_cast<size_t>(height) * 3u;
    const int pitch = width * 3;
    try {
        if (reuse) {
            // Decode beside the picture and swap buffers only on success, so
            // a failure leaves the reused picture's pixels as they were.
            std::vector<uint8_t>& scratch = state.decodeScratch;
            if (scratch.size() != byteSize) {
                if (scratch.capacity() < byteSize) std::vector<uint8_t>().swap(scratch);
                scratch.resize(byteSize);
            }
            if (tjDecompress2(handle, bytes.data(), bytes.size(), scratch.data(), width, pitch, height, TJPF_RGB,
                              flags) != 0)
                return Fail<Picture>(error, LibraryError(handle));
            reuse->Reinitialize(width, height, PixelFormat::RGB24, reuse->hasMipChain());
            std::swap(reuse->buffer(), scratch);
            return reuse;
        }
        Picture picture = CreatePicture(width, height, PixelFormat::RGB24, newWithMipChain);
        if (tjDecompress2(handle, bytes.data(), bytes.size(), picture->pixels(), width, pitch, height, TJPF_RGB,
                          flags) != 0) {
            picture.Destroy();
            return Fail<Picture>(error, LibraryError(handle));
        }
        return picture;
    } catch (const std::bad_alloc&) {
        return Fail<Picture>(error, "out of memory decoding a " + std::to_string(width) + "x" +
                                        std::to_string(height) + " JPEG");
    }
}
}  // namespace

}  // namespace cvx::JpegCodec
