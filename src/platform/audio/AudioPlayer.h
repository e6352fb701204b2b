#pragma once
// An audio player: plays one clip at a time through a mixer. The app keeps
// several and picks one that is not playing. Main thread only.
//
// Play takes a copy of the clip's samples, so the clip may be changed or
// destroyed while it sounds without the audio thread ever reading freed
// memory; a destroyed clip reads as not playing at once and its voice stops
// at the next frame's poll (AudioOutput::Poll). The copy costs about a
// millisecond per ten seconds of sound.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace cvx {

class AudioPlayer {
public:
    // Plays through the sound output (opened on the first Play).
    AudioPlayer();
    // Plays through `mixer`, which nobody else needs to pull (tests).
    explicit AudioPlayer(std::shared_ptr<AudioMixer> mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // The clip to play. Setting one stops playback and puts time at 0.
    const AudioClip& clip() const { return m_clip; }
    void setClip(AudioClip clip);

    // 0..1 (values outside are clamped); applies at once, also while playing.
    float volume() const { return m_volume; }
    void setVolume(float volume);

    // Plays the clip from time(): 0, or where setTime put it before; a
    // playing clip restarts from 0. Without a playable clip (none, destroyed, no valid
    // channels or rate) nothing plays; an invalid clip is logged.
    void Play();
    // Plays from `offsetSeconds` into the clip.
    void Play(double offsetSeconds);
    // Stops; time returns to 0.
    void Stop();

    // True from Play until the clip's end, Stop, or the clip's destruction.
    bool isPlaying() const;

    // Seconds into the clip: where playback is (it advances in steps of
    // the device's buffer), or where the next Play starts; 0 after the end.
    double time() const;
    // Moves playback (or the next Play's start) to `seconds`, clamped to
    // 0..length; a playing clip set to its end stops.
    void setTime(double seconds);

private:
    double ClampedTime(double seconds) const;

    std::shared_ptr<AudioMixer> m_mixer;
    AudioMixer::Voice* m_voice = nullptr;
    bool m_usesOutput = false;
    AudioClip m_clip;
    float m_volume = 1.0f;
    double m_startSeconds = 0;   // where the next Play starts
    int m_playingFrequency = 0;  // rate of the samples the voice plays
};

}  // namespace cvx
