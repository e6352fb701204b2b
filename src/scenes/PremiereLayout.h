#pragma once
// The premiere of the edit scene: the film large in the middle, its title
// on a card above it, play and export under it, back and finish in the top
// bar. Object paths (for scripts): "EditProject/Premiere/TopBar/Back",
// ".../TopBar/Finish", ".../TitleCard/Title", ".../Controls/Play",
// ".../Controls/Export", ".../Player".
#include "editing/EditSceneNavigator.h"
#include "platform/engine/GameObject.h"
#include "playback/Premiere.h"

namespace cvx::layouts {

// The longest title, in characters.
inline constexpr int kTitleLimit = 40;

Premiere* BuildPremiere(GameObject& root, EditSceneNavigator* navigator);

}  // namespace cvx::layouts
