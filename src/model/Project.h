#pragma once
// One animation: the frame strip, the clipboard, the speed, the title, the
// chosen aspect ratio and camera size, and the user's own backgrounds. Each
// project lives in its own directory; every picture and sound is a file
// named by an id, shared by all frames that carry that id.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/BackgroundImageDef.h"
#include "model/CameraFrame.h"
#include "model/Frame.h"
#include "model/Int2.h"
#include "model/IntRange.h"
#include "model/ProjectTrash.h"
#include "platform/audio/AudioClip.h"
#include "platform/image/Picture.h"

namespace cvx {

class ThumbnailCache;
class RecordView;
class StoredWriter;

class Project {
public:
    using FramePtr = std::shared_ptr<Frame>;

    // A new project: a new id, default speed, last edited now, no directory yet.
    Project();
    // An empty project for the loader to fill (no id, no time).
    struct LoadingKey {
    private:
        friend class Project;
        LoadingKey() = default;
    };
    explicit Project(LoadingKey);

    static std::string GenerateNewId();
    void ChangeId(std::string newId) { m_id = std::move(newId); }

    // Copies of the lists: callers may iterate while the project changes.
    std::vector<FramePtr> frames() const { return m_frames; }
    std::vector<FramePtr> clipboard() const { return m_clipboard; }
    FramePtr GetFrame(int index) const;
    std::vector<FramePtr> GetFrames(IntRange range) const;
    int FindFrame(const FramePtr& frame) const;
    FramePtr FindFrame(const std::string& frameId) const;
    float GetStartTimeForFrame(int frameIndex, int fpsOverride = 0) const;

    const std::string& id() const { return m_id; }
    int32_t fps() const { return m_fps; }
    void setFps(int32_t fps) { m_fps = fps; }
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> t) { m_title = std::move(t); }
    bool isInSoundEditing() const { return m_isInSoundEditing; }
    void setIsInSoundEditing(bool v) { m_isInSoundEditing = v; }
    int64_t lastEdited() const { return m_lastEditedTime; }
    void setLastEdited(int64_t v) { m_lastEditedTime = v; }
    Int2 desiredAspectRatio() const { return m_desiredAspectRatio; }
    void setDesiredAspectRatio(Int2 v) { m_desiredAspectRatio = v; }
    Int2 desiredCameraFrameSize() const { return m_desiredCameraFrameSize; }
    void setDesiredCameraFrameSize(Int2 v) { m_desiredCameraFrameSize = v; }
    const std::vector<std::string>& customBackgroundIds() const { return m_customBackgroundIds; }
    float obsoleteAspectRatio() const { return m_aspectRatio; }

    int frameCount() const { return static_cast<int>(m_frames.size()); }
    int clipboardCount() const { return static_cast<int>(m_clipboard.size()); }
    bool isEmpty() const { return m_frames.empty(); }
    bool hasAnySound() const { return soundCount() > 0; }
    int soundCount() const;
    float totalTime() const;
    IntRange totalFramesRange() const { return {0, frameCount() - 1}; }
    bool hasValidCameraFrameSize() const { return !m_desiredCameraFrameSize.IsZero(); }
    std::filesystem::path runtimeProjectPath() const;
    std::filesystem::path infoFilePath() const;

    // Every operation that saves orders its work so that a crash or a failed
    // save never leaves a description naming a missing file: new files are
    // written first, then the description, and only then do the files
    // nothing names any more leave the project's trash. When the description
    // cannot be written the operation reports failure and the project in
    // memory goes back to what is on disk (`lastError()` says why).

    // Stores a captured picture as a new frame at `index` (below 0: the end)
    // and saves. None, with nothing recorded, when the index is off the
    // strip or a picture or the description could not be written.
    FramePtr InsertNewFrame(const CameraFrame& cameraFrame, int index);
    // Empty when the range does not fit or the description could not be written.
    std::vector<FramePtr> InsertFrameCopies(IntRange range, int copiesStartIndex);
    // False when the description could not be written (nothing changed).
    bool DeleteFrames(IntRange range);
    // Moves need valid indices; anything else changes nothing and logs.
    void MoveFrame(int from, int to);
    void MoveFrames(int rangeStart, int rangeEnd, int insertIndexAfterFramesRemoved);
    void MoveFramesToClipboard(IntRange range);
    void InsertFramesFromClipboard(int to);
    void DeleteFramesInClipboard();

