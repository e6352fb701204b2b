/*
 * Runs one recording from StartRecording to the callback, with clip serving first as the buffer
 * the microphone fills and then as the finished sound. StopRecording is the one path that hands a
 * sound over, and Update calls it when the device stops by itself. recordingInProgress guards the
 * whole cycle, and OnDisable drops a running recording without a callback.
 */
#include "sound/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include "model/AppSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/os/Log.h"
#include "sound/AudioPlayerComponent.h"

namespace cvx {

bool AudioRecorder::StartRecording(FinishedCallback onFinished) {
    if (recordingInProgress) return false;
    if (!m_microphone->IsAuthorized()) {
        Log::Error("Recoding failed!");
        Log::Error("AudioRecorder: recording is not allowed");
        m_failureTerm = "RECORDING_NOT_ALLOWED";
        return false;
    }
    const int deviceRate = m_microphone->DeviceRate(MIC_NAME);
    // A device that does not tell its rate answers 0, and the app's own rate is used instead.
    const int rate = deviceRate > 0 ? deviceRate : AppSettings::AUDIO_FREQ;
    AudioClip buffer = m_microphone->Start(MIC_NAME, false, AppSettings::AUDIO_MAX_LEN_SECONDS, rate);
    if (!buffer) {
        // The microphone has logged why.
        Log::Error("Recoding failed!");
        m_failureTerm = "RECORDING_NO_MICROPHONE";
        return false;
    }
    // The clip and the callback change only from here on, once the microphone has started, so a
    // failed start leaves the last recording in place.
    m_failureTerm.clear();
    onRecordingFinished = std::move(onFinished);
    clip = std::move(buffer);
    recordingInProgress = true;
    m_startedAt = Time::realtimeSinceStartup();
    return true;
}

void AudioRecorder::StopRecording() {
    if (!recordingInProgress) return;
    if (m_microphone->IsRecording(MIC_NAME)) {
        const int position = m_microphone->GetPosition(MIC_NAME);
        m_microphone->End(MIC_NAME);
        AudioClip buffer = std::move(clip);
        clip = {};
        if (position <= 0 || !buffer) {
            Log::Error("Recoding failed!");
            // A shorter try that captured nothing sets no term: after 0.3 seconds failureTerm
            // stays empty, after 0.8 it is set.
            if (Time::realtimeSinceStartup() - m_startedAt >= FAILED_AFTER_SECONDS)
                m_failureTerm = "RECORDING_NOTHING_CAPTURED";
        } else {
            const AudioClipData& data = *buffer;
            const int length = std::min(position, data.samplesPerChannel());
            clip = CreateAudioClip("recording", length, data.channels, data.frequency);
            std::copy_n(data.samples.begin(), static_cast<size_t>(length) * static_cast<size_t>(data.channels),
                        clip->samples.begin());
        }
    }
    // Otherwise the device stopped by itself with the buffer full: the
    // whole buffer is the recording.
    recordingInProgress = false;
    // The flag is cleared and the callback moved out before the call, so a callback may start the
    // next recording without having its new callback wiped afterwards.
    FinishedCallback callback = std::move(onRecordingFinished);
    onRecordingFinished = nullptr;
    if (callback) callback(clip);
}

void AudioRecorder::PlayLastClip() {
    if (!clip || recordingInProgress) return;
    auto* source = GetComponent<AudioPlayerComponent>();
    if (!source) return;
    source->player().setClip(clip);
    source->player().Play();
}

float AudioRecorder::CurrentLevel() {
    if (!recordingInProgress || !clip) return 0.0f;
    const AudioClipData& data = *clip;
    const int position = std::min(m_microphone->GetPosition(MIC_NAME), data.samplesPerChannel());
    const int window = std::max(1, static_cast<int>(std::lround(data.frequency * LEVEL_WINDOW_SECONDS)));
    const size_t channels = static_cast<size_t>(std::max(1, data.channels));
    const size_t end = static_cast<size_t>(std::max(0, position)) * channels;
    // Taking the smaller of the two keeps the unsigned subtraction from wrapping early in a
    // recording. At 48000 Hz the window is 2400 samples, so in stereo at position 1000 end is 2000
    // and begin is 0, not 2000 - 4800.
    const size_t begin = end - std::min(end, static_cast<size_t>(window) * channels);
    float peak = 0.0f;
    for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(data.samples[i]));
    return std::min(peak, 1.0f);
}

void AudioRecorder::Update() {
    if (recordingInProgress && !m_microphone->IsRecording(MIC_NAME)) StopRecording();
}

void AudioRecorder::OnDisable() {
    if (!recordingInProgress) return;
    onRecordingFinished = nullptr;
    m_microphone->End(MIC_NAME);
    recordingInProgress = false;
    clip = {};
}

}  // namespace cvx
