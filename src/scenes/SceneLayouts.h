#pragma once
// Registers the builders of the app's scenes under their names.
namespace cvx::layouts {

void RegisterScenes();

}  // namespace cvx::layouts