    // Writes the new sound before the old one goes; false (nothing changed)
    // when it or the description could not be written.
    bool SetSoundToFrame(int frameIndex, const AudioClip& clip);
    // The new sound id, or none when the file could not be written.
    std::optional<std::string> SaveSound(const AudioClip& clip);
    // Unsaved: the file waits in the trash until the next save.
    void DeleteSound(int index, bool rebuild);
    void MoveSound(int from, int to);

    // None, with nothing recorded, when the picture could not be written.
    std::optional<BackgroundImageDef> AddCustomBackground(const Picture& background);
    std::vector<BackgroundImageDef> LoadBackgroundImageDefs() const;
    static std::string GetBackgroundThumbName(const std::string& backgroundId);

    Sprite LoadThumbnail(ThumbnailCache* cache) const;
    Int2 LoadPreferredFrameSize() const;
    // Project directory / name, creating the directory first.
    std::filesystem::path GetPathForAsset(const std::string& assetName);

    // Writes "project.json" atomically and then empties the trash. On
    // failure (logged, `lastError()` set) every change since the last save
    // is undone in memory, files written since are removed and trashed ones
    // come back, so memory matches the disk again.
    bool SaveInfo();
    // Why the last save failed, for the user ("No space left on device" for
    // a full disk); empty after a successful save.
    const std::string& lastError() const { return m_lastError; }
    // The project's own trash (see ProjectTrash).
    ProjectTrash trash() const;
    // Whether the description names a file of this name (a picture, its
    // composite or thumbnail, a sound, a background or its thumbnail).
    bool NamesFile(const std::string& name) const;
    // What the user's edits change, to put a project back as it was: the
    // strip and the clipboard (each frame with its sound and background),
    // the speed, the title, the aspect ratio and the camera size.
    struct EditState {
        struct FrameState {
            FramePtr frame;
            std::optional<std::string> soundId;
            float soundDuration = 0;
            std::optional<std::string> backgroundId;
            friend bool operator==(const FrameState&, const FrameState&) = default;
        };
        // The frames of a state in runs that the states of one history
        // share: a run ends after a frame whose identity falls on a
        // boundary (or at kMaxRun frames), so an edit makes only the runs
        // around it anew and a run it left alone is the same object in
        // every state that holds it.
        class FrameList {
        public:
            using Run = std::vector<FrameState>;
            static constexpr size_t kMaxRun = 64;
            // The states of `frames`, sharing each run equal to one of `like`.
            static FrameList Of(const std::vector<FramePtr>& frames, const FrameList* like);
            size_t size() const { return m_size; }
            bool empty() const { return m_size == 0; }
            template <typename F>
            void ForEach(F&& f) const {
                for (const auto& run : m_runs)
                    for (const auto& state : *run) f(state);
            }
            size_t runCount() const { return m_runs.size(); }
            // How many of these runs are the very runs of `other`.
            size_t SharedRuns(const FrameList& other) const;
            // Equal lists break into the same runs, so runs are compared in pairs.
            friend bool operator==(const FrameList& a, const FrameList& b);

        private:
            std::vector<std::shared_ptr<const Run>> m_runs;
            size_t m_size = 0;
        };
        FrameList frames, clipboard;
        int32_t fps = 0;
        std::optional<std::string> title;
        Int2 desiredAspectRatio, desiredCameraFrameSize;
        friend bool operator==(const EditState&, const EditState&) = default;
    };
    // `like`: a state kept before, whose unchanged runs the capture shares.
    EditState CaptureEditState(const EditState* like = nullptr) const;
    // Puts the project back to `state` and saves: the files it names come
    // back from the trash, the files only the present state names go there.
    // False (`lastError()` says why) when the save failed; then nothing
    // changed, in memory or on disk. A new project that never reached the
    // disk and has no frames either way is not saved.
    bool RestoreEditState(const EditState& state);
    // While an edit history can bring removed files back, saves leave them
    // in the trash; the history removes each one (ProjectTrash::Remove)
    // once no step names it, and empties the trash when it is dropped.
    void setKeepsTrash(bool keep) { m_keepsTrash = keep; }
    bool keepsTrash() const { return m_keepsTrash; }
    // Reads a project directory; none when "project.json" is missing or unreadable.
    static std::shared_ptr<Project> LoadFromFile(const std::filesystem::path& projDir);
    void MigrateInNeeded();
    void RebuildSoundCache() {}

