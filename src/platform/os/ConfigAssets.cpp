/*
 * Searches the generated assets directory and then the ordinary one for a named JSON file, and
 * parses the first that can be read, with comments in it allowed.
 */
#include "platform/os/ConfigAssets.h"

#include <string>

#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

std::optional<nlohmann::json> LoadConfigAsset(std::string_view name) {
    const std::string file = std::string(name) + ".json";
    for (const auto& root : {Paths::GeneratedAssetsDir(), Paths::AssetsDir()}) {
        if (root.empty()) continue;
        auto text = ReadFileText(root / "config" / file);
        if (!text) continue;
        auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        // A broken file ends the search: the second directory is not tried in its place.
        if (parsed.is_discarded()) {
            Log::Error("Configuration asset " + file + " is not valid JSON");
            return std::nullopt;
        }
        return parsed;
    }
    return std::nullopt;
}

}  // namespace cvx
