#pragma once
// The movie area a screen plays its film in: the picture kept at the
// frame's ratio inside a dark rounded frame, with an optional close button
// (upper right) and the "playing a part" marker (upper left).
#include <string>

#include "platform/engine/GameObject.h"
#include "playback/ProjectPlayer.h"

namespace cvx::layouts {

struct ProjectPlayerLook {
    bool closeButton = true;
    bool rangeIndicator = true;
    float corner = 28;
    float bezel = 12;
};

// A player `size` units large, centred in `parent`, named `name`; its
// parts are "Picture", "Close" and "Range".
ProjectPlayer* BuildProjectPlayer(GameObject& parent, const std::string& name, Vec2 size,
                                  const ProjectPlayerLook& look = {});

}  // namespace cvx::layouts
