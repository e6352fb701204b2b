#pragma once
// Ties the countdown animation before a recording to the app: each count
// ticks the countdown sound, and the end tells the sounds editor above it
// that recording can begin. The layout points the animation's callbacks
// here.
#include "platform/engine/Component.h"

namespace cvx {

class RecordingCountdown : public Component {
public:
    void OnCountdownTick();
    void OnCountdownDone();
};

}  // namespace cvx
