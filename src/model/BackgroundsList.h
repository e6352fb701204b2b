#pragma once
// The built-in green-screen backgrounds as the app's assets list them: a
// folder relative to the read-only asset directory and the descriptors in
// display order. The list is a file, so every name in it is checked before
// it becomes part of a path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/BackgroundImageDef.h"

namespace cvx {

struct BackgroundsList {
    // Where the list ships, relative to the asset directory.
    static constexpr const char* CONFIGURED_LIST_PATH = "backgrounds/backgrounds.json";

    std::string _rootFolder;
    // uniqueId, thumbName and imageName set; ids unique.
    std::vector<BackgroundImageDef> _backgrounds;

    // {"rootFolder": "...", "backgrounds": [{"uniqueId", "thumbName",
    // "imageName"}, ...]}. None (logged) when it is not such a document or
    // the folder is absolute or climbs out with "..". Entries with a missing
    // or unsafe name, or an id seen before, are skipped (logged).
    static std::optional<BackgroundsList> Parse(std::string_view json, const std::string& source);
    // None (logged) when the file is missing or does not parse.
    static std::optional<BackgroundsList> LoadFromFile(const std::filesystem::path& path);
    // The list in the app's asset directory.
    static std::optional<BackgroundsList> LoadConfigured();
};

}  // namespace cvx
