/*
 * Owns one process-wide mixer and at most one playback device that pulls it. EnsureOpen starts
 * SDL's audio and opens the device, with the dummy driver as fallback; from then on SDL's audio
 * thread calls Pull, which has the mixer fill each buffer. The mixer does not depend on the
 * device: it outlives Shutdown, and a later EnsureOpen connects a new device to the same one.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/Microphone.h"
#include "platform/audio/QuietAlsa.h"
#include "platform/os/Log.h"

namespace cvx::AudioOutput {
namespace {

constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44.1 kHz

struct State {
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>(AudioMixer::kDefaultRate);
    bool subsystemStarted = false;
    SDL_AudioDeviceID device = 0;
    bool failed = false;  // not even the fallback opened; not retried until Shutdown

    // At exit the audio thread must stop before the mixer it pulls goes.
    ~State() {
        if (device != 0) SDL_CloseAudioDevice(device);
        if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

State& TheState() {
    static State state;
    return state;
}

void Pull(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // SDL gives the length in bytes. A full stereo buffer of 8192 bytes is 8192 / (4 * 2) = 1024
    // frames.
    const size_t frames = static_cast<size_t>(length) / (sizeof(float) * AudioMixer::kChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

SDL_AudioDeviceID OpenDevice(AudioMixer* mixer) {
    SDL_AudioSpec want{};
    want.freq = mixer->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = Pull;
    // A raw pointer, valid because State holds the mixer until after its destructor has closed the
    // device.
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

bool StartSubsystem(const char* forcedDriver) {
    SilenceAlsaErrors();
    // Override priority beats even the SDL_AUDIODRIVER variable. The reset after the start gives
    // the choice back to SDL for the next one.
    if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return started;
}

}  // namespace

std::shared_ptr<AudioMixer> Mixer() { return TheState().mixer; }

bool IsOpen() { return TheState().device != 0; }

bool EnsureOpen() {
    State& s = TheState();
    if (s.device != 0) return true;
    if (s.failed) return false;

    if (!s.subsystemStarted) {
        s.subsystemStarted = StartSubsystem(nullptr);
        if (!s.subsystemStarted) {
            Log::Warning(std::string("Audio: cannot start the sound driver (") + SDL_GetError() +
                         "), running silent");
            s.subsystemStarted = StartSubsystem("dummy");
        }
    }
    if (s.subsystemStarted) {
        s.device = OpenDevice(s.mixer.get());
        const char* driver = SDL_GetCurrentAudioDriver();
        // If the dummy driver is already running, opening it a second time would gain nothing, so
        // this goes straight to the error below.
        if (s.device == 0 && !(driver && std::strcmp(driver, "dummy") == 0)) {
            Log::Warning(std::string("Audio: cannot open the sound output (") + SDL_GetError() +
                         "), running silent");
            // Replaces the running driver while the subsystem stays started.
            if (SDL_AudioInit("dummy") == 0) s.device = OpenDevice(s.mixer.get());
        }
    }
    if (s.device == 0) {
        Log::Error(std::string("Audio: no sound output at all: ") + SDL_GetError());
        s.failed = true;
        return false;
    }
    // SDL opens devices paused; Pull is not called before this.
    SDL_PauseAudioDevice(s.device, 0);
    Log::Info(std::string("Audio: output on the ") + SDL_GetCurrentAudioDriver() + " driver");
    return true;
}

std::string driverName() {
    if (!IsOpen()) return {};
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver ? driver : "";
}

void Poll() {
    TheState().mixer->Poll();
    Microphone::Poll();
}

void Shutdown() {
    State& s = TheState();
    // Recordings end while their capture devices are still open, so that samples still queued
    // reach the clips.
    Microphone::EndAll();
    if (s.device != 0) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    if (s.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystemStarted = false;
    // Lets the next EnsureOpen try again after a total failure.
    s.failed = false;
}

}  // namespace cvx::AudioOutput
