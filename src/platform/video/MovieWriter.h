#pragma once
// Writes an MP4 movie: H.264 video (libx264, yuv420p) with an optional AAC
// mono sound track, moov atom at the front so players can start at once.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/video/FfmpegSupport.h"

namespace cvx {

struct MovieFormat {
    int width = 0;  // even
    int height = 0; // even
    int fps = 0;    // each frame lasts exactly 1 / fps s
    bool withSound = false;
    int encoderThreads = 0;  // x264 threads; 0 lets x264 choose
    // x264's constant rate factor: 18 keeps photos free of visible loss;
    // flat screen pictures stay clean at a higher one in far fewer bytes.
    int crf = 18;
};

class MovieWriter {
public:
    static constexpr int kSoundRate = 44100;

    MovieWriter() = default;
    // Closes the file without finishing it when Finish was not reached.
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    bool Open(const std::filesystem::path& path, const MovieFormat& format, std::string* error);

    // Appends the next picture (yuv420p of the movie's size) for 1 / fps s.
    bool WriteVideo(const AVFrame& frame, std::string* error);
    // Appends `count` mono samples, at most soundFrameSize() of them; only
    // the last piece of the track may be shorter.
    bool WriteSound(const float* samples, int count, std::string* error);
    int soundFrameSize() const;
    // Samples of sound written so far.
    int64_t soundSamplesWritten() const { return m_sound.nextPts; }

    // Drains both encoders and completes the file.
    bool Finish(std::string* error);

private:
    struct Stream {
        ff::CodecContextPtr codec;
        AVStream* stream = nullptr;
        int64_t nextPts = 0;
    };
    bool OpenVideo(const MovieFormat& format, std::string* error);
    bool OpenSound(std::string* error);
    // Sends a frame (null drains) and writes every packet that comes out.
    bool Encode(Stream& s, AVFrame* frame, std::string* error);

    AVFormatContext* m_format = nullptr;
    Stream m_video;
    Stream m_sound;
    ff::PacketPtr m_packet;
    bool m_opened = false;
    bool m_finished = false;
};

}  // namespace cvx
