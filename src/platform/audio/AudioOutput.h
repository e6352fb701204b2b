#pragma once
// The sound output: one SDL2 playback device (float32, 44,100 Hz, stereo)
// whose audio thread pulls the shared mixer. Main thread only.
//
// The driver is SDL's choice (SDL_AUDIODRIVER is respected). When SDL
// cannot start or cannot open its default device (no sound card, no sound
// server), the output falls back to SDL's "dummy" driver: the app runs
// silent, and sounds still take their real time to play.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace cvx::AudioOutput {

// The mixer that players use by default. It exists without a device.
std::shared_ptr<AudioMixer> Mixer();

// Starts SDL's audio and opens the device when that has not been done yet.
// False (logged) only when not even the fallback could be opened.
bool EnsureOpen();
bool IsOpen();

// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...); empty
// while closed.
std::string driverName();

// Once per frame from the engine's frame loop: the mixer's housekeeping
// (voices of destroyed clips stop, finished voices let go of their
// samples) and the microphone's recordings (Microphone::Poll).
void Poll();

// Ends every recording, closes the device and stops SDL's audio. Players
// keep their state; the next use opens the device again. Tests use it to
// switch drivers; the app calls it on exit.
void Shutdown();

}  // namespace cvx::AudioOutput
