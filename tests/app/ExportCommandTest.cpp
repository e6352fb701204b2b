// The export and import commands, run as a user runs them, on projects the
// store made; what they write is read back with FFmpeg's and giflib's own
// readers.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "common/ShellCommand.h"
#include "export/ExportFixture.h"
#include "export/VideoExporter.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::MakeStoredProject;

class ExportCommand : public ::testing::Test {
protected:
    // Members are initialised before the constructor body, so the temporary directory in `data` is
    // in place when the instance is first asked for here.
    ExportCommand() { AppData::instance(); }
    // HOME, the user directories and the data directory all in the sandbox;
    // runs in `cwd` (the sandbox when empty).
    test::CommandResult Run(const std::string& args, const fs::path& cwd = {}) {
        // The working directory matters for exports without -o: the archive test passes its own
        // directory and expects the zip to land there.
        const fs::path where = cwd.empty() ? data.path() : cwd;
        // With && a failed cd stops the command from running in the wrong place. HOME is the data
        // directory itself, so the default Pictures folder ends up inside the sandbox as well.
        return test::RunShellCommand("cd '" + where.string() + "' && env HOME='" + data.path().string() +
                                     "' XDG_CONFIG_HOME='" + (data.path() / ".config").string() + "' '" CLAYVOXEN_BINARY
                                     "' --data-dir '" + data.path().string() + "' " + args + " 2>'" +
                                     (data.path() / "stderr.txt").string() + "'");
    }
    // Holds the output of the latest Run only, because each run truncates the file. A file that
    // cannot be read gives an empty string.
    std::string Stderr() { return ReadFileText(data.path() / "stderr.txt").value_or(""); }
    // Parsing without exceptions turns bad output into a discarded value, so is_object() fails
    // with a readable message instead of the test ending in a throw.
    static nlohmann::json Json(const std::string& out) { return nlohmann::json::parse(out, nullptr, false); }

    test::TempDataDir data;
};

// The defaults describe a movie with nothing in it. ReadMovie returns them when the file does not
// open, so the caller's stream counts fail.
struct MovieFacts {
    int videoStreams = 0, audioStreams = 0;
    int width = 0, height = 0, frames = 0;
    AVRational rate{0, 1};
    double seconds = 0;
    int sampleRate = 0, channels = 0;
    std::vector<float> sound;  // mono, decoded
};

MovieFacts ReadMovie(const fs::path& path) {
    MovieFacts f;
    AVFormatContext* format = nullptr;
    // On failure FFmpeg leaves no context behind, so the early return has nothing to release.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return f;
    avformat_find_stream_info(format, nullptr);
    int audio = -1, video = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* par = format->streams[i]->codecpar;
        // If there were several streams of a kind, the last would be the one measured; the counts
        // let the caller rule that out.
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) ++f.videoStreams, video = static_cast<int>(i);
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) ++f.audioStreams, audio = static_cast<int>(i);
    }
    if (video >= 0) {
        f.width = format->streams[video]->codecpar->width;
        f.height = format->streams[video]->codecpar->height;
        f.rate = format->streams[video]->avg_frame_rate;
    }
    // The container's duration is in units of AV_TIME_BASE, one millionth of a second, so 2000000
    // becomes 2.0.
    f.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    AVCodecContext* decoder = nullptr;
    if (audio >= 0) {
        const AVCodecParameters* par = format->streams[audio]->codecpar;
        f.sampleRate = par->sample_rate;
        f.channels = par->ch_layout.nb_channels;
        // Allocating the context with the codec sets decoder->codec, which the open call below
        // relies on. The parameters have to be copied in before opening.
        decoder = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
        avcodec_parameters_to_context(decoder, par);
        avcodec_open2(decoder, decoder->codec, nullptr);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame, one or several, so frames are taken until the decoder reports
    // that it needs more input or has finished.
    auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            // In a planar format each channel has its own plane, and only the first is read. That
            // is the whole sound for mono, which the test checks through `channels`.
            const auto* samples = reinterpret_cast<const float*>(frame->extended_data[0]);  // fltp
            f.sound.insert(f.sound.end(), samples, samples + frame->nb_samples);
        }
    };
    while (av_read_frame(format, packet) == 0) {
        // Pictures are counted as packets without being decoded, one packet to a picture.
        if (packet->stream_index == video) ++f.frames;
        if (packet->stream_index == audio && decoder) {
            avcodec_send_packet(decoder, packet);
            drain();
        }
        // The packet is reused by the next read, so its buffer has to be released on each round,
        // for streams that are ignored too.
        av_packet_unref(packet);
    }
    if (decoder) {
        // A null packet tells the decoder that the input has ended. Without it, samples still held
        // back would be missing from the end of `sound`.
        avcodec_send_packet(decoder, nullptr);
        drain();
        avcodec_free_context(&decoder);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return f;
}

