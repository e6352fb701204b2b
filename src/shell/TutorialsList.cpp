/*
 * Turns the configuration asset into tutorial records, checking each one on the way. Load answers
 * with the override when one is set, otherwise it reads the asset and passes it to FromJson with
 * the tutorials folder. FromJson keeps the order of the records and drops a bad one without giving
 * up the rest.
 */
#include "shell/TutorialsList.h"

#include <string>

#include "model/AppSettings.h"
#include "platform/os/ConfigAssets.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {

std::string StringField(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    // A key that is absent or holds something other than a string reads as empty, so get never
    // throws on a wrong type.
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A file name inside the tutorials folder: no folders, nothing climbing out.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

std::optional<TutorialsList>& Override() {
    static std::optional<TutorialsList> list;
    return list;
}

}  // namespace

void TutorialsList::SetForTests(std::optional<TutorialsList> list) { Override() = std::move(list); }

TutorialsList TutorialsList::Load() {
    if (Override()) return *Override();
    const std::optional<nlohmann::json> asset = LoadConfigAsset("TutorialsList");
    if (!asset) return {};
    return FromJson(*asset, AppSettings::pathToTutorials());
}

TutorialsList TutorialsList::FromJson(const nlohmann::json& asset, const std::filesystem::path& folder) {
    TutorialsList list;
    // is_object comes first because at() throws on a value that is not an object.
    if (!asset.is_object() || !asset.contains("tutorials") || !asset.at("tutorials").is_array()) {
        Log::Warning("TutorialsList has no list of tutorials");
        return list;
    }
    const nlohmann::json& records = asset.at("tutorials");
    for (size_t i = 0; i < records.size(); ++i) {
        const nlohmann::json& record = records[i];
        if (!record.is_object()) continue;
        TutorialData d;
        d.titleId = StringField(record, "titleId");
        d.videoURL = StringField(record, "videoURL");
        const std::string clip = StringField(record, "clip");
        const std::string thumbnail = StringField(record, "thumbnail");
        if (IsPlainFileName(clip)) d.clip = folder / clip;
        if (IsPlainFileName(thumbnail)) d.thumbnail = folder / thumbnail;
        // A name that was given but not accepted leaves its path empty: a clip of "a/b.mp4" is
        // bad, an absent clip is not. A bad thumbnail drops the record even when its video is
        // fine.
        const bool badName = (!clip.empty() && d.clip.empty()) || (!thumbnail.empty() && d.thumbnail.empty());
        if (d.titleId.empty() || (d.videoURL.empty() && d.clip.empty()) || badName) {
            Log::Warning("Skipping a tutorial without a title or a video, or with a file outside its folder: " +
                         record.dump());
            continue;
        }
        list._tutorials.push_back(std::move(d));
    }
    return list;
}

}  // namespace cvx
