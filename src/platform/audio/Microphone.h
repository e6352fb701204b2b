#pragma once
// The microphone: records mono float samples from an SDL2 capture device
// into a clip of fixed length. Main thread only.
//
// SDL queues the captured samples on its audio thread; they are written into
// the clip on the main thread only, by Poll (which the engine's frame loop
// calls once per frame through AudioOutput::Poll) and by every call below
// before it answers, so the clip never changes under a reader.
//
// A device is named as devices() lists it; none names the default device.
// With no sound card the driver is SDL's "dummy" (see AudioOutput), whose
// microphone records silence.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cvx::Microphone {

using DeviceName = std::optional<std::string>;

// Names of the capture devices SDL reports. Like Start, it opens the sound
// output first when needed: the output picks the driver.
std::vector<std::string> devices();

// The rate the device records at natively, in Hz; 0 when the driver does
// not say (SDL's dummy and disk drivers take whatever rate they are given).
int DeviceRate(const DeviceName& device);

// Starts recording `lengthSeconds` seconds at `frequency` Hz into a new mono
// clip named "microphone", all zero until samples arrive, and returns it.
// Without `loop` the recording stops by itself when the clip is full; with
// it, writing wraps to the clip's start. A recording already running on the
// device is ended first. None (logged) when the length (1..3600 s) or the
// rate (1..192,000 Hz) is out of range or the device cannot be opened.
AudioClip Start(const DeviceName& device, bool loop, int lengthSeconds, int frequency = 44100);

// Stops the device's recording; the clip keeps what was written.
void End(const DeviceName& device);

bool IsRecording(const DeviceName& device);

// Where the next sample goes in the recording's clip (the samples written
// so far, unless it wrapped); 0 when the device is not recording.
int GetPosition(const DeviceName& device);

// Moves what SDL captured into the clips; stops recordings whose clip is
// full (without loop) or was destroyed.
void Poll();

// Ends every recording (the sound output's Shutdown does).
void EndAll();

}  // namespace cvx::Microphone
