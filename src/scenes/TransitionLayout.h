#pragma once
// The scene-change overlay: a canvas above every screen, a full-screen fill
// and the app's logo in the middle.
#include "platform/engine/Engine.h"

namespace cvx::layouts {

inline constexpr const char* kTransitionTemplate = "Transition";
void BuildTransition(GameObject& root);

}  // namespace cvx::layouts
