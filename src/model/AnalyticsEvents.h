/*
 * Holds the text keys under which usage events and their parameters are recorded, so senders share
 * one spelling. AnalyticsManager takes the event names as string views and, for events about a
 * project, pairs them with the two count keys. The values are data: changing one records later
 * events under a different key.
 */
#pragma once
// The names of the analytics events and their parameters, as recorded.
#include <string_view>

namespace cvx::AnalyticsEvents {

// Start menu.
inline constexpr std::string_view menuOpened = "menuOpened";  // projectCount
inline constexpr std::string_view newProjectClicked = "newProjectClicked";
inline constexpr std::string_view projectListClicked = "projectListClicked";
inline constexpr std::string_view tutorialsClicked = "tutorialsClicked";
inline constexpr std::string_view communityClicked = "communityClicked";
// Tutorials.
inline constexpr std::string_view tutorialShown = "tutorialShown";  // tutorialId
// Editors: sent with the project's frameCount and soundCount.
inline constexpr std::string_view photoEditStarted = "photoEditStarted";
// Started and finished are separate events; nothing here links the two.
inline constexpr std::string_view photoEditFinished = "photoEditFinished";
inline constexpr std::string_view soundEditStarted = "soundEditStarted";
inline constexpr std::string_view soundEditFinished = "soundEditFinished";
inline constexpr std::string_view premiereStarted = "premiereStarted";
inline constexpr std::string_view premiereFinished = "premiereFinished";
inline constexpr std::string_view speedDialogShown = "speedDialogShown";
// Exports.
inline constexpr std::string_view gifExported = "gifExported";
inline constexpr std::string_view videoExported = "videoExported";

// Parameters.
inline constexpr std::string_view projectCount = "projectCount";
inline constexpr std::string_view tutorialId = "tutorialId";
// SendProjectInfo copies this key and soundCount into strings to build its parameter set.
inline constexpr std::string_view frameCount = "frameCount";
inline constexpr std::string_view soundCount = "soundCount";

}  // namespace cvx::AnalyticsEvents
