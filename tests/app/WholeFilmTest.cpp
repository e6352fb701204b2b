// A whole film made as a user makes one, through the real scenes, headless
// on the synthetic camera with a voice fed to the microphone through SDL's
// disk audio driver: a new 16:9 film, ten photos keyed over a built-in
// background, a sound, speed 8, a title on the premiere, the film exported
// as a movie, a GIF and an archive, then deleted from the projects list and
// imported back from its archive. What each step wrote is read back with
// FFmpeg's and giflib's own readers and the store.
extern "C" {
#include <libavformat/avformat.h>
}
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "common/FedVoice.h"
#include "common/ScopedEnv.h"
#include "common/TempDataDir.h"
#include "export/ExportFixture.h"
#include "model/AppData.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "model/Project.h"
#include "platform/archive/ZipExtract.h"
#include "platform/audio/WavCodec.h"
#include "platform/camera/CameraSource.h"
#include "platform/desktop/FilePicker.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/i18n/Localization.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTake = "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 0.3\n";
constexpr const char* kCells = "ProjectsList/Scroll/Viewport/Content";

std::string Walk() {
    std::string walk =
        "wait 0.5\n"
        "tap StartMenu/Cards/NewProject\n"
        "wait 1.5\n"
        "tap \"EditProject/AspectRatioEditor/Ratios/Ratio 16:9\"\n"
        "wait 0.3\n"
        "tap EditProject/AspectRatioEditor/ForwardHolder/Forward\n"
        "wait 1\n"
        "tap EditProject/PhotosEditor/TopBar/Greenscreen\nwait 0.5\n"
        "tap EditProject/PhotosEditor/GreenscreenPopup/Backgrounds/Viewport/Content/Background-space\nwait 0.2\n"
        "tap EditProject/PhotosEditor/GreenscreenPopup/Close\nwait 0.4\n";
    for (int i = 0; i < 10; ++i) walk += kTake;
    walk +=
        "wait 1\n"
        "tap EditProject/PhotosEditor/TopBar/Sound\nwait 1\n"
        // Held through the countdown, then a second and a half of the voice.
        "tap \"EditProject/SoundsEditor/StripPanel/Strip/Content/Cell 3\"\nwait 0.3\n"
        "press EditProject/SoundsEditor/Recording/Record\nwait 4.6\nrelease\nwait 0.5\n"
        "tap EditProject/SoundsEditor/TopBar/Speed\nwait 0.6\n"
        "drag EditProject/SoundsEditor/SpeedSettingDialog/Card/Body/Dial/Hub "
        "EditProject/SoundsEditor/SpeedSettingDialog/Card/Body/Dial/Figure8 0.3\nframes 4\n"
        "tap EditProject/SoundsEditor/SpeedSettingDialog/Card/Body/Done\nwait 0.6\n"
        "tap EditProject/SoundsEditor/TopBar/Finish\nwait 1\n"
        "tap EditProject/Premiere/TitleCard/Title\n"
        "type Whole Film\n"
        "key Return\nwait 0.3\n";
    // Each export from the premiere's button, through the choice, to its
    // closing message.
    for (const char* choice : {"MOVIE", "GIF", "FULL_PROJECT"})
        walk += std::string("tap EditProject/Premiere/Controls/Export\nwait 0.5\n") + "tap \"Dialog/Content/Actions/Choice " +
                choice + "\"\nwait 8\ndump Dialog/Content/Message\ntap Dialog/Content/Actions/Confirm\nwait 0.5\n";
    walk += std::string() +
            // Done: on to the projects list.
            "tap EditProject/Premiere/TopBar/Finish\nwait 1.5\n"
            "dump " + kCells + "\n"
            "tap " + kCells + "/Cell0/Card/Delete\nwait 0.5\n"
            "tap Dialog/Content/Actions/Destruct\nwait 0.5\n"
            "dump ProjectsList/Empty\n"
            "tap ProjectsList/Header/Import\nwait 3\n"
            "dump Dialog/Content/Message\n"
            "tap Dialog/Content/Actions/Confirm\nwait 0.5\n"
            "dump " + kCells + "\n"
            "quit\n";
    return walk;
}

struct MovieFacts {
    int videoStreams = 0, audioStreams = 0, frames = 0, width = 0, height = 0;
    AVRational rate{0, 1};
};

MovieFacts ReadMovie(const fs::path& path) {
    MovieFacts f;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return f;
    avformat_find_stream_info(format, nullptr);
    int video = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* par = format->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) ++f.audioStreams;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        ++f.videoStreams, video = static_cast<int>(i);
        f.width = par->width, f.height = par->height;
        f.rate = format->streams[i]->avg_frame_rate;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) == 0) {
        if (packet->stream_index == video) ++f.frames;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return f;
}

class WholeFilmTest : public ::testing::Test {
protected:
    WholeFilmTest() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
        CameraSetting::SetSource(CameraSource{CameraSourceKind::Synthetic, {}});
    }
    ~WholeFilmTest() override {
        CameraSetting::SetSource(std::nullopt);
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }
    std::vector<std::string> Texts(const std::string& path) const {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line["path"] == path) found.push_back(line.value("text", ""));
        return found;
    }

    test::TempDataDir data;
    test::ScopedEnv env;
    std::vector<nlohmann::json> lines;
};

