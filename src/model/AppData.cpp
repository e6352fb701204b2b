/*
 * Holds the app-wide settings and the live list of projects, and moves both between memory and
 * disk. The first call of instance() reads the settings file, upgrades or drops it by its version,
 * then scans the projects directory. Two lists are kept apart: m_projects mirrors what the
 * settings file itself contains, while m_projectsRuntime is the list that SaveProject and
 * DeleteProject work on. Save writes the settings file alone; each project writes its own
 * description through SaveInfo.
 */
#include "model/AppData.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "model/LibraryHousekeeping.h"
#include "model/StoredIds.h"
#include "platform/core/WorkerPool.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

// Handed out by reference so that instance() can fill the slot and ResetDomain() can empty it.
std::unique_ptr<AppData>& AppData::s_instance() {
    static std::unique_ptr<AppData> instance;
    return instance;
}

// The optional members start engaged, so a new settings file gets an empty list and default
// records instead of nulls.
AppData::AppData()
    : m_projects(std::vector<std::shared_ptr<Project>>{}),
      m_alphaDetectionSettings(AlphaDetectionSettings{}),
      m_statsData(StatsData{}) {}

std::filesystem::path AppData::filePath() { return Paths::DataDir() / "appdata"; }
std::filesystem::path AppData::projectsPath() { return Paths::DataDir() / AppSettings::projectsDirectoryName; }

AppData& AppData::instance() {
    auto& slot = s_instance();
    if (!slot) {
        // The slot is filled before the project scan, so a call of instance() made during the scan
        // gets this object and does not start a second load.
        slot = Load();
        slot->LoadAllProjects();
    }
    return *slot;
}

// Saves nothing first: unsaved settings are lost and references from instance() dangle. The next
// instance() call reads everything from disk again.
void AppData::ResetDomain() { s_instance().reset(); }

AlphaDetectionSettings& AppData::alphaDetectionSettings() {
    // A stored hue tolerance of exactly 0 counts as invalid, and then the whole record, colour
    // included, goes back to the defaults (tolerance 0.15). The file keeps the old values until
    // the next Save().
    if (!m_alphaDetectionSettings || !m_alphaDetectionSettings->isValid())
        m_alphaDetectionSettings = AlphaDetectionSettings{};
    return *m_alphaDetectionSettings;
}

StatsData& AppData::stats() {
    if (!m_statsData) m_statsData = StatsData{};
    return *m_statsData;
}

// Returns null when the text does not parse. The version is only read here; Load() decides whether
// it is acceptable.
std::unique_ptr<AppData> AppData::Deserialize(std::string text) {
    auto doc = StoredDocument::Parse(std::move(text), "appdata");
    if (!doc) return nullptr;
    const RecordView v = doc->root();
    std::unique_ptr<AppData> data(new AppData());
    // The constructor's default is cleared first, so a list that is null or absent in the file
    // stays absent in memory. The two records below are treated the same way.
    data->m_projects.reset();
    if (auto list = v.List("m_projects")) {
        data->m_projects.emplace();
        for (const StoredNode* element : *list)
            if (auto record = v.AsRecord(element)) data->m_projects->push_back(Project::Read(*record));
    }
    data->m_selectedProjectId = v.String("m_selectedProjectId");
    data->dataVersion_ = v.Int("dataVersion");
    data->m_frameQuality = static_cast<int32_t>(SanitizeFrameQuality(v.Int("m_frameQuality")));
    data->m_alphaDetectionSettings.reset();
    if (auto r = v.Record("m_alphaDetectionSettings")) data->m_alphaDetectionSettings = AlphaDetectionSettings::Read(*r);
    data->m_statsData.reset();
    if (auto r = v.Record("m_statsData")) data->m_statsData = StatsData::Read(*r);
    return data;
}

// Never returns null: a file that is absent, unreadable, unparsable or of an unsupported version
// ends in a default object.
std::unique_ptr<AppData> AppData::Load() {
    std::unique_ptr<AppData> loaded;
    std::error_code ec;
    // With the error code, a failed lookup counts as no file instead of throwing.
    if (std::filesystem::exists(filePath(), ec)) {
        std::string why;
        try {
            if (auto text = ReadFileTextAtMost(filePath(), AppSettings::maxDescriptionBytes, &why))
                loaded = Deserialize(std::move(*text));
            else
                Log::Warning("Could not read " + filePath().string() + ": " + why + "; using the defaults");
        } catch (const std::bad_alloc&) {
            Log::Warning("Could not read " + filePath().string() + ": not enough memory; using the defaults");
        }
        // Version 2 is the one old version that can be upgraded. Any other mismatch drops the
        // loaded data, but the file stays on disk until a later Save() replaces it.
        if (loaded && loaded->dataVersion_ == 2) {
            Log::Warning("Save data incompatible - migrating to latest!");
            loaded->MigrateFromVersion2();
        } else if (loaded && loaded->dataVersion_ != LATEST_DATA_VERSION) {
            Log::Warning("Save data incompatible!");
            loaded.reset();
        }
        if (loaded) Log::Info("Save data loaded " + loaded->ToString());
    }
    if (!loaded) loaded.reset(new AppData());
    return loaded;
}

