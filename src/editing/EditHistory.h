#pragma once
// The edit history of one open project: every change the user makes in the
// edit scene is one step that Undo takes back and Redo does again. A step
// keeps the whole editable state it led to (frames are shared, never
// copied), so taking one back is a restore, not a replay.
//
// Files are never lost to undo: a picture or sound a step removes stays in
// the project's trash (the project keeps its trash while a history is open)
// and is deleted for good only when no kept state names it any more: when
// the steps that did are dropped (a new edit after undos, more than
// kMaxSteps steps) or the history is closed. A crash leaves the trash to the
// next load, which keeps every file the saved description names.
//
// Keying a frame again rewrites its composite and thumbnail under the same
// names; `KeepPicturesOf` keeps the ones shown before as a version of that
// image (see KeptPictures.h), and each step knows which version of every
// re-keyed image it showed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/Project.h"

namespace cvx {

// What a step did, for the user: a term ("STEP_DELETE_FRAMES") and the
// number of frames it touched (0: none to tell).
struct EditStepName {
    std::string term;
    int count = 0;
    friend bool operator==(const EditStepName&, const EditStepName&) = default;
};

class EditHistory {
public:
    static constexpr size_t kMaxSteps = 200;

    // `maxSteps`: how many steps are kept before the oldest is dropped.
    explicit EditHistory(std::shared_ptr<Project> project, size_t maxSteps = kMaxSteps);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    const std::shared_ptr<Project>& project() const { return m_project; }

    // Runs `edit` on the project as one step and saves. The step is kept
    // when the project changed; the steps undone before are dropped then.
    // False when nothing changed or the save failed (the project is back as
    // on disk and no step is kept).
    bool Record(EditStepName name, const std::function<void(Project&)>& edit);

    // A change already made to the project (a dialog that sets it itself)
    // as one step, from the state the history last kept.
    bool RecordChange(EditStepName name);

    // Before the composite and thumbnail of `imageId` are made again or
    // dropped: keeps the present ones, so that a step back shows them
    // again. The change is a step once recorded (RecordChange).
    void KeepPicturesOf(const std::string& imageId);

    bool canUndo() const { return m_cursor > 0; }
    bool canRedo() const { return m_cursor + 1 < m_states.size(); }
    size_t undoCount() const { return m_cursor; }
    size_t redoCount() const { return m_states.size() - 1 - m_cursor; }
    // The step taken back or done again; none when there is none or the
    // project could not be saved (then nothing changed).
    std::optional<EditStepName> Undo();
    std::optional<EditStepName> Redo();

    // Drops every step; what only they named leaves the trash for good.
    // The project is saved by its editor before it closes.
    void Close();

    // Called after every change the history makes or records.
    std::function<void()> onChanged;

private:
    // The version of the pictures of every image re-keyed while the history
    // was open (0 for one absent). One map serves every step until the next
    // re-keying.
    using PictureVersions = std::unordered_map<std::string, uint32_t>;
    using VersionsPtr = std::shared_ptr<PictureVersions>;  // never changed once a step holds it
    struct Entry {
        Project::EditState state;
        VersionsPtr versions;
        EditStepName name;  // the step that led here
    };
    void Hold(const std::string& imageId, uint32_t version, int delta);
    void Hold(const PictureVersions& versions, int delta);
    void SetVersions(VersionsPtr& slot, VersionsPtr versions);
    void ShowVersions(const VersionsPtr& versions);
    void HoldTrash();
    void Count(const Project::EditState& state, int delta);
    void Release(const std::string& key);
    void DropFront();
    void DropRedos();
    void Changed() const;
    bool Commit(EditStepName name, const Project::EditState& before);
    std::optional<EditStepName> MoveTo(size_t index, const EditStepName& name);

    std::shared_ptr<Project> m_project;
    std::deque<Entry> m_states;  // [0]: before the first kept step
    size_t m_cursor = 0;
    // How many kept states name each picture ("i" + image id) and sound
    // ("s" + sound id).
    std::unordered_map<std::string, int> m_refs;
    VersionsPtr m_versions = std::make_shared<PictureVersions>();  // on disk now
    // How many live version maps name each version ("<image id>#<version>").
    std::unordered_map<std::string, int> m_versionRefs;
    uint32_t m_nextVersion = 1;
    size_t m_maxSteps;
    bool m_closed = false;
    // Keeps loads elsewhere off the trash; taken once the project has a folder.
    std::optional<ProjectTrash::Hold> m_trashHold;
};

}  // namespace cvx
