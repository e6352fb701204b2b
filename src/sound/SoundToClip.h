#pragma once
// One configured interface sound: which sound, the clip that plays it and
// its volume.
#include "platform/audio/AudioClip.h"
#include "sound/ESound.h"

namespace cvx {

struct SoundToClip {
    ESound sound = ESound::NONE;
    AudioClip clip;
    float volume = 1.0f;
};

}  // namespace cvx