// The best normalised correlation of `b` against `a` within `maxLag` samples.
double BestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxLag, int* lagOut) {
    // A silent input scores 0, which is above this start value, so *lagOut is still set by the
    // first lag tried.
    double best = -1;
    for (int lag = -maxLag; lag <= maxLag; lag += 1) {
        double ab = 0, aa = 0, bb = 0;
        // Every third sample of `a` is enough for a score and keeps the work down: a maxLag of
        // 1100 already means 2201 passes.
        for (size_t i = 0; i < a.size(); i += 3) {
            const int64_t j = static_cast<int64_t>(i) + lag;
            // Samples whose partner would lie outside `b` are left out of all three sums, so the
            // score covers the overlap alone.
            if (j < 0 || j >= static_cast<int64_t>(b.size())) continue;
            ab += a[i] * b[static_cast<size_t>(j)], aa += a[i] * a[i], bb += b[static_cast<size_t>(j)] * b[static_cast<size_t>(j)];
        }
        // Dividing by both energies makes the score independent of loudness. If b is a at half
        // volume, ab is 0.5 aa and bb is 0.25 aa, so the result is 0.5 / 0.5 = 1. Silence on
        // either side would divide by zero and scores 0 instead.
        const double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (c > best) best = c, *lagOut = lag;
    }
    return best;
}

TEST_F(ExportCommand, MovieHasThePicturesAtTheSpeedAndOneTrackOfTheMixedSounds) {
    // Twelve frames at 6 per second last 2 s, the length expected further down. Two sounds are
    // placed so that there is something to mix into the single track.
    auto p = MakeStoredProject(12, 64, 48, 6, "Moon walk", {{2, 30000, 0.5f}, {5, 20000, 0.4f}});
    const fs::path out = data.path() / "out.mp4";
    auto r = Run("export '" + p->id() + "' --format mp4 -o '" + out.string() + "'");
    ASSERT_EQ(r.code, 0) << Stderr();
    const auto json = Json(r.out);  // not a terminal: one JSON object
    ASSERT_TRUE(json.is_object()) << r.out;
    EXPECT_EQ(json["path"], fs::absolute(out).string());
    EXPECT_EQ(json["format"], "mp4");
    EXPECT_EQ(json["frames"], 12);
    EXPECT_EQ(json["bytes"], fs::file_size(out));
    EXPECT_TRUE(json["seconds"].is_number());

    const MovieFacts movie = ReadMovie(out);
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.frames, 12);
    EXPECT_EQ(movie.width, 64);
    EXPECT_EQ(movie.height, 48);
    // Compared by cross-multiplying, so an unreduced rate passes as well: 12/2 gives 12 × 1 = 2 ×
    // 6.
    EXPECT_EQ(movie.rate.num * 1, movie.rate.den * 6);
    EXPECT_NEAR(movie.seconds, 2.0, 0.1);
    ASSERT_EQ(movie.audioStreams, 1);
    EXPECT_EQ(movie.sampleRate, 44100);
    EXPECT_EQ(movie.channels, 1);
    AudioClip mix = VideoExporter::CombineAudio(*p);
    ASSERT_TRUE(mix);
    // Encoding may pad or trim the ends, so up to 2048 samples of difference are allowed, about 46
    // ms at 44100 per second.
    EXPECT_NEAR(static_cast<double>(movie.sound.size()), static_cast<double>(mix->samples.size()), 2048);
    int lag = 0;
    // Encoded sound need not equal the mix sample for sample, so its shape is compared, with a
    // shift of up to 1100 samples, about 25 ms, searched for the best fit.
    EXPECT_GT(BestCorrelation(mix->samples, movie.sound, 1100, &lag), 0.95);
    EXPECT_LE(std::abs(lag), 1100);
    // The export's working directory must be gone once the movie is finished.
    EXPECT_FALSE(fs::exists(VideoExporter::GetTempDirectory(*p)));

    // A second run never writes over the file.
    r = Run("export '" + p->id() + "' --format mp4 -o '" + out.string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(Stderr().find("exists already"), std::string::npos);
}

