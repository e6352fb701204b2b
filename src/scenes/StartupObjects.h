#pragma once
// The objects that exist before the first scene and outlive every scene
// change: the save hook and the scene-change overlay (more come with the
// app's shell).
namespace cvx::layouts {

// Registers the templates the app instantiates by name.
void RegisterTemplates();
// Makes the start-up objects, persistent; once per run.
void CreateStartupObjects();

}  // namespace cvx::layouts
