#pragma once
// The key names the window layer injects (EventSystem::InjectKey) that the
// widgets react to.
#include <string_view>

namespace cvx::KeyNames {

inline constexpr std::string_view Return = "Return";
inline constexpr std::string_view KeypadEnter = "Keypad Enter";
inline constexpr std::string_view Space = "Space";
inline constexpr std::string_view Escape = "Escape";
inline constexpr std::string_view Backspace = "Backspace";
inline constexpr std::string_view Delete = "Delete";
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Right = "Right";
inline constexpr std::string_view Up = "Up";
inline constexpr std::string_view Down = "Down";
inline constexpr std::string_view Home = "Home";
inline constexpr std::string_view End = "End";

// The keys that press the selected button (or toggle, or open a list).
inline bool IsSubmit(std::string_view key) { return key == Return || key == KeypadEnter || key == Space; }
// The keys that end a text entry with its text.
inline bool IsEnter(std::string_view key) { return key == Return || key == KeypadEnter; }

}  // namespace cvx::KeyNames
