// The walk through the edit scene's second half, as a user makes it with the
// real binary, headless, on the synthetic camera and with a voice fed to the
// microphone through SDL's disk audio driver: six photos, a sound recorded
// on frame 3 and moved to frame 4, played, the premiere, a title, and the
// film exported as an MP4 movie.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/FedVoice.h"
#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "model/Project.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

const char* const kWalk = R"(wait 1.5
tap StartMenu/Cards/NewProject
wait 1.5
tap EditProject/AspectRatioEditor/ForwardHolder/Forward
wait 2
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/Recording/TakePicture
wait 0.4
tap EditProject/PhotosEditor/TopBar/Sound
wait 1
# record on frame 3: hold through the countdown, then a second and a half
tap "EditProject/SoundsEditor/StripPanel/Strip/Content/Cell 3"
wait 0.3
press EditProject/SoundsEditor/Recording/Record
wait 4.6
release
wait 0.5
# move it to frame 4 by its handle, then play from the selected frame
drag EditProject/SoundsEditor/StripPanel/Strip/Content/Handle/Grip "EditProject/SoundsEditor/StripPanel/Strip/Content/Cell 4" 0.5
wait 0.5
tap EditProject/SoundsEditor/Recording/Play
wait 2.5
waitfor EditProject/SoundsEditor/TopBar/Finish
tap EditProject/SoundsEditor/TopBar/Finish
wait 1
# the whole film; its end waits for the sound, which plays in real time
tap EditProject/Premiere/Controls/Play
wait 6
waitfor EditProject/Premiere/TitleCard/Title
tap EditProject/Premiere/TitleCard/Title
type Walk Film
key Return
wait 0.3
tap EditProject/Premiere/Controls/Export
wait 0.5
tap "Dialog/Content/Actions/Choice MOVIE"
wait 8
waitfor Dialog/Content/Message
dump Dialog/Content/Message
)";

// The time of the first audible sample of the movie's sound, by FFmpeg's reader.
std::optional<double> FirstSoundAt(const fs::path& movie) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, movie.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    std::optional<double> found;
    avformat_find_stream_info(fmt, nullptr);
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodec* codec = index >= 0 ? avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (dec && avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar) >= 0 &&
        avcodec_open2(dec, codec, nullptr) >= 0) {
        const AVRational base = fmt->streams[index]->time_base;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (!found && av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) >= 0) {
                while (!found && avcodec_receive_frame(dec, frame) == 0) {
                    if (frame->format != AV_SAMPLE_FMT_FLTP) continue;
                    const auto* s = reinterpret_cast<const float*>(frame->data[0]);
                    for (int k = 0; k < frame->nb_samples && !found; ++k)
                        if (std::fabs(s[k]) > 0.05f)
                            found = static_cast<double>(frame->best_effort_timestamp) * av_q2d(base) +
                                    static_cast<double>(k) / frame->sample_rate;
                }
            }
            av_packet_unref(pkt);
        }
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return found;
}

TEST(SoundsWalk, ARecordedSoundMovedToFrameFourIsInTheProjectAndTheMovie) {
    test::TempDir dir;
    // The voice: a swelling tone as a 16-bit WAV, fed to the driver as the
    // float samples the microphone opens with.
    AudioClip fed = test::WriteFedVoice(dir.path() / "voice.raw");
    ASSERT_TRUE(fed);
    std::ofstream(dir.path() / "walk.txt") << kWalk;

    const fs::path data = dir.path() / "data", videos = dir.path() / "videos";
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN='" + (dir.path() / "voice.raw").string() +
                                "' SDL_DISKAUDIOFILE='" + (dir.path() / "out.raw").string() + "' XDG_VIDEOS_DIR='" +
                                videos.string() + "' '" CLAYVOXEN_BINARY "' --data-dir '" + data.string() +
                                "' --camera synthetic --script '" + (dir.path() / "walk.txt").string() + "' 2>&1";
    const test::CommandResult run = test::RunShellCommand(command);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"text\":\"Saved to your gallery!\""), std::string::npos) << run.out;

    // The project: the sound on frame 4 alone, its WAV the samples fed in.
    std::shared_ptr<Project> project;
    fs::path projectDir;
    for (const auto& entry : fs::directory_iterator(data / "projects"))
        if (fs::exists(entry.path() / "project.json")) project = Project::LoadFromFile(projectDir = entry.path());
    ASSERT_TRUE(project);
    ASSERT_EQ(project->frameCount(), 6);
    EXPECT_EQ(project->title(), "Walk Film");
    EXPECT_EQ(project->soundCount(), 1);
    ASSERT_TRUE(project->GetFrame(4)->hasSound());
    const auto storedBytes = ReadFileBytes(projectDir / *project->GetFrame(4)->soundId());
    ASSERT_TRUE(storedBytes);
    AudioClip stored = DecodeWav(*storedBytes, "stored");
    ASSERT_TRUE(stored);
    // The script's clock is its own, the driver's is the wall's: how much of
    // the voice arrives in the script's seconds depends on the machine's
    // speed, but whatever arrived is the voice, sample for sample.
    ASSERT_GE(stored->samplesPerChannel(), 22050) << "at least half a second of the voice";
    const int compared = std::min(stored->samplesPerChannel(), fed->samplesPerChannel());
    for (int i = 0; i < compared; ++i)
        ASSERT_NEAR(stored->samples[static_cast<size_t>(i)], fed->samples[static_cast<size_t>(i)], 1.0 / 32767) << i;
    // After the voice the driver records silence.
    for (size_t i = fed->samples.size(); i < stored->samples.size(); ++i) ASSERT_EQ(stored->samples[i], 0.0f) << i;

    // The movie: its sound begins with frame 4, at 4 ÷ 5 s.
    const fs::path movie = videos / "Clayvoxen" / "Walk Film.mp4";
    ASSERT_TRUE(fs::exists(movie));
    const auto start = FirstSoundAt(movie);
    ASSERT_TRUE(start);
    EXPECT_NEAR(*start, project->GetStartTimeForFrame(4), 0.03);
}

}  // namespace
}  // namespace cvx
