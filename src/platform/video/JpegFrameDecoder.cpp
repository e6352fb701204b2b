/*
 * Turns a JPEG file into a YUV 4:2:0 frame of the movie's size in video range. Decode reads the
 * file and its header, then takes one of two routes: pictures that already match are decoded
 * straight into the planes and range-compressed, all others go through RGB and are scaled and
 * centred on black. The file buffer, RGB buffer and scaler are kept between calls, so one decoder
 * serves one thread at a time.
 */
#include "platform/video/JpegFrameDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace cvx {
namespace {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>* bytes,
                   std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open picture " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The size is only meaningful for a regular file; directories and pipes are turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = "not a file: " + path.string();
        return false;
    }
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // One read may return less than asked for, so it repeats until the size from fstat is reached.
    // An interrupted call is retried; an early end, as when the file shrinks meanwhile, is a
    // failure. An empty file succeeds with no bytes and is rejected by the header parser.
    while (done < bytes->size()) {
        ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            *error = "cannot read picture " + path.string();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

// 1079 becomes 1080, and 1080 stays.
int EvenUp(int v) { return (v + 1) & ~1; }

// TurboJPEG reports damaged but decodable data as a warning; such a picture
// still makes a frame.
bool TurboFailed(tjhandle handle, int result) {
    return result != 0 && tjGetErrorCode(handle) != TJERR_WARNING;
}

}  // namespace

bool ReadJpegSize(const std::filesystem::path& path, JpegSize* size, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes, error)) return false;
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        *error = "cannot start the JPEG decoder";
        return false;
    }
    int subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &size->width, &size->height,
                                  &subsampling, &colorspace) == 0;
    // The message belongs to the handle, so it has to be taken before the handle is destroyed.
    if (!ok) *error = "not a JPEG picture: " + path.string() + " (" + tjGetErrorStr2(handle) + ")";
    tjDestroy(handle);
    return ok;
}

// A failed start leaves a null handle, which Decode reports on each call.
JpegFrameDecoder::JpegFrameDecoder(int movieWidth, int movieHeight)
    : m_width(movieWidth), m_height(movieHeight), m_jpeg(tjInitDecompress()) {}

JpegFrameDecoder::~JpegFrameDecoder() {
    if (m_jpeg) tjDestroy(m_jpeg);
    // Freeing a null scaler is allowed, as when no picture ever needed scaling.
    sws_freeContext(m_scaler);
}

ff::FramePtr JpegFrameDecoder::Decode(const std::filesystem::path& path, std::string* error) {
    if (!m_jpeg) {
        *error = "cannot start the JPEG decoder";
        return nullptr;
    }
    if (!ReadWholeFile(path, &m_file, error)) return nullptr;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(m_jpeg, m_file.data(), m_file.size(), &width, &height, &subsampling,
                            &colorspace) != 0) {
        *error = "not a JPEG picture: " + path.string() + " (" + tjGetErrorStr2(m_jpeg) + ")";
        return nullptr;
    }
    // One extra column or row is accepted and cropped: a 1280x720 movie takes 1281x721 directly,
    // while 1279x720 goes through the scaler.
    const bool fitsMovie = (width == m_width || width == m_width + 1) &&
                           (height == m_height || height == m_height + 1);
    // The direct route needs the JPEG's chroma layout to equal the frame's, since it neither
    // converts nor resamples.
    ff::FramePtr frame = subsampling == TJSAMP_420 && colorspace == TJCS_YCbCr && fitsMovie
                             ? DecodeToPlanes(width, height, error)
                             : DecodeAndFit(width, height, error);
    if (!frame) *error = "cannot decode picture " + path.string() + ": " + *error;
    return frame;
}

ff::FramePtr JpegFrameDecoder::NewFrame(int width, int height, std::string* error) const {
    ff::FramePtr frame(av_frame_alloc());
    if (!frame) {
        *error = "out of memory";
        return nullptr;
    }
    // Format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (int rc = av_frame_get_buffer(frame.get(), 0); rc < 0) {
        *error = ff::ErrorText("cannot allocate a frame", rc);
        return nullptr;
    }
    // These tags describe what both routes deliver: video-range samples with BT.601 colours. A
    // change to either conversion has to be matched here.
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_SMPTE170M;
    return frame;
}

ff::FramePtr JpegFrameDecoder::DecodeToPlanes(int width, int height, std::string* error) {
    // Planes sized for the picture; an odd last row or column is then left
    // out of the movie by the frame's smaller size.
    ff::FramePtr frame = NewFrame(EvenUp(width), EvenUp(height), error);
    if (!frame) return nullptr;
    unsigned char* planes[3] = {frame->data[0], frame->data[1], frame->data[2]};
    // The frame's rows can be padded for alignment, so the strides come from the frame and not
    // from the width.
    int strides[3] = {frame->linesize[0], frame->linesize[1], frame->linesize[2]};
    if (TurboFailed(m_jpeg, tjDecompressToYUVPlanes(m_jpeg, m_file.data(), m_file.size(), planes,
                                                    width, strides, height, 0))) {
        *error = tjGetErrorStr2(m_jpeg);
        return nullptr;
    }
    // A 1281x721 picture was decoded into planes for 1282x722; setting 1280x720 now crops it
    // without moving data. This comes before the range step, which then touches only the visible
    // samples.
    frame->width = m_width;
    frame->height = m_height;
    // JPEG samples use the full 0 to 255, but the frame is tagged as video range.
    CompressToVideoRange(frame.get());
    return frame;
}

