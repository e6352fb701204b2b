#pragma once
// The names the four scenes are built and loaded under.
namespace cvx::SceneNames {

inline constexpr const char* kStartMenu = "StartMenuScene";
inline constexpr const char* kProjectsList = "ProjectsListScene";
inline constexpr const char* kEditProject = "EditProjectScene";
inline constexpr const char* kTutorials = "TutorialsScene";

}  // namespace cvx::SceneNames
