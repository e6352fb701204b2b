#pragma once
// Records one sound at a time from the default microphone into a buffer of
// AUDIO_MAX_LEN_SECONDS at the device's own rate and, when the recording
// stops, cuts the buffer to what was recorded and hands it to the caller.
//
// A recording that cannot start (no microphone, recording refused, the
// device failing to open) logs "Recoding failed!" and StartRecording
// answers false, with `failureTerm` saying why for the user. A recording
// that captured nothing hands over none rather than an empty buffer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "sound/RecorderMicrophone.h"

namespace cvx {

class AudioRecorder : public Component {
public:
    // None: the system's default input device.
    static inline const RecorderMicrophone::DeviceName MIC_NAME = std::nullopt;
    // Below this the device is taken to have failed when it gave nothing.
    static constexpr double FAILED_AFTER_SECONDS = 0.5;
    // The level meter's window.
    static constexpr double LEVEL_WINDOW_SECONDS = 0.05;

    using FinishedCallback = std::function<void(AudioClip)>;

    AudioRecorder() : m_microphone(DeviceMicrophone()) {}
    explicit AudioRecorder(std::shared_ptr<RecorderMicrophone> microphone) : m_microphone(std::move(microphone)) {}

    // Another input (tests); taken at the next start.
    void setMicrophone(std::shared_ptr<RecorderMicrophone> microphone) {
        if (microphone && !recordingInProgress) m_microphone = std::move(microphone);
    }

    // False when a recording already runs (nothing changes) or the
    // microphone cannot start (logged; see failureTerm).
    bool StartRecording(FinishedCallback onRecordingFinished);
    // Ends the recording and calls the callback; nothing when none runs.
    void StopRecording();
    bool IsRecording() const { return recordingInProgress; }
    // Plays the last recording on the object's audio player, if it has one.
    void PlayLastClip();

    // The microphone's peak (0..1) over the last LEVEL_WINDOW_SECONDS of
    // the running recording; 0 when none runs.
    float CurrentLevel();

    // A localization term for the last failure: set when a start failed or
    // a recording that ran FAILED_AFTER_SECONDS gave nothing; empty after a
    // good start.
    const std::string& failureTerm() const { return m_failureTerm; }

    // While recording the microphone's buffer, afterwards the recording.
    AudioClip clip;
    FinishedCallback onRecordingFinished;
    bool recordingInProgress = false;

protected:
    void Update() override;
    // A recorder switched off ends its recording without handing it over:
    // its caller may be gone.
    void OnDisable() override;

private:
    std::shared_ptr<RecorderMicrophone> m_microphone;
    std::string m_failureTerm;
    double m_startedAt = 0;
};

}  // namespace cvx
