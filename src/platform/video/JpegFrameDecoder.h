#pragma once
// Turns JPEG files into the movie's video frames: limited-range yuv420p
// (BT.601) at the movie's size.
//
// A 4:2:0 picture of the movie's size (or one pixel larger, when the movie
// dropped an odd side) is decoded straight into the frame's planes, and only
// its levels are mapped from full to video range, so no colour conversion
// runs. Any other picture is decoded to RGB and scaled to fit the movie's size
// with its aspect kept, black bars filling the rest.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/FfmpegSupport.h"

struct SwsContext;

namespace cvx {

struct JpegSize {
    int width = 0;
    int height = 0;
};

// Reads the size from the JPEG's header; false with `error` when the file
// cannot be read or is no JPEG.
bool ReadJpegSize(const std::filesystem::path& path, JpegSize* size, std::string* error);

// One decoder per thread: it keeps its TurboJPEG handle, scaler and file
// buffer between pictures.
class JpegFrameDecoder {
public:
    JpegFrameDecoder(int movieWidth, int movieHeight);
    ~JpegFrameDecoder();
    JpegFrameDecoder(const JpegFrameDecoder&) = delete;
    JpegFrameDecoder& operator=(const JpegFrameDecoder&) = delete;

    // A new frame holding the picture at `path`; null with `error` on failure.
    ff::FramePtr Decode(const std::filesystem::path& path, std::string* error);

private:
    ff::FramePtr DecodeToPlanes(int width, int height, std::string* error);
    ff::FramePtr DecodeAndFit(int width, int height, std::string* error);
    ff::FramePtr NewFrame(int width, int height, std::string* error) const;

    int m_width;
    int m_height;
    void* m_jpeg = nullptr;  // tjhandle
    SwsContext* m_scaler = nullptr;
    std::vector<unsigned char> m_file;
    std::vector<unsigned char> m_rgb;
};

// Maps full-range (0..255) Y, Cb and Cr samples of a yuv420p frame to video
// range (16..235, 16..240) in place, over the frame's width and height.
void CompressToVideoRange(AVFrame* frame);

}  // namespace cvx
