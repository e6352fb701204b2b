#include "editing/EditHistory.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "editing/KeptPictures.h"
#include "model/ThumbnailCache.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {

// The keys of the files a state names, once each.
std::unordered_set<std::string> KeysOf(const Project::EditState& s) {
    std::unordered_set<std::string> keys;
    keys.reserve(s.frames.size() + s.clipboard.size());
    for (const auto* list : {&s.frames, &s.clipboard})
        list->ForEach([&](const Project::EditState::FrameState& f) {
            keys.insert("i" + f.frame->imageId());
            if (f.soundId && !f.soundId->empty()) keys.insert("s" + *f.soundId);
        });
    return keys;
}

std::vector<std::string> FilesOf(const std::string& key) {
    const std::string id = key.substr(1);
    if (key[0] == 's') return {id};
    return {id, id + Frame::COMPOSITE_SUFFIX, id + Frame::THUMB_SUFFIX};
}

uint32_t VersionOf(const std::unordered_map<std::string, uint32_t>& versions, const std::string& imageId) {
    const auto it = versions.find(imageId);
    return it == versions.end() ? 0 : it->second;
}

bool HasContent(const Project& p) {
    std::error_code ec;
    return !p.isEmpty() || p.clipboardCount() > 0 || std::filesystem::exists(p.infoFilePath(), ec);
}

}  // namespace

EditHistory::EditHistory(std::shared_ptr<Project> project, size_t maxSteps)
    : m_project(std::move(project)), m_maxSteps(std::max<size_t>(1, maxSteps)) {
    m_project->setKeepsTrash(true);
    HoldTrash();
    m_states.push_back({m_project->CaptureEditState(), m_versions, {}});
    Count(m_states.front().state, +1);
}

EditHistory::~EditHistory() { Close(); }

void EditHistory::Count(const Project::EditState& state, int delta) {
    for (const auto& key : KeysOf(state)) {
        int& n = m_refs[key];
        n += delta;
        if (n <= 0) {
            m_refs.erase(key);
            Release(key);
        }
    }
}

// No kept state names these files: out of the trash for good. A file the
// project names is never in the trash, so this never touches one in use.
void EditHistory::Release(const std::string& key) {
    const ProjectTrash trash = m_project->trash();
    for (const auto& name : FilesOf(key)) trash.Remove(name);
    // The pictures it showed before it was first re-keyed go with it.
    if (key[0] == 'i') KeptPictures::Remove(trash, key.substr(1), 0);
}

void EditHistory::Hold(const std::string& imageId, uint32_t version, int delta) {
    const std::string key = imageId + "#" + std::to_string(version);
    int& n = m_versionRefs[key];
    n += delta;
    if (n <= 0) {
        m_versionRefs.erase(key);
        KeptPictures::Remove(m_project->trash(), imageId, version);
    }
}

void EditHistory::Hold(const PictureVersions& versions, int delta) {
    for (const auto& [imageId, version] : versions) Hold(imageId, version, delta);
}

// A map no step and not the disk holds any more lets its versions go.
void EditHistory::SetVersions(VersionsPtr& slot, VersionsPtr versions) {
    if (slot == versions) return;
    VersionsPtr old = std::move(slot);
    slot = std::move(versions);
    if (old && old.use_count() == 1) Hold(*old, -1);
}

void EditHistory::HoldTrash() {
    if (!m_trashHold || !m_trashHold->held()) m_trashHold.emplace(m_project->runtimeProjectPath());
}

void EditHistory::KeepPicturesOf(const std::string& imageId) {
    if (m_closed) return;
    HoldTrash();
    const uint32_t now = VersionOf(*m_versions, imageId);
    KeptPictures::Keep(m_project->trash(), imageId, now);
    const uint32_t next = m_nextVersion++;
    if (m_versions.use_count() == 1) {
        // No step shows this map yet (a re-keying not recorded): it changes
        // in place, and the version it showed goes unless a step needs it.
        (*m_versions)[imageId] = next;
        Hold(imageId, next, +1);
        if (now != 0) Hold(imageId, now, -1);
        return;
    }
    auto changed = std::make_shared<PictureVersions>(*m_versions);
    (*changed)[imageId] = next;
    Hold(*changed, +1);
    SetVersions(m_versions, std::move(changed));
}

// The pictures of `versions` go in place of those on disk now.
void EditHistory::ShowVersions(const VersionsPtr& versions) {
    if (versions == m_versions) return;
    const ProjectTrash trash = m_project->trash();
    auto swap = [&](const std::string& imageId) {
        const uint32_t from = VersionOf(*m_versions, imageId), to = VersionOf(*versions, imageId);
        if (from == to) return;
        KeptPictures::Swap(trash, imageId, from, to);
        ThumbnailCache::Instance().RemoveThumbnail(m_project->id(), imageId);
    };
    for (const auto& entry : *m_versions) swap(entry.first);
    for (const auto& entry : *versions)
        if (!m_versions->count(entry.first)) swap(entry.first);
    SetVersions(m_versions, versions);
}