TEST_F(ExportCommand, GifByTitleLoopsWithTheSpeedsDelayIntoThePicturesFolder) {
    MakeStoredProject(4, 80, 60, 6, "Dance");
    auto r = Run("export Dance --format gif --json");
    ASSERT_EQ(r.code, 0) << Stderr();
    // Without -o a GIF goes to Pictures/Clayvoxen under HOME and is named after the title.
    const fs::path gif = data.path() / "Pictures" / "Clayvoxen" / "Dance.gif";
    EXPECT_EQ(Json(r.out)["path"], gif.string());
    int error = 0;
    GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    EXPECT_EQ(file->ImageCount, 4);
    EXPECT_EQ(file->SWidth, 80);
    EXPECT_EQ(file->SHeight, 60);
    for (int i = 0; i < file->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(file, i, &gcb), GIF_OK);
        // GIF delays are whole hundredths of a second: 100 / 6 = 16.67, rounded to 17.
        EXPECT_EQ(gcb.DelayTime, 17);
    }
    // The looping extension: "NETSCAPE2.0", then a sub-block 1, count 0 (forever).
    bool loops = false;
    auto scan = [&](const ExtensionBlock* blocks, int count) {
        // The loop stops one short of the end because the loop count sits in the block after the
        // name, which is read as blocks[i + 1].
        for (int i = 0; i + 1 < count; ++i)
            if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
                std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3)
                loops = blocks[i + 1].Bytes[0] == 1 && blocks[i + 1].Bytes[1] == 0 && blocks[i + 1].Bytes[2] == 0;
    };
    // giflib files extensions under the image they precede and keeps only those after the last
    // image on the file itself, so both places are searched.
    scan(file->ExtensionBlocks, file->ExtensionBlockCount);
    scan(file->SavedImages[0].ExtensionBlocks, file->SavedImages[0].ExtensionBlockCount);
    EXPECT_TRUE(loops);
    DGifCloseFile(file, &error);

    // The same again: the first file stays, the second is numbered.
    r = Run("export Dance --format gif --json");
    ASSERT_EQ(r.code, 0) << Stderr();
    EXPECT_EQ(Json(r.out)["path"], (data.path() / "Pictures" / "Clayvoxen" / "Dance (2).gif").string());
}