TEST_F(WholeFilmTest, MadeExportedDeletedAndImportedBackWithItsSound) {
    const fs::path dir = data.path() / "outside";
    fs::create_directories(dir);
    // The voice: a swelling tone, fed to the driver as the float samples the
    // microphone opens with, exactly as a WAV stores them.
    AudioClip fed = test::WriteFedVoice(dir / "voice.raw");
    ASSERT_TRUE(fed);
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILEIN", (dir / "voice.raw").string());
    env.Set("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    env.Set("XDG_VIDEOS_DIR", (dir / "Videos").string());
    env.Set("XDG_PICTURES_DIR", (dir / "Pictures").string());
    const fs::path savedZip = dir / "Whole Film.zip";

    std::ostringstream out, err;
    ScriptedFileChooser* chooser = nullptr;
    const int code = script::RunScript(Walk(), 1280, 720, out, err, [&] {
        chooser = &FilePicker::Shared().UseScriptedChooser();
        chooser->QueueChosen(savedZip);
        chooser->QueueChosen(savedZip);
    });
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(code, 0) << err.str();
    const std::string cell = std::string(kCells) + "/Cell0/Card/Title";
    const auto& t = Localization::Instance();
    EXPECT_EQ(Texts("Dialog/Content/Message"),
              (std::vector<std::string>{t.Translate("MOVIE_SAVED_TO_GALLERY"), t.Translate("MOVIE_SAVED_TO_GALLERY"),
                                        t.Translate("EXPORT_SUCCESS"), t.Translate("IMPORT_SUCCESS")}));
    // The list showed the film, then nothing once it was deleted, then the
    // imported film.
    EXPECT_EQ(Texts(cell), (std::vector<std::string>{"Whole Film", "Whole Film"}));
    ASSERT_EQ(Texts("ProjectsList/Empty").size(), 1u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const auto& l) { return l["path"] == "ProjectsList/Empty" && l["active"]; }));

    // The movie: ten pictures at 8 per second, 16:9, with one sound track.
    const MovieFacts movie = ReadMovie(dir / "Videos" / "Clayvoxen" / "Whole Film.mp4");
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.frames, 10);
    EXPECT_EQ(movie.rate.num, movie.rate.den * 8);
    EXPECT_EQ(movie.width * 9, movie.height * 16) << movie.width << "x" << movie.height;
    EXPECT_EQ(movie.audioStreams, 1);

    // The GIF: ten pictures, each shown for 12/100 s (100/8, halves to even).
    int error = 0;
    GifFileType* gif = DGifOpenFileName((dir / "Pictures" / "Clayvoxen" / "Whole Film.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << error;
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 10);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 12) << i;
    }
    DGifCloseFile(gif, &error);

    // The archive went where the chooser said, under the film's own name;
    // the film in it is the film as made.
    ASSERT_EQ(chooser->requests().size(), 2u);
    EXPECT_EQ(chooser->requests()[0].mode, ChooserMode::Save);
    const fs::path unpacked = dir / "unpacked";
    ASSERT_TRUE(ExtractZip(savedZip, unpacked));
    const auto original = Project::LoadFromFile(unpacked);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->title(), "Whole Film");
    EXPECT_EQ(original->fps(), 8);
    EXPECT_EQ(original->desiredAspectRatio(), (Int2{16, 9}));
    ASSERT_EQ(original->frameCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(original->GetFrame(i)->backgroundId(), "space") << i;
        EXPECT_EQ(original->GetFrame(i)->hasSound(), i == 3) << i;
    }

    // The store holds the imported film alone, back under its own id (free
    // again), with every file of the archive as it was.
    AppData::ResetDomain();
    AppData::instance().LoadAllProjects();
    ASSERT_EQ(AppData::instance().projects().size(), 1u);
    const auto back = AppData::instance().projects().front();
    EXPECT_EQ(chooser->requests()[0].suggestedName, "ClayvoxenProject-" + back->id() + ".zip");
    EXPECT_EQ(test::FilesIn(back->runtimeProjectPath()), test::FilesIn(unpacked));
    for (const auto& file : test::FilesIn(unpacked)) {
        if (file != "project.json") {
            EXPECT_EQ(ReadFileBytes(back->runtimeProjectPath() / file), ReadFileBytes(unpacked / file)) << file;
        }
    }
    EXPECT_EQ(back->title(), original->title());
    EXPECT_EQ(back->fps(), original->fps());
    EXPECT_EQ(back->desiredAspectRatio(), original->desiredAspectRatio());
    ASSERT_EQ(back->frameCount(), original->frameCount());
    for (int i = 0; i < back->frameCount(); ++i) {
        EXPECT_EQ(back->GetFrame(i)->imageId(), original->GetFrame(i)->imageId()) << i;
        EXPECT_EQ(back->GetFrame(i)->backgroundId(), original->GetFrame(i)->backgroundId()) << i;
        EXPECT_EQ(back->GetFrame(i)->soundId(), original->GetFrame(i)->soundId()) << i;
        EXPECT_EQ(back->GetFrame(i)->soundDuration(), original->GetFrame(i)->soundDuration()) << i;
    }

    // Its sound is the voice, sample for sample, as far as the driver fed it
    // in the script's seconds (the driver runs on the wall's clock).
    AudioClip sound = back->GetFrame(3)->LoadSound();
    ASSERT_TRUE(sound);
    ASSERT_GE(sound->samplesPerChannel(), 22050) << "at least half a second of the voice";
    const size_t compared = std::min(sound->samples.size(), fed->samples.size());
    for (size_t i = 0; i < compared; ++i) ASSERT_NEAR(sound->samples[i], fed->samples[i], 1.0 / 32767) << i;
}

}  // namespace
}  // namespace cvx
