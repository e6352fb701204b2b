#pragma once
// The sounds editor of the edit scene: the picture area with the player
// and the countdown over it, the top bar (back, speed, on to the premiere),
// the record button with its level meter and play on the right, the hint,
// the sounds strip with its bars and handle along the bottom, and the
// trash. Object paths (for scripts): "EditProject/SoundsEditor/TopBar/Back",
// ".../TopBar/Speed", ".../TopBar/Finish", ".../Recording/Record",
// ".../Recording/Play", ".../Recording/LevelMeter", ".../Countdown/Count",
// ".../HoldToRecord", ".../StripPanel/Strip/Content/Cell N" (N counts cells
// made), ".../Strip/Content/Handle/Grip", ".../TrashPanel".
#include "editing/EditSceneNavigator.h"
#include "imaging/CameraComposer.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundsEditor.h"

namespace cvx::layouts {

// Colours the bars cycle through.
const std::vector<Color>& SoundBarColors();

SoundsEditor* BuildSoundsEditor(GameObject& root, CameraComposer* composer, EditSceneNavigator* navigator);

}  // namespace cvx::layouts
