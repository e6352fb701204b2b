/*
 * Keeps each camera's control choices in a map and converts it to and from JSON, nested as
 * "cameras", camera identity, control name, then "automatic" and "value". Load replaces the whole
 * map; SetChoice and Forget change memory only, and Save writes the whole map out. Load therefore
 * has to come before the first Save, or the choices stored earlier are lost.
 */
#include "platform/camera/CameraChoicesFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace {
// Far above any real file: a few cameras with a handful of settings each.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
}  // namespace

std::filesystem::path CameraChoicesFile::DefaultPath() { return Paths::DataDir() / "camera-settings.json"; }

void CameraChoicesFile::Load() {
    // Cleared first, so that every early return below leaves an empty map and not the previous
    // contents.
    m_cameras.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec)) return;
    const auto size = std::filesystem::file_size(m_path, ec);
    // Checked before reading, so a file above 1,048,576 bytes is never loaded into memory.
    if (ec || size > kMaxBytes) {
        Log::Warning("Camera settings ignored (unreadable or too large): " + m_path.string());
        return;
    }
    const auto text = ReadFileText(m_path);
    if (!text) return;
    // With exceptions turned off, bad JSON gives a discarded value, which the next line tests.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("cameras") || !doc["cameras"].is_object()) {
        Log::Warning("Camera settings ignored (damaged): " + m_path.string());
        return;
    }
    for (const auto& [identity, settings] : doc["cameras"].items()) {
        if (!settings.is_object()) continue;
        CameraControlChoices choices;
        for (const auto& [name, entry] : settings.items()) {
            const auto role = CameraControlRoleFromName(name);
            // Names that match no role are skipped one by one and the rest of the camera's
            // settings still load. The next Save no longer contains them.
            if (!role || *role == CameraControlRole::Other || !entry.is_object()) continue;
            CameraControlChoice choice;
            if (entry.contains("automatic") && entry["automatic"].is_boolean()) choice.automatic = entry["automatic"].get<bool>();
            if (entry.contains("value") && entry["value"].is_number_integer()) {
                const auto v = entry["value"].get<int64_t>();
                // Checked in 64 bits before narrowing: 3,000,000,000 is above 2,147,483,647, so
                // the value stays unset while "automatic" is kept.
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) choice.value = static_cast<int32_t>(v);
            }
            choices[*role] = choice;
        }
        m_cameras[identity] = std::move(choices);
    }
}

bool CameraChoicesFile::Save() const {
    nlohmann::json cameras = nlohmann::json::object();
    for (const auto& [identity, choices] : m_cameras) {
        nlohmann::json settings = nlohmann::json::object();
        for (const auto& [role, choice] : choices) {
            nlohmann::json entry = {{"automatic", choice.automatic}};
            // An unset value is left out, and Load reads the missing key back as unset.
            if (choice.value) entry["value"] = *choice.value;
            settings[CameraControlRoleName(role)] = entry;
        }
        cameras[identity] = settings;
    }
    const nlohmann::json doc = {{"cameras", cameras}};
    std::string error;
    if (!WriteFileAtomic(m_path, doc.dump(2) + "\n", &error)) {
        Log::Warning("Camera settings not saved: " + error);
        return false;
    }
    return true;
}

CameraControlChoices CameraChoicesFile::ChoicesFor(const std::string& identity) const {
    const auto it = m_cameras.find(identity);
    // An unknown camera gives empty choices, which leave every control to the lock.
    return it == m_cameras.end() ? CameraControlChoices{} : it->second;
}

void CameraChoicesFile::SetChoice(const std::string& identity, CameraControlRole role,
                                  const CameraControlChoice& choice) {
    // Replaces the whole choice, flag and value together, and creates the camera's entry when it
    // is new.
    m_cameras[identity][role] = choice;
}

void CameraChoicesFile::Forget(const std::string& identity, CameraControlRole role) {
    const auto it = m_cameras.find(identity);
    if (it == m_cameras.end()) return;
    it->second.erase(role);
    // A camera without choices is dropped, so Save writes no empty object for it.
    if (it->second.empty()) m_cameras.erase(it);
}

}  // namespace cvx