void EditHistory::DropFront() {
    Count(m_states.front().state, -1);
    SetVersions(m_states.front().versions, nullptr);
    m_states.pop_front();
    --m_cursor;
}

void EditHistory::DropRedos() {
    while (canRedo()) {
        Count(m_states.back().state, -1);
        SetVersions(m_states.back().versions, nullptr);
        m_states.pop_back();
    }
}

void EditHistory::Changed() const {
    if (onChanged) onChanged();
}

bool EditHistory::Record(EditStepName name, const std::function<void(Project&)>& edit) {
    if (m_closed) return false;
    // Whatever changed the project outside the history counts as the
    // present state (counted before the old one is let go).
    Project::EditState before = m_project->CaptureEditState(&m_states[m_cursor].state);
    const bool adopted = !(before == m_states[m_cursor].state) || m_versions != m_states[m_cursor].versions;
    if (!(before == m_states[m_cursor].state)) {
        Count(before, +1);
        Count(m_states[m_cursor].state, -1);
        m_states[m_cursor].state = before;
    }
    SetVersions(m_states[m_cursor].versions, m_versions);
    edit(*m_project);
    if (Commit(std::move(name), before)) return true;
    // What was adopted is saved even when the edit changed nothing.
    if (adopted && m_project->CaptureEditState(&before) == before && HasContent(*m_project)) m_project->SaveInfo();
    return false;
}

bool EditHistory::RecordChange(EditStepName name) {
    if (m_closed) return false;
    const Project::EditState before = m_states[m_cursor].state;
    return Commit(std::move(name), before);
}

bool EditHistory::Commit(EditStepName name, const Project::EditState& before) {
    HoldTrash();
    Project& p = *m_project;
    Project::EditState after = p.CaptureEditState(&before);
    if (after == before && m_versions == m_states[m_cursor].versions) return false;

    // Some operations only drop a frame from a list; what the step let go
    // waits in the trash like everything else it removed.
    const auto beforeKeys = KeysOf(before), afterKeys = KeysOf(after);
    const ProjectTrash trash = p.trash();
    std::vector<std::string> trashed;
    for (const auto& key : beforeKeys)
        if (!afterKeys.count(key))
            for (const auto& file : FilesOf(key))
                if (trash.Put(file)) trashed.push_back(file);
    if (HasContent(p) && !p.SaveInfo()) {
        for (const auto& file : trashed) trash.Restore(file);
        Project::EditState now = p.CaptureEditState(&before);
        Count(now, +1);
        Count(m_states[m_cursor].state, -1);
        m_states[m_cursor].state = std::move(now);
        SetVersions(m_states[m_cursor].versions, m_versions);
        Changed();
        return false;
    }
    DropRedos();
    Count(after, +1);
    m_states.push_back({std::move(after), m_versions, std::move(name)});
    ++m_cursor;
    while (m_states.size() > m_maxSteps + 1) DropFront();
    Changed();
    return true;
}

std::optional<EditStepName> EditHistory::MoveTo(size_t index, const EditStepName& name) {
    VersionsPtr shown = m_versions;
    ShowVersions(m_states[index].versions);
    const bool restored = m_project->RestoreEditState(m_states[index].state);
    if (!restored) ShowVersions(shown);
    SetVersions(shown, nullptr);
    if (!restored) {
        Log::Error("Could not take the step '" + name.term + "' back: " + m_project->lastError());
        return std::nullopt;
    }
    m_cursor = index;
    Changed();
    return name;
}

std::optional<EditStepName> EditHistory::Undo() {
    if (m_closed || !canUndo()) return std::nullopt;
    return MoveTo(m_cursor - 1, m_states[m_cursor].name);
}

std::optional<EditStepName> EditHistory::Redo() {
    if (m_closed || !canRedo()) return std::nullopt;
    return MoveTo(m_cursor + 1, m_states[m_cursor + 1].name);
}

void EditHistory::Close() {
    if (m_closed) return;
    m_closed = true;
    m_states.clear();
    m_cursor = 0;
    // Every file only a dropped step named goes; the project's own (named
    // now) never went to the trash.
    m_refs.clear();
    m_versionRefs.clear();
    m_project->setKeepsTrash(true);
    const ProjectTrash trash = m_project->trash();
    for (const auto& name : trash.Names())
        if (!m_project->NamesFile(name)) trash.Remove(name);
    if (trash.IsEmpty()) trash.Empty();
    m_trashHold.reset();
}

}  // namespace cvx
