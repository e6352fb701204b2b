#pragma once
// Finding what a scripted command points at: objects by path from the scene
// roots (the active scene's first, then the persistent objects'), and the
// part of an object's rectangle that is visible on the screen.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Rect.h"

namespace cvx::script {

// The first object at `path` ("Canvas/Menu/Start", '*' for any one name).
GameObject* FindObject(const std::string& path);
// The object's path from its scene root.
std::string PathOf(const GameObject& object);
// The root objects of the active scene and then of the persistent scene.
std::vector<GameObject*> AllRoots();

// The visible part of the object's rectangle in screen coordinates (y up):
// clipped by the masks above it and the screen; none when it has no
// rectangle, sits under a switched-off canvas, or nothing of it shows.
std::optional<Rect> VisibleRect(const GameObject& object);
// The object's rectangle in screen coordinates, unclipped.
std::optional<Rect> ScreenRect(const GameObject& object);

}  // namespace cvx::script
