#pragma once
// The camera settings a user chose, remembered per camera (by its name and
// bus, so the same webcam on the same port finds its settings again) in
// "camera-settings.json" in the data directory. A file of its own, so that
// the app data's stored format stays as it is.
#include <filesystem>
#include <map>
#include <string>

#include "platform/camera/CameraControlLock.h"

namespace cvx {

class CameraChoicesFile {
public:
    explicit CameraChoicesFile(std::filesystem::path path) : m_path(std::move(path)) {}
    // "camera-settings.json" in the data directory.
    static std::filesystem::path DefaultPath();

    // Reads the file; a missing one is empty, a damaged or oversized one is
    // logged and treated as empty (it is only preferences).
    void Load();
    // False when the file could not be written (the old one stays).
    bool Save() const;

    CameraControlChoices ChoicesFor(const std::string& identity) const;
    void SetChoice(const std::string& identity, CameraControlRole role, const CameraControlChoice& choice);
    void Forget(const std::string& identity, CameraControlRole role);

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::map<std::string, CameraControlChoices> m_cameras;
};

}  // namespace cvx
