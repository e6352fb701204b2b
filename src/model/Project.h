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

    // Stores a captured picture as a new frame at `index` (below 0: the end)
    // and saves. None, with nothing recorded, when the index is off the
    // strip or a picture could not be written.
    FramePtr InsertNewFrame(const CameraFrame& cameraFrame, int index);
    std::vector<FramePtr> InsertFrameCopies(IntRange range, int copiesStartIndex);
    void DeleteFrames(IntRange range);
    // Moves need valid indices; anything else changes nothing and logs.
    void MoveFrame(int from, int to);
    void MoveFrames(int rangeStart, int rangeEnd, int insertIndexAfterFramesRemoved);
    void MoveFramesToClipboard(IntRange range);
    void InsertFramesFromClipboard(int to);
    void DeleteFramesInClipboard();

    // Writes the new sound before the old one goes; false (nothing changed)
    // when it could not be written.
    bool SetSoundToFrame(int frameIndex, const AudioClip& clip);
    // The new sound id, or none when the file could not be written.
    std::optional<std::string> SaveSound(const AudioClip& clip);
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

    // Writes "project.json" atomically; false (logged) when it failed.
    bool SaveInfo();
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
    void RebuildProject(bool save);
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
};

// The stored last-edited form: ticks since 0001-01-01 UTC plus 2^62.
int64_t ToStoredTime(int64_t utcTicks);
int64_t FromStoredTime(int64_t stored);

}  // namespace cvx
