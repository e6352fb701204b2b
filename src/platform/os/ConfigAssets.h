#pragma once
// Configuration assets loaded by name: "<assets>/config/NAME.json".
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cvx {

// The parsed asset, or none when it is missing or not valid JSON (logged).
std::optional<nlohmann::json> LoadConfigAsset(std::string_view name);

}  // namespace cvx