// Version 2 kept the projects inside this file; version 3 keeps each in its
// own directory. One project that fails is logged and skipped; the move to
// version 3 still completes.
void AppData::MigrateFromVersion2() {
    int64_t t = Clock::StartOfLocalDayUtcTicks();
    if (m_projects) {
        std::unordered_set<std::string> migrated;
        for (const auto& project : *m_projects) {
            // Each project gets a time one minute after the one before, skipped ones included: the
            // first 00:01 of today, the second 00:02. The sort by last edit in LoadAllProjects()
            // can then follow the stored order.
            t += 60 * Clock::kTicksPerSecond;
            if (!IsValidStoredId(project->id())) {
                Log::Warning("Skipping a stored project with an unsafe id during migration");
                continue;
            }
            // The first of an id is kept, as the directory scan does; a later
            // one must not overwrite its description.
            if (!migrated.insert(project->id()).second) {
                Log::Warning("Skipping a second stored project with id " + project->id() + " during migration");
                continue;
            }
            project->setLastEdited(ToStoredTime(t));
            std::error_code ec;
            std::filesystem::create_directories(project->runtimeProjectPath(), ec);
            if (ec || !project->SaveInfo())
                Log::Error("Could not migrate project " + project->id() + "; skipped");
        }
    }
    // With the list absent, Serialize() writes null for it, and LoadAllProjects() picks the
    // projects up from their directories.
    m_projects.reset();
    dataVersion_ = LATEST_DATA_VERSION;
    Save();
}

void AppData::LoadAllProjects() {
    Log::Info("Loading all projects!");
    // What a crash left: deletions half done, temporaries of writes that
    // never finished.
    LibraryHousekeeping::EmptyDeletedArea();
    LibraryHousekeeping::SweepStaleTemporaries(Paths::DataDir());
    std::vector<std::filesystem::path> dirs;
    std::error_code ec;
    const auto root = projectsPath();
    if (std::filesystem::is_directory(root, ec)) {
        // Collected now and removed after the loop, since deleting entries from a directory while
        // iterating over it may or may not affect what the iterator returns.
        std::vector<std::filesystem::path> scratch;
        // An error ends the loop without throwing, and the directories found up to then are still
        // loaded.
        for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // Hidden names are scratch (an import's partial extraction, a
            // write's temporary), never projects.
            if (name.starts_with('.')) {
                if (name.starts_with(std::string(".") + IMPORT_SCRATCH_DIRECTORY + ".partial-")) scratch.push_back(it->path());
                continue;
            }
            if (name == IMPORT_SCRATCH_DIRECTORY) continue;
            std::error_code dirEc;
            if (!it->is_directory(dirEc)) {
                // A link loop or an entry that cannot be examined is no
                // project, but the user hears of it.
                if (dirEc) Log::Warning("Skipping " + it->path().string() + ": " + dirEc.message());
                continue;
            }
            dirs.push_back(it->path());
        }
        if (ec) Log::Error("Could not read the projects directory " + root.string() + ": " + ec.message());
        for (const auto& s : scratch) {
            std::error_code rmEc;
            std::filesystem::remove_all(s, rmEc);
            Log::Info("Removed an interrupted extraction " + s.string());
        }
        LibraryHousekeeping::SweepStaleTemporaries(root);
    }
    // A directory whose first save never finished has no description.
    std::erase_if(dirs, [](const std::filesystem::path& dir) {
        LibraryHousekeeping::SweepStaleTemporaries(dir);
        std::error_code statEc;
        // The link itself is examined, not its target. Only a definite "not found" drops the
        // directory here; a dangling link or a failed lookup keeps it in the list to be loaded.
        const auto status = std::filesystem::symlink_status(dir / AppSettings::projectInfoFileName, statEc);
        if (status.type() != std::filesystem::file_type::not_found) return false;
        LibraryHousekeeping::SettleDirectoryWithoutDescription(dir);
        return true;
    });

    // Reading and parsing are independent per directory and make up the
    // time of a large library, so they run on the workers; everything that
    // writes (migrations) stays here, in directory order.
    std::vector<std::shared_ptr<Project>> loaded(dirs.size());
    // Each worker writes only its own element of a vector sized beforehand, so no lock is needed
    // and the results keep the order of dirs.
    ParallelFor(dirs.size(), [&](size_t i) { loaded[i] = Project::LoadFromFile(dirs[i]); });

    std::vector<std::shared_ptr<Project>> list;
    std::unordered_set<std::string> ids;
    for (auto& project : loaded) {
        if (!project) continue;
        // Checked before the migration, so a duplicate is left on disk as it was. The first in
        // directory order wins.
        if (!ids.insert(project->id()).second) {
            Log::Warning("Skipping a second project with id " + project->id());
            continue;
        }
        project->MigrateInNeeded();
        list.push_back(std::move(project));
    }
    // Oldest edit first, so the latest project is at the end; equal times keep directory order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->lastEdited() < b->lastEdited(); });
    m_projectsRuntime = std::move(list);
}

