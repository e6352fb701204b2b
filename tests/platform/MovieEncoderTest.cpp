/*
 * Runs movie jobs end to end: painted JPEGs and a generated sine go in, and the resulting MP4 is
 * demuxed and decoded again with FFmpeg to see what a player would get. WriteJpeg and WriteWav
 * make the input, and ReadMovie gathers its findings in a MovieInfo for the checks. The encoder
 * works in the background on one job at a time, so a test waits for isDone before it reads the
 * path or starts the next job. The fixture gives each test its own directory tree and redirects
 * the shared path settings into it until TearDown.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/desktop/Gallery.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/video/MovieEncoder.h"
#include "platform/video/MovieJob.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    uint8_t r, g, b;
};
using Painter = std::function<Rgb(int x, int y)>;

Painter Flat(Rgb c) {
    return [c](int, int) { return c; };
}

// Distinct content per picture so that every frame carries real data.
Painter Pattern(int seed) {
    // The masks let the values wrap within a byte. With seed 1, the pixel at (100, 0) gets 300 +
    // 17 = 317, which wraps to 61, then 5 and 50 + 29 = 79.
    return [seed](int x, int y) {
        return Rgb{static_cast<uint8_t>((x * 3 + seed * 17) & 0xFF), static_cast<uint8_t>((y * 2 + seed * 5) & 0xFF),
                   static_cast<uint8_t>(((x + y) / 2 + seed * 29) & 0xFF)};
    };
}

// Paints the picture pixel by pixel and compresses it at quality 90. The subsampling can be chosen
// because the encoder has to cope with JPEGs whose colour planes differ in size.
void WriteJpeg(const fs::path& path, int width, int height, const Painter& paint,
               int subsampling = TJSAMP_420) {
    // The sides are widened before multiplying, so the byte count is not worked out in int.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = paint(x, y);
            unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    tjhandle tj = tjInitCompress();
    ASSERT_NE(tj, nullptr);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The null buffer and zero size ask TurboJPEG to allocate the output itself; the pitch of 0
    // means rows without padding.
    ASSERT_EQ(tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, subsampling, 90, 0), 0);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and complete when the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    // The buffer came from TurboJPEG's own allocator and has to go back through tjFree.
    tjFree(jpeg);
    tjDestroy(tj);
}

// A 440 Hz sine at half scale in every channel.
void WriteWav(const fs::path& path, double seconds, int rate, int channels, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    // The caller names just the sample format; the WAV container is added here. libsndfile
    // converts the floats below to that format while writing.
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // Half a second at 44100 Hz is 22050 frames. Zero seconds gives no frames and so a valid WAV
    // without sound, which one of the tests needs.
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate));
    // sf_writef_float counts frames, not single samples: a stereo frame takes two floats from the
    // interleaved buffer.
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(f);
}

// One pixel as stored in the Y, U and V planes. The initial -1 lies outside the range of a plane
// byte and cannot pass for a real sample.
struct PlaneSample {
    int y = -1, u = -1, v = -1;
};

// What a player finds in a movie file.
struct MovieInfo {
    bool opened = false;
    double duration = 0;
    int videoStreams = 0, audioStreams = 0;
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    int pixelFormat = -1;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    double fps = 0;
    double videoDuration = 0;
    // Packets are counted as they are read from the file and frames as they leave the decoder, so
    // a picture that is stored but cannot be decoded shows as a difference between the two.
    int videoPackets = 0;
    int decodedFrames = 0;
    int decodeErrors = 0;
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0, channels = 0;
    // A start of -1 stands for no sound track or a track without a start time, and so cannot be
    // mistaken for a start at zero.
    double audioStart = -1, audioDuration = 0;
    double audioRms = 0;
    std::vector<std::vector<PlaneSample>> samples;  // per decoded frame, at the probe points
};

// Turns ticks of a time base into seconds: 176400 ticks of 1/44100 are 4.0.
double Seconds(int64_t t, AVRational base) { return static_cast<double>(t) * av_q2d(base); }

// Opens the file, copies what the headers say, then decodes the streams to count frames and take
// samples. If the file cannot be opened, the result keeps its defaults with opened false. The
// probes are pixel positions in the movie; each decoded video frame adds one row to samples, in
// the order of the probes.
MovieInfo ReadMovie(const fs::path& path, const std::vector<std::pair<int, int>>& probes = {}) {
    MovieInfo info;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return info;
    avformat_find_stream_info(fmt, nullptr);
    info.opened = true;
    info.duration = Seconds(fmt->duration, AVRational{1, AV_TIME_BASE});
    // Indexed by stream number. An entry stays null if the stream has no decoder, and streams from
    // the ninth on are ignored.
    AVCodecContext* decoders[8] = {};
    for (unsigned i = 0; i < fmt->nb_streams && i < 8; ++i) {
        AVStream* st = fmt->streams[i];
        const AVCodecParameters* par = st->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (codec) {
            decoders[i] = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(decoders[i], par);
            // Has to be set before avcodec_open2, which is where the decoder sets up its threads.
            decoders[i]->thread_count = 1;
            avcodec_open2(decoders[i], codec, nullptr);
        }
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++info.videoStreams;
            info.videoCodec = par->codec_id;
            info.width = par->width, info.height = par->height;
            info.pixelFormat = par->format;
            info.range = par->color_range;
            info.matrix = par->color_space;
            info.fps = av_q2d(st->avg_frame_rate);
            info.videoDuration = Seconds(st->duration, st->time_base);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++info.audioStreams;
            info.audioCodec = par->codec_id;
            info.sampleRate = par->sample_rate;
            info.channels = par->ch_layout.nb_channels;
            info.audioStart = st->start_time == AV_NOPTS_VALUE ? -1 : Seconds(st->start_time, st->time_base);
            info.audioDuration = Seconds(st->duration, st->time_base);
        }
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double sumSquares = 0;
    int64_t audioSamples = 0;
    // Takes the frames the decoder has ready, until it wants more input or has ended. One packet
    // may yield no frame or several, so this runs after each packet and once more after the flush.
    auto drain = [&](unsigned index) {
        AVCodecContext* dec = decoders[index];
        while (avcodec_receive_frame(dec, frame) == 0) {
            if (dec->codec_type == AVMEDIA_TYPE_VIDEO) {
                ++info.decodedFrames;
                std::vector<PlaneSample> row;
                // Rows are reached through linesize, which may be larger than the width. The
                // colour planes of 4:2:0 have half the width and height, so probe (540, 180) reads
                // luma there and chroma at column 270 of row 90.
                for (auto [x, y] : probes)
                    row.push_back({frame->data[0][y * frame->linesize[0] + x],
                                   frame->data[1][y / 2 * frame->linesize[1] + x / 2],
                                   frame->data[2][y / 2 * frame->linesize[2] + x / 2]});
                info.samples.push_back(row);
            } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
                // Planar float keeps each channel in a plane of its own, so the loudness is
                // measured on the first channel. Sound decoded to another sample format is not
                // measured and leaves audioRms at 0.
                const auto* s = reinterpret_cast<const float*>(frame->data[0]);
                for (int k = 0; k < frame->nb_samples; ++k) sumSquares += static_cast<double>(s[k]) * static_cast<double>(s[k]);
                audioSamples += frame->nb_samples;
            }
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        const auto index = static_cast<unsigned>(pkt->stream_index);
        if (index < 8 && decoders[index]) {
            if (decoders[index]->codec_type == AVMEDIA_TYPE_VIDEO) ++info.videoPackets;
            // A packet the decoder rejects is counted and reading goes on, so one damaged picture
            // does not hide the rest.
            if (avcodec_send_packet(decoders[index], pkt) < 0) ++info.decodeErrors;
            drain(index);
        }
        av_packet_unref(pkt);
    }
    for (unsigned i = 0; i < 8; ++i)
        if (decoders[i]) {
            // A null packet tells the decoder that the input has ended, and it hands out the
            // frames it was still holding back. Without this the last pictures would be missing
            // from decodedFrames.
            avcodec_send_packet(decoders[i], nullptr);
            drain(i);
            avcodec_free_context(&decoders[i]);
        }
    // Without sound samples the division is skipped and the RMS stays 0.
    if (audioSamples > 0) info.audioRms = std::sqrt(sumSquares / static_cast<double>(audioSamples));
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return info;
}

// The top-level MP4 boxes in file order.
std::vector<std::string> TopLevelBoxes(const fs::path& path) {
    // Walks from box to box by their sizes without looking inside. An unreadable file gives an
    // empty list.
    std::vector<std::string> boxes;
    auto bytes = ReadFileBytes(path);
    if (!bytes) return boxes;
    size_t at = 0;
    while (at + 8 <= bytes->size()) {
        // A box begins with its size as a big-endian 32-bit number, counting the header itself,
        // and then four letters of type. If the first box has size 32, the next one starts at byte
        // 32.
        uint64_t size = (uint64_t{(*bytes)[at]} << 24) | (uint64_t{(*bytes)[at + 1]} << 16) |
                        (uint64_t{(*bytes)[at + 2]} << 8) | (*bytes)[at + 3];
        boxes.emplace_back(reinterpret_cast<const char*>(bytes->data() + at + 4), 4);
        // Size 1 is the marker for a large box, whose real 64-bit size follows the type.
        if (size == 1 && at + 16 <= bytes->size()) {
            size = 0;
            for (int k = 0; k < 8; ++k) size = (size << 8) | (*bytes)[at + 8 + static_cast<size_t>(k)];
        }
        // A size under 8 would not even cover the header. It includes 0, which means the box runs
        // to the end of the file, and with it the loop would never move on.
        if (size < 8) break;
        at += size;
    }
    return boxes;
}

// Returns v.size() if the name is missing, which is larger than any real index. A missing box
// therefore fails a less-than comparison without a check of its own.
size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// Sets up a separate root for each test and sends the data directory and both gallery folders into
// it, so that nothing reaches the user's own folders. The overrides are shared by the process, so
// TearDown has to take them back before the next test.
class MovieEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Guid keeps test processes that run at the same time out of each other's files.
        m_root = fs::temp_directory_path() / ("cvx-movie-test-" + NewGuid());
        fs::create_directories(m_root / "images");
        Paths::SetDataDirOverride(m_root / "data");
        Gallery::SetBaseDirsOverride(m_root / "Videos", m_root / "Pictures");
    }
    void TearDown() override {
        Gallery::ClearBaseDirsOverride();
        Paths::ClearOverrides();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path Image(const std::string& name) const { return m_root / "images" / name; }

    // The names start at frame0.jpg on each call, so a second call in the same test writes over
    // the pictures of the first. Picture i uses seed i.
    std::vector<fs::path> WritePictures(int count, int width, int height) const {
        std::vector<fs::path> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(Image("frame" + std::to_string(i) + ".jpg"));
            WriteJpeg(paths.back(), width, height, Pattern(i));
        }
        return paths;
    }

    // Returns false after a minute instead of hanging, and leaves it to the caller to fail the
    // test.
    static bool WaitDone(const MovieEncoder& encoder) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!encoder.isDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A directory that does not exist sets ec and gives an empty list, so a test may ask about an
    // output folder that was never made.
    static std::vector<fs::path> FilesIn(const fs::path& dir) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
        return files;
    }

    // Runs one movie job to its end and returns the reported path.
    static std::string MakeMovie(MovieEncoder& encoder, std::vector<fs::path> images,
                                 std::optional<fs::path> sound, int fps) {
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns a string. A failed job comes back as an empty path.
        EXPECT_TRUE(encoder.createVideo(std::move(images), std::move(sound), fps));
        EXPECT_TRUE(WaitDone(encoder));
        return encoder.getVideoPath();
    }

    fs::path m_root;
};

TEST_F(MovieEncoderTest, MakesAFastStartMovieOfEveryPictureWithTheSoundFromZero) {
    const auto images = WritePictures(24, 320, 240);
    const fs::path wav = Image("track.wav");
    // Four seconds of sound match 24 pictures at 6 per second, so both tracks should end together.
    WriteWav(wav, 4.0, 44100, 1, SF_FORMAT_PCM_16);

    MovieEncoder encoder;
    EXPECT_TRUE(encoder.isDone());  // nothing started yet
    ASSERT_TRUE(encoder.createVideo(images, wav, 6));
    ASSERT_TRUE(WaitDone(encoder));
    const fs::path movie = encoder.getVideoPath();
    ASSERT_FALSE(movie.empty());
    EXPECT_TRUE(fs::is_regular_file(movie));
    EXPECT_EQ(movie.parent_path(), MovieEncoder::OutputDirectory());
    EXPECT_EQ(movie.extension(), ".mp4");
    // Counting the files of the whole directory also catches a working file that was not renamed
    // or removed.
    EXPECT_EQ(FilesIn(MovieEncoder::OutputDirectory()).size(), 1u) << "a temporary file was left";

    const MovieInfo info = ReadMovie(movie);
    ASSERT_TRUE(info.opened);
    EXPECT_EQ(info.videoStreams, 1);
    EXPECT_EQ(info.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(info.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(info.range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(info.matrix, AVCOL_SPC_SMPTE170M);
    EXPECT_DOUBLE_EQ(info.fps, 6.0);
    EXPECT_EQ(info.videoPackets, 24);
    EXPECT_EQ(info.decodedFrames, 24);
    EXPECT_EQ(info.decodeErrors, 0);
    // The length of the video is exact, 24 / 6 s. The sound gets 0.03 s of slack because AAC codes
    // blocks of 1024 samples, about 0.023 s at 44100 Hz.
    EXPECT_NEAR(info.videoDuration, 4.0, 1e-6);
    EXPECT_NEAR(info.duration, 4.0, 0.03);

    EXPECT_EQ(info.audioStreams, 1);
    EXPECT_EQ(info.audioCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 1);
    EXPECT_NEAR(info.audioStart, 0.0, 1e-6);
    EXPECT_NEAR(info.audioDuration, 4.0, 0.03);
    // A sine has an RMS of its peak divided by the square root of two, here about 0.354. Silence,
    // clipping or a wrong gain would miss it.
    EXPECT_NEAR(info.audioRms, 0.5 / std::sqrt(2.0), 0.02);

    const auto boxes = TopLevelBoxes(movie);
    // Makes sure there is an mdat box at all; otherwise its index would be the size of the list
    // and the next check would pass for any moov. With moov in front, a player has the index
    // before the media data arrives.
    ASSERT_LT(IndexOf(boxes, "mdat"), boxes.size());
    EXPECT_LT(IndexOf(boxes, "moov"), IndexOf(boxes, "mdat")) << "not fast-start";
}

// Players must see JPEG's colours: white, black and red land on their
// video-range values, whichever way the picture was decoded.
TEST_F(MovieEncoderTest, KeepsColoursAndLetterboxesPicturesOfOtherShapes) {
    // Three stripes of about a third of 640 columns: white up to 212, black up to 425, red from
    // 426 on.
    const Painter stripes = [](int x, int) {
        return x < 213 ? Rgb{255, 255, 255} : x < 426 ? Rgb{0, 0, 0} : Rgb{255, 0, 0};
    };
    std::vector<fs::path> images = {Image("odd.jpg"), Image("444.jpg"), Image("narrow.jpg"),
                                    Image("wide.jpg"), Image("gray.jpg"), Image("odd2.jpg")};
    // The first picture is 641 by 361, yet the movie is expected to be 640 by 360: 4:2:0 stores
    // one colour sample per two by two pixels, so the sides have to be even.
    WriteJpeg(images[0], 641, 361, stripes);                           // straight to planes, odd sides
    WriteJpeg(images[1], 640, 360, stripes, TJSAMP_444);               // right size, other sampling
    WriteJpeg(images[2], 320, 360, Flat({255, 255, 255}));             // bars left and right
    WriteJpeg(images[3], 1280, 180, Flat({255, 255, 255}));            // bars above and below
    WriteJpeg(images[4], 641, 361, Flat({255, 255, 255}), TJSAMP_GRAY);
    WriteJpeg(images[5], 641, 361, stripes);

    MovieEncoder encoder;
    // The first three probes lie well inside the white, black and red stripes. The fourth, near
    // the left edge, and the fifth, near the top, are where bars appear.
    const std::vector<std::pair<int, int>> probes = {{100, 180}, {320, 180}, {540, 180}, {20, 180}, {320, 20}};
    const std::string movie = MakeMovie(encoder, images, std::nullopt, 6);
    ASSERT_FALSE(movie.empty());
    const MovieInfo info = ReadMovie(movie, probes);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 360);
    EXPECT_EQ(info.audioStreams, 0);
    ASSERT_EQ(info.decodedFrames, 6);
    EXPECT_EQ(info.decodeErrors, 0);

    // JPEG and H.264 are both lossy, so each plane may be off by 4. A mix-up of full and video
    // range would be far larger: black would read 0 instead of 16.
    auto expectNear = [](PlaneSample s, PlaneSample want, const std::string& what) {
        EXPECT_NEAR(s.y, want.y, 4) << what;
        EXPECT_NEAR(s.u, want.u, 4) << what;
        EXPECT_NEAR(s.v, want.v, 4) << what;
    };
    // BT.601 values in video range, where luma runs from 16 to 235 and 128 is neutral in both
    // colour planes.
    const PlaneSample white{235, 128, 128}, black{16, 128, 128}, red{82, 90, 240};
    // These three frames show the stripes: two with odd sides, first and last, and one with
    // full-size colour planes.
    for (int f : {0, 1, 5}) {
        const std::string what = "frame " + std::to_string(f);
        expectNear(info.samples[static_cast<size_t>(f)][0], white, what + " white");
        expectNear(info.samples[static_cast<size_t>(f)][1], black, what + " black");
        expectNear(info.samples[static_cast<size_t>(f)][2], red, what + " red");
    }
    // 320x360 fills 320 columns in the middle; 1280x180 becomes 640x90.
    expectNear(info.samples[2][1], white, "narrow picture");
    // The picture takes columns 160 to 479, since (640 - 320) / 2 = 160, so column 20 lies in the
    // bar.
    expectNear(info.samples[2][3], black, "bar beside the narrow picture");
    expectNear(info.samples[2][4], white, "narrow picture, top");
    // At 90 rows high the picture covers rows 135 to 224: row 180 is inside it, and row 20 is in
    // the bar above.
    expectNear(info.samples[3][1], white, "wide picture");
    expectNear(info.samples[3][3], white, "wide picture, left");
    expectNear(info.samples[3][4], black, "bar above the wide picture");
    // A grey JPEG has no colour planes, so the neutral 128 has to be filled in on the way to the
    // movie.
    expectNear(info.samples[4][1], white, "grey picture");
}

// Screen recordings need fewer bytes than photos: a higher rate factor
// gives a smaller movie of the same pictures, still complete.
TEST_F(MovieEncoderTest, AHigherRateFactorMakesASmallerMovie) {
    const auto images = WritePictures(12, 320, 240);
    std::vector<uintmax_t> sizes;
    for (int crf : {18, 30}) {
        MovieRequest request{images, std::nullopt, 6};
        const fs::path out = m_root / ("crf" + std::to_string(crf) + ".mp4");
        std::string error;
        MovieJobOptions options;
        options.crf = crf;
        // Calls the job directly instead of going through MovieEncoder, since here the rate factor
        // and the output path can be passed in. It returns when the movie is finished, so the size
        // can be read at once.
        ASSERT_TRUE(BuildMovie(request, out, std::atomic<bool>{false}, &error, options)) << error;
        sizes.push_back(fs::file_size(out));
    }
    // Asks for a clear gain, not just any: if the movie at 18 has 1000 bytes, the one at 30 must
    // stay under 750.
    EXPECT_LT(sizes[1], sizes[0] * 3 / 4);
}

TEST_F(MovieEncoderTest, ReadsAnyPcmSoundAsMono44100) {
    struct Case {
        const char* name;
        int rate, channels, format;
    };
    // Together these cover sample rates above, below and at 44100 Hz, two channels and one, and
    // integer and float samples.
    const Case cases[] = {
        {"stereo 48 kHz 24-bit", 48000, 2, SF_FORMAT_PCM_24},
        {"mono 22050 Hz float", 22050, 1, SF_FORMAT_FLOAT},
        {"mono 44100 Hz 8-bit", 44100, 1, SF_FORMAT_PCM_U8},
    };
    const auto images = WritePictures(12, 160, 120);
    MovieEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path wav = Image(std::string(c.name) + ".wav");
        WriteWav(wav, 2.0, c.rate, c.channels, c.format);
        const std::string movie = MakeMovie(encoder, images, wav, 6);
        ASSERT_FALSE(movie.empty());
        const MovieInfo info = ReadMovie(movie);
        EXPECT_EQ(info.decodedFrames, 12);
        EXPECT_EQ(info.audioCodec, AV_CODEC_ID_AAC);
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 1);
        EXPECT_NEAR(info.audioStart, 0.0, 1e-6);
        // Twelve pictures at 6 per second last as long as the 2 s of sound. Samples taken over
        // without resampling would change this length: 96000 of them at 44100 Hz would last about
        // 2.18 s.
        EXPECT_NEAR(info.audioDuration, 2.0, 0.03);
        // Both stereo channels carry the same sine, so averaging them keeps the level, while
        // adding them would double it.
        EXPECT_NEAR(info.audioRms, 0.5 / std::sqrt(2.0), 0.02);
    }
}

TEST_F(MovieEncoderTest, ShortMoviesAndSoundsOfAnyLengthArePlayable) {
    struct Case {
        const char* name;
        int pictures;
        double soundSeconds;  // negative: no sound
        double videoSeconds;
        double audioSeconds;  // 0: no sound track in the file
    };
    const Case cases[] = {
        {"one picture", 1, -1, 1.0 / 6, 0},
        {"empty sound", 6, 0, 1.0, 0},  // an empty track is left out
        {"sound outlasting the pictures", 6, 3.0, 1.0, 3.0},
        {"sound shorter than the pictures", 12, 0.5, 2.0, 0.5},
    };
    MovieEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fs::path> wav;
        // Zero is a real case, a WAV file without samples, and differs from the negative value
        // that passes no sound at all.
        if (c.soundSeconds >= 0) {
            wav = Image(std::string(c.name) + ".wav");
            WriteWav(*wav, c.soundSeconds, 44100, 1, SF_FORMAT_PCM_16);
        }
        const std::string movie = MakeMovie(encoder, WritePictures(c.pictures, 160, 120), wav, 6);
        ASSERT_FALSE(movie.empty());
        const MovieInfo info = ReadMovie(movie);
        EXPECT_EQ(info.decodedFrames, c.pictures);
        EXPECT_EQ(info.decodeErrors, 0);
        // The pictures alone set the length of the video track: six of them last 1.0 s even under
        // 3 s of sound, and a single one lasts a sixth of a second.
        EXPECT_NEAR(info.videoDuration, c.videoSeconds, 1e-6);
        EXPECT_EQ(info.audioStreams, c.audioSeconds > 0 ? 1 : 0);
        // Without a sound track audioStart is -1, so the start and length are checked only where a
        // track is expected.
        if (c.audioSeconds > 0) {
            EXPECT_NEAR(info.audioStart, 0.0, 1e-6);
            EXPECT_NEAR(info.audioDuration, c.audioSeconds, 0.03);
        }
    }
}

TEST_F(MovieEncoderTest, FailedJobsReportNoPathLogTheReasonAndLeaveNothing) {
    const auto images = WritePictures(3, 160, 120);
    const fs::path notSound = Image("notes.wav");
    std::ofstream(notSound) << "not a sound";
    const fs::path notPicture = Image("notes.jpg");
    std::ofstream(notPicture) << "not a picture";
    struct Case {
        const char* name;
        std::vector<fs::path> images;
        std::optional<fs::path> sound;
        int fps;
        const char* reason;
    };
    // Covers a bad picture at the start, in the middle and at the end of the list, so that jobs
    // fail at different points of their work. The reason is the text the log must contain, often
    // the name of the file at fault.
    const Case cases[] = {
        {"no pictures", {}, std::nullopt, 6, "no pictures"},
        {"missing picture", {images[0], Image("gone.jpg"), images[2]}, std::nullopt, 6, "gone.jpg"},
        {"missing first picture", {Image("gone.jpg"), images[1]}, std::nullopt, 6, "gone.jpg"},
        {"not a JPEG", {images[0], notPicture}, std::nullopt, 6, "notes.jpg"},
        {"unreadable sound", images, notSound, 6, "notes.wav"},
        {"missing sound", images, Image("gone.wav"), 6, "gone.wav"},
        {"no frame rate", images, std::nullopt, 0, "frame rate"},
    };
    // The same encoder goes through all the cases, so a failure that left it busy or kept an old
    // path would show in the next one.
    MovieEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // MakeMovie also expects createVideo to return true: bad input does not make the call
        // refuse the job, and the failure shows later as an empty path and a log entry.
        EXPECT_EQ(MakeMovie(encoder, c.images, c.sound, c.fps), "");
        EXPECT_TRUE(log.Contains("movie failed")) << "no reason logged";
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(FilesIn(MovieEncoder::OutputDirectory()).empty()) << "left a file behind";
    }
    // The service is still usable after failures.
    EXPECT_FALSE(MakeMovie(encoder, images, std::nullopt, 6).empty());
}

TEST_F(MovieEncoderTest, RefusesAJobWhileOneRunsAndCancelsOnDestruction) {
    // Sixty pictures keep the job running long enough for the calls below to meet it still at
    // work.
    const auto images = WritePictures(60, 320, 240);
    {
        LogCapture log;
        MovieEncoder encoder;
        ASSERT_TRUE(encoder.createVideo(images, std::nullopt, 6));
        EXPECT_FALSE(encoder.isDone());
        EXPECT_EQ(encoder.getVideoPath(), "");  // nothing while running
        EXPECT_FALSE(encoder.createVideo(images, std::nullopt, 12));
        EXPECT_FALSE(encoder.saveVideoToGallery(images[0], false));
        // One refusal for the second movie and one for the gallery save, since both kinds of job
        // share the single slot.
        EXPECT_EQ(log.Count("refused"), 2u);
        ASSERT_TRUE(WaitDone(encoder));
        const std::string movie = encoder.getVideoPath();
        ASSERT_FALSE(movie.empty());
        EXPECT_EQ(ReadMovie(movie).decodedFrames, 60);  // the first job was not disturbed
        // Removed so that the check at the end of the test sees just what the cancelled job may
        // have left.
        fs::remove(movie);
    }
    {
        MovieEncoder encoder;
        ASSERT_TRUE(encoder.createVideo(images, std::nullopt, 6));
    }  // destroyed mid-job
    // The destructor has returned by now, so the job must have ended and cleaned up after itself;
    // a thread still writing could leave a file here.
    EXPECT_TRUE(FilesIn(MovieEncoder::OutputDirectory()).empty());
}

TEST_F(MovieEncoderTest, SavesMoviesAndGifsToTheirGalleryFolders) {
    MovieEncoder encoder;
    EXPECT_TRUE(encoder.requestPermissionIfNecessary());
    const std::string movie = MakeMovie(encoder, WritePictures(4, 160, 120), std::nullopt, 6);
    ASSERT_FALSE(movie.empty());
    // A name with spaces and a digit at its end, to show that the gallery copy keeps the name as
    // it is.
    const fs::path named = fs::path(movie).parent_path() / "My film 2.mp4";
    fs::rename(movie, named);

    ASSERT_TRUE(encoder.saveVideoToGallery(named, false));
    ASSERT_TRUE(WaitDone(encoder));
    EXPECT_EQ(fs::path(encoder.getVideoPath()), m_root / "Videos" / "Clayvoxen" / "My film 2.mp4");
    // Reading both files shows that the content matches and that saving copies the movie, leaving
    // the original where it was.
    EXPECT_EQ(ReadFileBytes(encoder.getVideoPath()), ReadFileBytes(named));

    ASSERT_TRUE(encoder.saveVideoToGallery(named, false));
    ASSERT_TRUE(WaitDone(encoder));
    // The name is taken by the first save, so the second copy gets a number instead of replacing
    // it.
    EXPECT_EQ(fs::path(encoder.getVideoPath()), m_root / "Videos" / "Clayvoxen" / "My film 2 (2).mp4");

    const fs::path gif = Image("Loop.gif");
    // The six signature bytes are enough, as the test checks only where the file ends up.
    std::ofstream(gif) << "GIF89a";
    ASSERT_TRUE(encoder.saveVideoToGallery(gif, true));
    ASSERT_TRUE(WaitDone(encoder));
    EXPECT_EQ(fs::path(encoder.getVideoPath()), m_root / "Pictures" / "Clayvoxen" / "Loop.gif");

    {
        LogCapture log;
        // A missing file is accepted as a job and fails while running, so the call returns true
        // and the empty path tells the outcome.
        ASSERT_TRUE(encoder.saveVideoToGallery(Image("gone.mp4"), false));
        ASSERT_TRUE(WaitDone(encoder));
        EXPECT_EQ(encoder.getVideoPath(), "");
        EXPECT_TRUE(log.Contains("gone.mp4"));
    }
    {
        LogCapture log;
        encoder.SetPermissionGranted(false);
        EXPECT_FALSE(encoder.requestPermissionIfNecessary());
        // The return value is left unchecked; what counts is that the encoder is done, reports no
        // path and logs the missing permission.
        encoder.saveVideoToGallery(named, false);
        ASSERT_TRUE(WaitDone(encoder));
        EXPECT_EQ(encoder.getVideoPath(), "");
        EXPECT_TRUE(log.Contains("permission"));
        // Still the two copies saved above, so nothing was written without permission.
        EXPECT_EQ(FilesIn(m_root / "Videos" / "Clayvoxen").size(), 2u);
    }
}

}  // namespace
}  // namespace cvx
