// From letting go of the record button to the sound's bar drawn under the
// strip, for a 30 s recording: the recorder cuts its buffer, the project
// stores the 16-bit WAV (temporary file, fsync, rename) and its description,
// the strip lays out the bars and the frame is drawn on the off-screen
// surface. The peer is the least any recorder must do before it may show
// the sound as kept: libsndfile writing the same 30 s as a 16-bit WAV file
// in the same directory, with the same fsync.
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/AppWorld.h"
#include "common/RatioMain.h"
#include "editing/EditSceneNavigator.h"
#include "model/AppData.h"
#include "model/CameraFrame.h"
#include "platform/engine/Engine.h"
#include "platform/image/Picture.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/render/RenderSurface.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"
#include "sound/SoundsEditor.h"

namespace {

constexpr int kSeconds = 30;
constexpr int kRate = 44100;

// A microphone whose 30 s are written at once.
class FullMicrophone final : public cvx::RecorderMicrophone {
public:
    bool IsAuthorized() override { return true; }
    int DeviceRate(const DeviceName&) override { return kRate; }
    cvx::AudioClip Start(const DeviceName&, bool, int lengthSeconds, int frequency) override {
        buffer = cvx::CreateAudioClip("microphone", lengthSeconds * frequency, 1, frequency);
        for (size_t i = 0; i < static_cast<size_t>(kSeconds * kRate); ++i)
            buffer->samples[i] = 0.4f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
        recording = true;
        return buffer;
    }
    void End(const DeviceName&) override { recording = false; }
    bool IsRecording(const DeviceName&) override { return recording; }
    int GetPosition(const DeviceName&) override { return recording ? kSeconds * kRate : 0; }

    cvx::AudioClip buffer;
    bool recording = false;
};

struct Rig {
    std::filesystem::path dir;
    std::unique_ptr<cvx::RenderSurface> surface;
    std::shared_ptr<cvx::ManualClock> clock = std::make_shared<cvx::ManualClock>();
    std::shared_ptr<FullMicrophone> mic = std::make_shared<FullMicrophone>();
    std::shared_ptr<cvx::Project> project;
    cvx::SoundsEditor* editor = nullptr;
    std::vector<float> samples;  // the peer's 30 s

    void Step() {
        clock->Advance(1.0 / 60);
        cvx::Engine::Instance().Step();
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// The edit scene's sounds editor on a stored project of 30 frames, drawn
// at 1280x720 as the app draws it.
bool MakeRig() {
    Rig& rig = TheRig();
    std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-bench-XXXXXX").string();
    rig.dir = ::mkdtemp(tmpl.data());
    cvx::Paths::SetDataDirOverride(rig.dir);
    rig.surface = cvx::RenderSurface::CreateOffscreen(1280, 720);
    if (!rig.surface) return false;
    cvx::Engine::Reset(rig.clock);
    cvx::RenderSurface::SetCurrent(rig.surface.get());
    cvx::StartAppWorld();
    rig.project = std::make_shared<cvx::Project>();
    for (int i = 0; i < 30; ++i) {
        cvx::Picture picture = cvx::CreatePicture(320, 240, cvx::PixelFormat::RGB24, false);
        std::fill_n(picture->pixels(), 320 * 240 * 3, static_cast<uint8_t>(40 + 6 * i));
        rig.project->InsertNewFrame(cvx::CameraFrame{picture, {}, {}}, -1);
    }
    cvx::AppData::instance().SaveProject(rig.project);
    cvx::RuntimeSession::PrepareForOpeningProject(rig.project, cvx::EEditMode::Sounds);
    cvx::Engine::Instance().LoadSceneAsync(cvx::SceneNames::kEditProject);
    for (int i = 0; i < 30; ++i) rig.Step();
    cvx::Engine::Instance().ForEachComponent([&](cvx::Component& c) {
        if (auto* e = dynamic_cast<cvx::SoundsEditor*>(&c)) rig.editor = e;
    });
    if (!rig.editor || !rig.editor->m_audioRecorder) return false;
    rig.editor->m_audioRecorder->setMicrophone(rig.mic);
    rig.samples.resize(static_cast<size_t>(kSeconds * kRate));
    for (size_t i = 0; i < rig.samples.size(); ++i)
        rig.samples[i] = 0.4f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    return true;
}

void BM_ReleaseToBarDrawn(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        state.PauseTiming();
        rig.editor->OnRecordSoundPressed();
        rig.editor->OnCountdownDone();  // the countdown's end, without waiting it out
        if (!rig.mic->recording) {
            state.SkipWithError("the recording did not start");
            break;
        }
        state.ResumeTiming();
        rig.editor->OnRecordSoundReleased();
        rig.Step();  // the frame that draws the bar
        state.PauseTiming();
        if (!rig.project->GetFrame(0)->hasSound()) state.SkipWithError("nothing was pinned");
        for (int i = 0; i < 25; ++i) rig.Step();  // the panels settle again
        state.ResumeTiming();
    }
}

void BM_LibsndfileWritesTheWav(benchmark::State& state) {
    Rig& rig = TheRig();
    const std::filesystem::path path = rig.project->runtimeProjectPath() / "peer.wav";
    for (auto _ : state) {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file) {
            state.SkipWithError("libsndfile could not open the file");
            break;
        }
        sf_writef_float(file, rig.samples.data(), static_cast<sf_count_t>(rig.samples.size()));
        sf_close(file);
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

BENCHMARK(BM_ReleaseToBarDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LibsndfileWritesTheWav)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
    if (!MakeRig()) {
        std::fprintf(stderr, "bench_sound: the edit scene could not be built\n");
        return 1;
    }
    const int rc = cvx::bench::RunWithRatios(argc, argv, {{"record_release_vs_wav_write", "BM_ReleaseToBarDrawn/iterations:20",
                                                           "BM_LibsndfileWritesTheWav/iterations:20"}},
                                             {{"record_to_bar_ms", "BM_ReleaseToBarDrawn/iterations:20"}});
    cvx::StopAppWorld();
    cvx::Engine::Reset();
    cvx::RenderSurface::SetCurrent(nullptr);
    std::filesystem::remove_all(TheRig().dir);
    return rc;
}
