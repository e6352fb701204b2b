/*
 * Drives one mixer voice on behalf of one clip and converts between seconds, which callers use,
 * and source frames, which the mixer counts. Play hands the voice a snapshot of the clip, while a
 * position set when nothing sounds waits in m_startSeconds until the next Play uses it up.
 */
#include "platform/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioOutput.h"
#include "platform/os/Log.h"

namespace cvx {

AudioPlayer::AudioPlayer() : AudioPlayer(AudioOutput::Mixer()) { m_usesOutput = true; }

AudioPlayer::AudioPlayer(std::shared_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {
    if (!m_mixer) {
        m_mixer = AudioOutput::Mixer();
        m_usesOutput = true;
    }
    m_voice = m_mixer->AddClipVoice();
}

AudioPlayer::~AudioPlayer() { m_mixer->RemoveVoice(m_voice); }

void AudioPlayer::setClip(AudioClip clip) {
    Stop();
    m_clip = std::move(clip);
}

void AudioPlayer::setVolume(float volume) {
    // NaN is caught first because std::clamp would pass it through to the mixer.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    m_mixer->SetVolume(m_voice, m_volume);
}

void AudioPlayer::Play() {
    // The start time is consumed before anything can fail, so each Play uses it once. This is also
    // why a playing clip restarts from 0 and why time() reads 0 after the end.
    const double start = m_startSeconds;
    m_startSeconds = 0;
    if (!m_clip.IsAlive()) {
        m_mixer->Stop(m_voice);
        return;
    }
    std::shared_ptr<const VoiceSamples> samples = SnapshotClip(m_clip);
    if (!samples) {
        Log::Warning("AudioPlayer: cannot play clip " + m_clip->name + ": " + std::to_string(m_clip->channels) +
                     " channels at " + std::to_string(m_clip->frequency) + " Hz");
        m_mixer->Stop(m_voice);
        return;
    }
    if (m_usesOutput && !AudioOutput::EnsureOpen()) {
        // Without any device nothing would ever pull the voice: it would
        // read as playing for ever.
        m_mixer->Stop(m_voice);
        return;
    }
    // Taken from the snapshot and not the clip, whose rate may change while the copy sounds;
    // time() and setTime convert with it. At 44100 Hz a start of 1.5 s becomes frame 66150.
    m_playingFrequency = samples->frequency;
    const auto startFrame = static_cast<int64_t>(std::llround(start * samples->frequency));
    m_mixer->SetVolume(m_voice, m_volume);
    m_mixer->Start(m_voice, std::move(samples), startFrame, m_clip);
}

void AudioPlayer::Play(double offsetSeconds) {
    m_startSeconds = ClampedTime(offsetSeconds);
    Play();
}

void AudioPlayer::Stop() {
    m_startSeconds = 0;
    m_mixer->Stop(m_voice);
}

bool AudioPlayer::isPlaying() const { return m_clip.IsAlive() && m_mixer->IsPlaying(m_voice); }

double AudioPlayer::time() const {
    if (!isPlaying()) return m_startSeconds;
    return m_playingFrequency > 0
               ? static_cast<double>(m_mixer->Position(m_voice)) / static_cast<double>(m_playingFrequency)
               : 0.0;
}

double AudioPlayer::ClampedTime(double seconds) const {
    // Without a live clip the length is 0, so any requested time becomes 0.
    const double length = m_clip.IsAlive() ? static_cast<double>(m_clip->length()) : 0.0;
    return std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length);
}

void AudioPlayer::setTime(double seconds) {
    seconds = ClampedTime(seconds);
    if (isPlaying()) {
        m_mixer->Seek(m_voice, static_cast<int64_t>(std::llround(seconds * m_playingFrequency)));
        return;
    }
    m_startSeconds = seconds;
}

}  // namespace cvx
