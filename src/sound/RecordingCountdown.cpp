/*
 * Forwards the countdown's callbacks: a sound for each count, and the end to a parent SoundsEditor
 * when one is found.
 */
#include "sound/RecordingCountdown.h"

#include "platform/engine/GameObject.h"
#include "sound/SoundsEditor.h"
#include "sound/SoundsPlayer.h"

namespace cvx {

void RecordingCountdown::OnCountdownTick() { SoundsPlayer::Play(ESound::COUNTDOWN); }

void RecordingCountdown::OnCountdownDone() {
    if (auto* editor = gameObject().GetComponentInParent<SoundsEditor>()) editor->OnCountdownDone();
}

}  // namespace cvx