ff::FramePtr JpegFrameDecoder::DecodeAndFit(int width, int height, std::string* error) {
    // Three bytes per pixel with no padding between rows; the scaler is given the same pitch.
    const size_t pitch = static_cast<size_t>(width) * 3;
    m_rgb.resize(pitch * static_cast<size_t>(height));
    if (TurboFailed(m_jpeg, tjDecompress2(m_jpeg, m_file.data(), m_file.size(), m_rgb.data(), width,
                                          static_cast<int>(pitch), height, TJPF_RGB, 0))) {
        *error = tjGetErrorStr2(m_jpeg);
        return nullptr;
    }
    // The largest even size with the picture's aspect that fits, centred on
    // even offsets so that the chroma planes line up.
    const double scale = std::min(static_cast<double>(m_width) / width,
                                  static_cast<double>(m_height) / height);
    // For a 500x333 picture in a 1280x720 movie the scale is about 2.162: the width of 1081.1 is
    // halved, rounded to 541 and doubled to 1082, and the height becomes 720. The lower bound of 2
    // keeps a very thin picture from vanishing.
    const int fitWidth = std::clamp(2 * static_cast<int>(std::lround(width * scale / 2)), 2, m_width);
    const int fitHeight = std::clamp(2 * static_cast<int>(std::lround(height * scale / 2)), 2, m_height);
    // In that example the margin of 99 is lowered to 98, so the picture sits one pixel left of
    // centre.
    const int left = ((m_width - fitWidth) / 2) & ~1;
    const int top = ((m_height - fitHeight) / 2) & ~1;

    ff::FramePtr frame = NewFrame(m_width, m_height, error);
    if (!frame) return nullptr;
    // Borders must be painted because a new frame's buffer is not cleared. In video range black is
    // luma 16 with neutral chroma 128. A picture that fills the frame overwrites everything, so it
    // skips this.
    if (fitWidth != m_width || fitHeight != m_height) {
        for (int y = 0; y < m_height; ++y) std::memset(frame->data[0] + y * frame->linesize[0], 16, static_cast<size_t>(m_width));
        for (int p = 1; p < 3; ++p)
            for (int y = 0; y < m_height / 2; ++y)
                std::memset(frame->data[p] + y * frame->linesize[p], 128, static_cast<size_t>(m_width / 2));
    }
    // swscale's defaults are what the movie needs: full-range RGB in, BT.601
    // video-range YUV out.
    m_scaler = sws_getCachedContext(m_scaler, width, height, AV_PIX_FMT_RGB24, fitWidth, fitHeight,
                                    AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler) {
        *error = "cannot scale the picture";
        return nullptr;
    }
    const uint8_t* source[1] = {m_rgb.data()};
    const int sourceStride[1] = {static_cast<int>(pitch)};
    // The scaler writes into the middle of the frame through offset plane pointers. Chroma has
    // half the resolution, so a left margin of 98 is 49 there; an odd margin would shift colour
    // against brightness.
    uint8_t* target[3] = {frame->data[0] + top * frame->linesize[0] + left,
                          frame->data[1] + top / 2 * frame->linesize[1] + left / 2,
                          frame->data[2] + top / 2 * frame->linesize[2] + left / 2};
    // The result is the number of rows written, so zero counts as failure too.
    if (sws_scale(m_scaler, source, sourceStride, 0, height, target, frame->linesize) <= 0) {
        *error = "cannot scale the picture";
        return nullptr;
    }
    return frame;
}

// Works in place and must run once per frame, as a second pass would squeeze the range again. Luma
// 0 becomes 16 and 255 becomes 235; the largest intermediate, 255 * 219 + 127 = 55972, still fits
// in 16 bits.
void CompressToVideoRange(AVFrame* frame) {
    // 16-bit arithmetic so that the loops vectorise; rounding to nearest.
    for (int y = 0; y < frame->height; ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x)
            row[x] = static_cast<uint8_t>(16 + static_cast<uint16_t>(row[x] * 219 + 127) / 255);
    }
    // Rounded up so that an odd size keeps its last chroma column and row.
    const int chromaWidth = (frame->width + 1) / 2, chromaHeight = (frame->height + 1) / 2;
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < chromaHeight; ++y) {
            // The 4095 below is 128 * 31, which moves the centre back to 128, plus 127 for
            // rounding. Thus 0 becomes 16, 128 stays 128 and 255 becomes 240, with a largest
            // intermediate of 61215.
            uint8_t* row = frame->data[p] + y * frame->linesize[p];
            // 128 + (c - 128) * 224 / 255, kept unsigned.
            for (int x = 0; x < chromaWidth; ++x)
                row[x] = static_cast<uint8_t>(static_cast<uint16_t>(row[x] * 224 + 4095) / 255);
        }
}

}  // namespace cvx
