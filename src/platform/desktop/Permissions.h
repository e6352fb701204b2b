#pragma once
// Runtime permissions on the desktop. There is nobody to ask: the camera is
// granted when a webcam can be opened (a node that refuses access, EACCES,
// is not granted), the microphone and the gallery are always granted. Tests
// can refuse any of them. Main thread only.
#include <functional>
#include <string_view>

namespace cvx::Permissions {

inline constexpr std::string_view CAMERA = "camera";
inline constexpr std::string_view MICROPHONE = "microphone";
inline constexpr std::string_view GALLERY = "gallery";

// Whether `permission` (one of the names above) is granted now. An unknown
// name is never granted.
bool HasUserAuthorizedPermission(std::string_view permission);

// Asks for `permission`. The answer (granted or not) is not given during
// this call: `done`, when given, is called from the next
// DispatchAnswers, as a phone answers after its dialog.
void RequestUserPermission(std::string_view permission, std::function<void(bool granted)> done = {});

// Delivers the answers to the requests made before this call. The engine's
// frame loop calls it once per frame; answers to requests made from inside
// a callback wait for the next call.
void DispatchAnswers();

// Tests: refuse `permission` (or stop refusing it); ClearTestOverrides
// stops refusing all and forgets unanswered requests.
void SetRefusedForTests(std::string_view permission, bool refused);
void ClearTestOverrides();

}  // namespace cvx::Permissions
