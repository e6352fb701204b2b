/*
 * Reads the list of built-in backgrounds from JSON and checks each name before it can become part
 * of a file path. Faults in the document itself or its root folder reject the whole list, while a
 * faulty entry is logged and skipped. The loaders only find the text; the checks are all in Parse.
 */
#include "model/BackgroundsList.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "model/StoredIds.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

// Relative, without "." or ".." steps and without empty steps.
bool IsSafeRelativeFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/') return false;
    size_t start = 0;
    // The test includes the end position so that a trailing slash still yields a last, empty step.
    // For "a/b" the steps are "a" and "b"; start then becomes 4, past the size of 3, and the loop
    // ends.
    while (start <= folder.size()) {
        const size_t slash = std::min(folder.find('/', start), folder.size());
        if (!IsValidStoredId(std::string_view(folder).substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> StringMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // The type is checked first because get would throw on a number or null.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::optional<BackgroundsList> BackgroundsList::Parse(std::string_view json, const std::string& source) {
    // With exceptions off, malformed text comes back as a discarded value, tested next.
    const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Background list " + source + " is not a JSON object");
        return std::nullopt;
    }
    const auto root = StringMember(doc, "rootFolder");
    auto entries = doc.find("backgrounds");
    if (!root || entries == doc.end() || !entries->is_array()) {
        Log::Error("Background list " + source + " needs \"rootFolder\" and \"backgrounds\"");
        return std::nullopt;
    }
    if (!IsSafeRelativeFolder(*root)) {
        Log::Error("Background list " + source + " has an unsafe folder: " + *root);
        return std::nullopt;
    }
    BackgroundsList list;
    list._rootFolder = *root;
    std::set<std::string> seen;
    for (const auto& entry : *entries) {
        // These stay none for an entry that is not an object, so it falls into the same skip as
        // one with missing members.
        std::optional<std::string> id, thumb, image;
        if (entry.is_object()) {
            id = StringMember(entry, "uniqueId");
            thumb = StringMember(entry, "thumbName");
            image = StringMember(entry, "imageName");
        }
        if (!id || !thumb || !image || !IsValidStoredId(*id) || !IsValidStoredId(*thumb) || !IsValidStoredId(*image)) {
            Log::Error("Skipping an incomplete or unsafe background entry in " + source);
            continue;
        }
        // The first entry with an id wins. Ids are recorded only after the checks above, so a
        // rejected entry does not block a later good one.
        if (!seen.insert(*id).second) {
            Log::Error("Skipping a second background with id " + *id + " in " + source);
            continue;
        }
        // The entry's own root folder is left empty; the checked folder is kept once, on the list.
        list._backgrounds.push_back({*id, *thumb, *image, false, {}});
    }
    return list;
}

std::optional<BackgroundsList> BackgroundsList::LoadFromFile(const std::filesystem::path& path) {
    const auto text = ReadFileText(path);
    if (!text) {
        Log::Error("Background list not found: " + path.string());
        return std::nullopt;
    }
    return Parse(*text, path.string());
}

std::optional<BackgroundsList> BackgroundsList::LoadConfigured() {
    return LoadFromFile(Paths::AssetsDir() / CONFIGURED_LIST_PATH);
}

}  // namespace cvx