TEST_F(ExportCommand, ArchiveThenImportGivesAnEqualProject) {
    auto p = MakeStoredProject(5, 48, 36, 9, "Round trip", {{0, 5000}, {3, 9000}});
    // The imageId comparison below then also covers frames that name the same picture.
    p->InsertFrameCopies({1, 1}, 2);  // a shared picture
    fs::create_directories(data.path() / "work");
    auto r = Run("export 'Round trip' --format zip --json", data.path() / "work");
    ASSERT_EQ(r.code, 0) << Stderr();
    const fs::path zip = data.path() / "work" / ("ClayvoxenProject-" + p->id() + ".zip");
    EXPECT_EQ(Json(r.out)["path"], zip.string());
    ASSERT_TRUE(fs::exists(zip));

    r = Run("import '" + zip.string() + "'");
    ASSERT_EQ(r.code, 0) << Stderr();
    // Import prints the new project's id on the first line of stdout.
    const std::string id = r.out.substr(0, r.out.find('\n'));
    // The import must get an id of its own. With the same id, the comparisons below would hold one
    // directory against itself.
    ASSERT_NE(id, p->id());
    const fs::path a = p->runtimeProjectPath(), b = data.projects() / id;
    EXPECT_EQ(test::FilesIn(a), test::FilesIn(b));
    // project.json is left out because the two differ at least in the time of the last edit; its
    // contents are compared field by field below.
    for (const auto& name : test::FilesIn(a))
        if (name != "project.json") EXPECT_EQ(ReadFileBytes(a / name), ReadFileBytes(b / name)) << name;
    auto first = Project::LoadFromFile(a), second = Project::LoadFromFile(b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->title(), first->title());
    EXPECT_EQ(second->fps(), first->fps());
    ASSERT_EQ(second->frameCount(), first->frameCount());
    for (int i = 0; i < first->frameCount(); ++i) {
        EXPECT_EQ(second->GetFrame(i)->imageId(), first->GetFrame(i)->imageId());
        EXPECT_EQ(second->GetFrame(i)->soundId(), first->GetFrame(i)->soundId());
        EXPECT_EQ(second->GetFrame(i)->soundDuration(), first->GetFrame(i)->soundDuration());
    }
    EXPECT_GT(second->lastEdited(), first->lastEdited());

    // Exported again into the same place: numbered, the first kept.
    r = Run("export 'Round trip' --format zip --json", data.path() / "work");
    // Original and import now share the title, so the title no longer picks out one project and
    // the next export goes by id.
    ASSERT_EQ(r.code, 2) << "the title now names two projects";
    r = Run("export '" + p->id() + "' --format zip --json", data.path() / "work");
    ASSERT_EQ(r.code, 0) << Stderr();
    EXPECT_EQ(Json(r.out)["path"], (data.path() / "work" / ("ClayvoxenProject-" + p->id() + " (2).zip")).string());
}

TEST_F(ExportCommand, RefusalsAreClearAndLeaveNothing) {
    MakeStoredProject(2, 32, 24, 5, "Only");
    // Taken before the refused import, so a half-made project left behind would show as a
    // difference.
    const auto before = test::FilesIn(data.projects());
    std::ofstream(data.path() / "photos.zip") << "not an archive";
    auto r = Run("import '" + (data.path() / "photos.zip").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(Stderr().find("refused"), std::string::npos) << Stderr();
    EXPECT_EQ(test::FilesIn(data.projects()), before);

    r = Run("export Nobody --format mp4");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(Stderr().find("no project has the id or title 'Nobody'"), std::string::npos) << Stderr();
    // A format or option combination that is not accepted is a usage error, 64, while a
    // well-formed request for a project that does not exist gives 2.
    EXPECT_EQ(Run("export Only --format avi").code, 64);
    EXPECT_EQ(Run("export --all --format gif -o x").code, 64);
}

TEST_F(ExportCommand, AllMoviesIntoOneDirectoryOneLineEach) {
    MakeStoredProject(3, 32, 24, 5, "Same");
    MakeStoredProject(2, 32, 24, 5, "Same");
    const fs::path dir = data.path() / "class";
    auto r = Run("export --all --format mp4 -o '" + dir.string() + "'");
    ASSERT_EQ(r.code, 0) << Stderr();
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    // In a sorted listing "Same (2).mp4" comes first, because a space sorts before a full stop.
    EXPECT_EQ(test::FilesIn(dir), (std::vector<std::string>{"Same (2).mp4", "Same.mp4"}));
    // The project made last has 2 frames and is exported first, so it takes the plain name. The
    // older one, with 3 frames, finds the name in use and is numbered.
    EXPECT_EQ(ReadMovie(dir / "Same.mp4").frames, 2);  // newest first
    EXPECT_EQ(ReadMovie(dir / "Same (2).mp4").frames, 3);
}

}  // namespace
}  // namespace cvx