    // Imports: drops, in memory only, the frames (strip and clipboard) whose
    // picture `isPresent` does not find, the sounds and custom backgrounds it
    // does not find; returns the number of frames dropped.
    int DropMissingFiles(const std::function<bool(const std::string& fileName)>& isPresent);

    // Whether a frame other than `except` on the strip or in the clipboard
    // carries this image id (its pictures are then still needed).
    bool IsImageUsedByOtherFrame(const Frame* except, const std::string& imageId) const;

    // Stored form; Read drops frames with unsafe ids and repairs numbers.
    static std::shared_ptr<Project> Read(const RecordView& v);
    void WriteMembers(StoredWriter& w) const;
    std::string Serialize() const;

private:
    void UpdateLastEditedTime();
    bool MakeSureProjectDirectoryExists();
    FramePtr SaveCameraFrame(const CameraFrame& cameraFrame);
    void DeleteProjectFile(const std::string& name);
    BackgroundImageDef CreateBackgroundImageDef(const std::string& backgroundId) const;
    bool RebuildProject(bool save);
    static std::shared_ptr<Project> LoadFromFileUnguarded(const std::filesystem::path& projDir);
    void DropClashingIds();
    // The last saved state, to go back to when a save fails.
    struct SavedFrame {
        FramePtr frame;
        std::optional<std::string> soundId;
        float soundDuration = 0;
        std::optional<std::string> backgroundId;
    };
    struct SavedState {
        std::vector<SavedFrame> frames, clipboard;
        bool hasClipboardList = true;
        int32_t fps = 0;
        bool isInSoundEditing = false;
        int64_t lastEditedTime = 0;
        std::optional<std::string> title;
        Int2 desiredAspectRatio, desiredCameraFrameSize;
        std::vector<std::string> customBackgroundIds;
        bool hasCustomBackgroundList = true;
        bool onDisk = false;
    };
    void RememberSavedState(bool onDisk);
    void RevertToSavedState();
    bool WriteInfoFile(std::string* error) const;
    void SaveMigration();
    // A file of this project goes to the trash until the next save.
    void Trash(const std::string& name);
    // A new file the next save will name; removed when that save fails.
    void NoteWritten(const std::string& name) { m_writtenSinceSave.push_back(name); }
    void IfNeededMigrateTo1_1();
    void IfNeededMigrateTo1_3();
    void AssignFramesToThisProject();
    bool IsSoundUsedByOtherFrame(const Frame* except, const std::string& soundId) const;

    std::string m_id;
    std::vector<FramePtr> m_frames;
    std::vector<FramePtr> m_clipboard;
    bool m_hasClipboardList = true;  // false for files from before the clipboard
    int32_t m_fps;
    bool m_isInSoundEditing = false;
    float m_aspectRatio;
    int64_t m_lastEditedTime = 0;
    std::optional<std::string> m_title;
    Int2 m_desiredAspectRatio;
    Int2 m_desiredCameraFrameSize;
    std::vector<std::string> m_customBackgroundIds;
    bool m_hasCustomBackgroundList = true;
    SavedState m_saved;
    std::vector<std::string> m_trashedSinceSave;
    std::vector<std::string> m_writtenSinceSave;
    std::string m_lastError;
    bool m_keepsTrash = false;
};

// The stored last-edited form: ticks since 0001-01-01 UTC plus 2^62.
int64_t ToStoredTime(int64_t utcTicks);
int64_t FromStoredTime(int64_t stored);

}  // namespace cvx
