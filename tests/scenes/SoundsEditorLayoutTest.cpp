/*
 * Drives the sounds editor by script in two languages, once with sounds already placed and once
 * while recording a new one. OpenProject saves a project of drawn frames and opens it in the edit
 * scene; each test's callback then adds tones to that same object before the script's taps and
 * waits. The recording test feeds the microphone from a file, so it needs no audio hardware, and
 * its SDL variables must be set before RunScript starts the app.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "common/ScopedEnv.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "shell/SceneFlowManager.h"

namespace cvx::script {
namespace {

namespace fs = std::filesystem;

// A mono square wave: i / 50 flips between even and odd every 50 samples, giving -0.15 or 0.15. A
// full cycle is 100 samples, so 441 Hz at 44100 samples a second; one second makes 44100 samples.
AudioClip Tone(float seconds) {
    AudioClip c = CreateAudioClip("tone", static_cast<int>(seconds * 44100), 1, 44100);
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.3f * static_cast<float>((i / 50) % 2) - 0.15f;
    return c;
}

// A stored project of `frames` studio pictures, opened in the edit scene
// in `mode`.
std::shared_ptr<Project> OpenProject(int frames, EEditMode mode) {
    auto project = std::make_shared<Project>();
    for (int i = 0; i < frames; ++i) {
        Picture studio = CreatePicture(640, 480, PixelFormat::RGB24, false);
        // The first argument changes with the frame (0, 9, 18 and so on), so the frames are not
        // all drawn from the same moment.
        SyntheticStudio::Render(i * 9, *studio);
        project->InsertNewFrame(CameraFrame{studio, {}, {}}, -1);
    }
    AppData::instance().SaveProject(project);
    SceneFlowManager::instance().LoadEditScene(project, mode);
    return project;
}

class SoundsEditorLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    SoundsEditorLayoutTest() { Localization::ResetInstance(); }
    ~SoundsEditorLayoutTest() override { Localization::ResetInstance(); }

    std::string Shot(const std::string& name) const {
        // CLAYVOXEN_SCREENSHOT_DIR keeps the pictures for a look.
        const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
        const fs::path dir = keep ? fs::path(keep) : data.path();
        // The language is part of the name, so the two runs do not overwrite each other's pictures
        // in a kept directory.
        return (dir / (name + "-1280x720-" + GetParam() + ".png")).string();
    }

    test::TempDataDir data;
};

TEST_P(SoundsEditorLayoutTest, ThreeOverlappingSoundsOnTheStrip) {
    const std::string shot = Shot("sounds-editor");
    std::shared_ptr<Project> project;
    std::ostringstream out, err;
    const int code = RunScript("wait 1.5\ntap \"EditProject/SoundsEditor/StripPanel/Strip/Content/Cell 1\"\nwait 0.5\n"
                               "screenshot " + shot + "\n",
                               1280, 720, out, err, [&] {
                                   Localization::Instance().SetCurrentLanguage(GetParam());
                                   project = OpenProject(12, EEditMode::Sounds);
                                   // The overlap comes from lengths and start frames together: at
                                   // any speed above three frames a second, the one-second tone on
                                   // frame 0 is still sounding when those on frames 1 and 3 begin.
                                   project->SetSoundToFrame(0, Tone(1.0f));
                                   project->SetSoundToFrame(1, Tone(0.7f));
                                   project->SetSoundToFrame(3, Tone(1.5f));
                               });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_GT(fs::file_size(shot), 10000u);
}

// Real samples arrive through SDL's disk driver: a voice-like tone that
// swells and fades, so the meter shows a level while recording.
TEST_P(SoundsEditorLayoutTest, RecordingWithTheCountdownAndTheMeter) {
    const std::string countdownShot = Shot("sounds-countdown");
    const std::string recordingShot = Shot("sounds-recording");
    // Twelve seconds of samples, more than the 5.8 seconds the script waits in all, so the input
    // does not run out during the recording. The loudness follows |sin(2.1 t)|, peaking at 0.8
    // about every 1.5 seconds over a 220 Hz tone.
    std::vector<float> voice(44100 * 12);
    for (size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        voice[i] = static_cast<float>(0.8 * std::abs(std::sin(t * 2.1)) * std::sin(t * 2 * 3.14159 * 220));
    }
    const fs::path raw = data.path() / "voice.raw";
    // Bare floats without a header, as the disk driver passes the file's bytes on as samples. The
    // temporary stream closes at the end of this statement, so the file is complete before SDL
    // opens it.
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(voice.data()), static_cast<std::streamsize>(voice.size() * sizeof(float)));
    test::ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILEIN", raw.string());
    // Playback goes to a file too; naming it here keeps the driver's output inside the temporary
    // directory.
    env.Set("SDL_DISKAUDIOFILE", (data.path() / "out.raw").string());
    std::shared_ptr<Project> project;
    std::ostringstream out, err;
    const std::string editor = "EditProject/SoundsEditor";
    // Record is held down from press to release, and both pictures are taken in between: 1.2
    // seconds in for the countdown, 3.8 seconds in for the recording.
    const int code = RunScript("wait 1.5\npress " + editor + "/Recording/Record\nwait 1.2\nscreenshot " +
                                   countdownShot + "\nwait 2.6\nscreenshot " + recordingShot + "\nrelease\nwait 0.5\n",
                               1280, 720, out, err, [&] {
                                   Localization::Instance().SetCurrentLanguage(GetParam());
                                   project = OpenProject(12, EEditMode::Sounds);
                                   project->SetSoundToFrame(5, Tone(0.6f));
                               });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_GT(fs::file_size(countdownShot), 10000u);
    EXPECT_GT(fs::file_size(recordingShot), 10000u);
    // The callback gave a sound to frame 5 only, so one on frame 0 must come from the recording.
    ASSERT_TRUE(project->GetFrame(0)->hasSound());
}

INSTANTIATE_TEST_SUITE_P(Languages, SoundsEditorLayoutTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace cvx::script
