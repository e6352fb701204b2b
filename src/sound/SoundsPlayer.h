#pragma once
// The app's short interface sounds: button clicks, the shutter and the
// recording countdown. Callers name a sound; the player plays the clip
// configured for it on the first of its audio players that is free. When
// all are busy the new sound is dropped: a playing sound is never cut.
//
// A persistent singleton. Its audio players are the AudioPlayerComponents on
// its own object when it is created (add them first); their number is how
// many sounds can play at once. `m_sounds` is set by the layout.
#include <vector>

#include "foundation/Singleton.h"
#include "platform/engine/Ref.h"
#include "sound/AudioPlayerComponent.h"
#include "sound/ESound.h"
#include "sound/SoundToClip.h"

namespace cvx {

class SoundsPlayer : public Singleton<SoundsPlayer> {
public:
    // PlaySound on the instance (made on demand, silent without a layout).
    static void Play(ESound sound);
    void PlaySound(ESound sound);

    // Configured: the first entry for a sound is the one played.
    std::vector<SoundToClip> m_sounds;

    size_t audioPlayerCount() const { return m_sources.size(); }

protected:
    void Awake() override;

private:
    std::vector<Ref<AudioPlayerComponent>> m_sources;
};

}  // namespace cvx