// An unlisted project with content is added and written; a listed one that has become empty is
// deleted along with its directory. An unlisted empty one is ignored and still counts as success.
bool AppData::SaveProject(const std::shared_ptr<Project>& p) {
    if (!p) return false;
    // Frames parked in the clipboard keep a project alive too.
    const bool hasContent = !p->isEmpty() || p->clipboardCount() > 0;
    // Compares pointers, not ids: another object with the same id counts as unlisted.
    const bool listed = std::find(m_projectsRuntime.begin(), m_projectsRuntime.end(), p) != m_projectsRuntime.end();
    if (!listed && hasContent) {
        m_projectsRuntime.push_back(p);
    } else if (listed && !hasContent) {
        // The settings file is not written here, so a cleared selection reaches the disk with the
        // next Save().
        return DeleteProject(p, false);
    }
    if (!hasContent || p->SaveInfo()) return true;
    // Back as on disk: a project that never reached the disk leaves the list.
    if (!listed && p->isEmpty() && p->clipboardCount() == 0)
        m_projectsRuntime.erase(std::remove(m_projectsRuntime.begin(), m_projectsRuntime.end(), p),
                                m_projectsRuntime.end());
    return false;
}

// The directory goes first. If that fails, the list and the selection stay untouched and
// m_lastError holds the reason. A project with an unsafe id only leaves the list, and its files
// stay where they are.
bool AppData::DeleteProject(const std::shared_ptr<Project>& p, bool saveNow) {
    if (!p) return false;
    if (IsValidStoredId(p->id())) {
        // One rename takes it out of the library, so a kill midway never
        // brings back a project with missing pictures.
        if (!LibraryHousekeeping::DeleteProjectDirectory(p->runtimeProjectPath(), &m_lastError)) return false;
    } else {
        Log::Error("Not deleting the directory of a project with an unsafe id");
    }
    m_lastError.clear();
    m_projectsRuntime.erase(std::remove(m_projectsRuntime.begin(), m_projectsRuntime.end(), p), m_projectsRuntime.end());
    if (m_selectedProjectId && *m_selectedProjectId == p->id()) m_selectedProjectId.reset();
    if (saveNow) Save();
    return true;
}

// Member names must match those Deserialize() reads. Absent members are written as explicit nulls,
// so absence survives a round trip.
std::string AppData::Serialize() const {
    StoredWriter w;
    w.BeginRoot("AppData");
    if (m_projects) {
        w.BeginList("m_projects", "List<Project>", m_projects->size());
        for (const auto& p : *m_projects) {
            w.BeginElementRecord("Project");
            p->WriteMembers(w);
            w.End();
        }
        w.End();
    } else {
        w.Null("m_projects");
    }
    w.String("m_selectedProjectId", m_selectedProjectId);
    w.Int("dataVersion", dataVersion_);
    w.Int("m_frameQuality", m_frameQuality);
    if (m_alphaDetectionSettings)
        m_alphaDetectionSettings->Write(w, "m_alphaDetectionSettings");
    else
        w.Null("m_alphaDetectionSettings");
    if (m_statsData)
        m_statsData->Write(w, "m_statsData");
    else
        w.Null("m_statsData");
    w.End();
    return w.text();
}

bool AppData::Save() {
    std::error_code ec;
    // The error code is not examined, because without the directory the write below fails and
    // reports it.
    std::filesystem::create_directories(Paths::DataDir(), ec);
    std::string error;
    if (!WriteFileAtomic(filePath(), Serialize(), &error)) {
        Log::Error("Could not save the app data: " + error);
        return false;
    }
    return true;
}

std::string AppData::ToString() const {
    // The cvx:: prefix is needed, as this member function hides the free ToString that formats the
    // quality.
    return "AppData(dataVersion " + std::to_string(dataVersion_) + ", frameQuality " + cvx::ToString(frameQuality()) +
           ", selectedProject " + m_selectedProjectId.value_or("null") + ")";
}

}  // namespace cvx
