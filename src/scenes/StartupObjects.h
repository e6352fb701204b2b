#pragma once
// The templates of the objects that exist before the first scene and
// outlive every scene change; the configuration "LoadBeforeScenes" lists
// which of them the app makes at start-up.
namespace cvx::layouts {

inline constexpr const char* kSaveHookTemplate = "SaveHook";
inline constexpr const char* kSoundsPlayerTemplate = "SoundsPlayer";
inline constexpr const char* kBackgroundProviderTemplate = "GreenscreenBackgroundProvider";
inline constexpr const char* kBackSupportTemplate = "BackSupport";

// Registers the templates the app instantiates by name.
void RegisterTemplates();

}  // namespace cvx::layouts
