#pragma once
// The app-wide stored record ("appdata" in the data directory): settings,
// prompt statistics, green-screen key settings, and the runtime list of the
// projects found in the projects directory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/AlphaDetectionSettings.h"
#include "model/AppSettings.h"
#include "model/Project.h"
#include "model/StatsData.h"

namespace cvx {

class AppData {
public:
    static constexpr int32_t LATEST_DATA_VERSION = 3;
    // The import's scratch directory inside the projects directory.
    static constexpr const char* IMPORT_SCRATCH_DIRECTORY = "tempforextraction";

    // The process-wide record, loaded (and migrated) on first use.
    static AppData& instance();
    // Forgets the instance; the next `instance()` loads the file again.
    static void ResetDomain();

    static std::filesystem::path filePath();
    static std::filesystem::path projectsPath();

    // Oldest last edit first.
    const std::vector<std::shared_ptr<Project>>& projects() const { return m_projectsRuntime; }
    EFrameQuality frameQuality() const { return SanitizeFrameQuality(m_frameQuality); }
    void setFrameQuality(EFrameQuality q) { m_frameQuality = static_cast<int32_t>(q); }
    AlphaDetectionSettings& alphaDetectionSettings();
    StatsData& stats();
    const std::optional<std::string>& selectedProjectId() const { return m_selectedProjectId; }
    int32_t dataVersion() const { return dataVersion_; }

    void LoadAllProjects();
    void ReloadAllProjects() { LoadAllProjects(); }
    // Lists a project at its first frame, saves it, or drops it (with its
    // directory) once nothing is left on its strip or in its clipboard.
    // False when the project could not be written: it is then as on disk
    // again (and unlisted when it never was saved); `p->lastError()` says why.
    bool SaveProject(const std::shared_ptr<Project>& p);
    // False when the directory could not be taken out of the library (the
    // project stays listed); `lastError()` says why.
    bool DeleteProject(const std::shared_ptr<Project>& p, bool saveNow);
    // Why the last deletion failed, for the user; empty after one succeeded.
    const std::string& lastError() const { return m_lastError; }
    // Writes "appdata" atomically; false (logged) on failure.
    bool Save();

    std::string Serialize() const;
    std::string ToString() const;

private:
    AppData();
    static std::unique_ptr<AppData> Load();
    static std::unique_ptr<AppData> Deserialize(std::string text);
    void MigrateFromVersion2();

    std::optional<std::vector<std::shared_ptr<Project>>> m_projects;  // version 2 only
    std::optional<std::string> m_selectedProjectId;
    int32_t dataVersion_ = LATEST_DATA_VERSION;
    int32_t m_frameQuality = static_cast<int32_t>(EFrameQuality::Normal);
    std::optional<AlphaDetectionSettings> m_alphaDetectionSettings;
    std::optional<StatsData> m_statsData;

    std::vector<std::shared_ptr<Project>> m_projectsRuntime;
    std::string m_lastError;
    static std::unique_ptr<AppData>& s_instance();
};

}  // namespace cvx
