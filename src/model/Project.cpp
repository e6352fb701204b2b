/*
 * Keeps a film's strip of frames, clipboard, sounds and custom backgrounds in step with the files
 * in its project directory. Edits that add or remove files note the names until SaveInfo, which
 * either makes the new state the baseline or has RevertToSavedState take back both memory and
 * files. Moves on the strip and to or from the clipboard change memory alone and wait for a later
 * save. Frames may share picture and sound files, so deleting has to look at the remaining frames
 * first. RestoreEditState swaps in a captured state and exchanges files with the trash to match.
 */
#include "model/Project.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "model/AppSettings.h"
#include "model/FrameOperations.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
// Bit 62 marks a stored time. Adding it equals setting it only while the ticks stay below 2^62.
constexpr int64_t kStoredUtcFlag = int64_t{1} << 62;
// Passed to GenerateThumbnail, where it bounds the pixel count at 256 x 256 and not the longer
// side.
constexpr int kThumbnailEdge = 256;
}  // namespace

int64_t ToStoredTime(int64_t utcTicks) { return utcTicks + kStoredUtcFlag; }
// Keeps the low 62 bits, so 2^62 + 5 gives 5, and a smaller non-negative value without the flag
// comes back unchanged.
int64_t FromStoredTime(int64_t stored) { return stored & (kStoredUtcFlag - 1); }

// NaN stands for "no old ratio", which IfNeededMigrateTo1_1 tests with isfinite. The baseline is
// taken last, so that a revert before the first save returns to this fresh state.
Project::Project()
    : m_id(GenerateNewId()),
      m_fps(AppSettings::DEFAULT_FPS),
      m_aspectRatio(std::numeric_limits<float>::quiet_NaN()) {
    UpdateLastEditedTime();
    RememberSavedState(false);
}

// For a project about to be filled from its file: no new id is generated and no edit time is set,
// but a baseline exists from the start.
Project::Project(LoadingKey) : m_fps(AppSettings::DEFAULT_FPS), m_aspectRatio(std::numeric_limits<float>::quiet_NaN()) {
    RememberSavedState(false);
}

std::string Project::GenerateNewId() { return NewGuid(); }

Project::FramePtr Project::GetFrame(int index) const {
    if (index < 0 || index >= frameCount()) return nullptr;
    return m_frames[static_cast<size_t>(index)];
}

// The result has one entry for each index of the range, null where the index is off the strip, so
// a caller must test the entries. The 64-bit counter lets the loop end even at the largest int.
std::vector<Project::FramePtr> Project::GetFrames(IntRange range) const {
    std::vector<FramePtr> out;
    for (int64_t i = range.start; i <= range.end; ++i) out.push_back(GetFrame(static_cast<int>(i)));
    return out;
}

// Compares the frame objects, not their image ids: copies made by InsertFrameCopies share an id
// but stay distinct here. -1 when the frame is not on the strip.
int Project::FindFrame(const FramePtr& frame) const {
    auto it = std::find(m_frames.begin(), m_frames.end(), frame);
    return it == m_frames.end() ? -1 : static_cast<int>(it - m_frames.begin());
}

// The first match wins, since copies carry the same image id. The clipboard is not searched.
Project::FramePtr Project::FindFrame(const std::string& frameId) const {
    for (const auto& f : m_frames)
        if (f->imageId() == frameId) return f;
    return nullptr;
}

// An override of 0 or less means the project's own rate. Frame 30 at 15 fps starts at 2.0 seconds.
float Project::GetStartTimeForFrame(int frameIndex, int fpsOverride) const {
    const int f = fpsOverride > 0 ? fpsOverride : m_fps;
    return static_cast<float>(frameIndex) / static_cast<float>(f);
}

int Project::soundCount() const {
    return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(), [](const FramePtr& f) { return f->hasSound(); }));
}

float Project::totalTime() const { return static_cast<float>(frameCount()) / static_cast<float>(m_fps); }

std::filesystem::path Project::runtimeProjectPath() const { return AppSettings::pathToProjects() / m_id; }
std::filesystem::path Project::infoFilePath() const { return runtimeProjectPath() / AppSettings::projectInfoFileName; }

void Project::UpdateLastEditedTime() { m_lastEditedTime = ToStoredTime(Clock::UtcNowTicks()); }

bool Project::MakeSureProjectDirectoryExists() {
    std::error_code ec;
    std::filesystem::create_directories(runtimeProjectPath(), ec);
    if (ec) {
        Log::Error("Cannot create the project directory " + runtimeProjectPath().string() + ": " + ec.message());
        m_lastError = "cannot create " + runtimeProjectPath().string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The directory is made first so that the caller can write at once. If that fails, the path is
// still returned, and m_lastError holds the reason.
std::filesystem::path Project::GetPathForAsset(const std::string& assetName) {
    MakeSureProjectDirectoryExists();
    return runtimeProjectPath() / assetName;
}

// Removes the file for good, without the trash; a missing file or a failure is ignored. Meant for
// files that no saved description names.
void Project::DeleteProjectFile(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(runtimeProjectPath() / name, ec);
}

ProjectTrash Project::trash() const { return ProjectTrash(runtimeProjectPath()); }

// Records the name only when the trash took the file, so that a revert brings back just what was
// really moved.
void Project::Trash(const std::string& name) {
    if (trash().Put(name)) m_trashedSinceSave.push_back(name);
}

// Whether the project still refers to the file in some role: picture, composite, thumbnail, sound
// or custom background. The clipboard counts like the strip.
bool Project::NamesFile(const std::string& name) const {
    auto names = [&](const FramePtr& f) {
        return f->colorImageFilename() == name || f->compositeImageFilename() == name ||
               f->thumbFilename() == name || (f->hasSound() && *f->soundId() == name);
    };
    if (std::any_of(m_frames.begin(), m_frames.end(), names) ||
        std::any_of(m_clipboard.begin(), m_clipboard.end(), names))
        return true;
    return std::any_of(m_customBackgroundIds.begin(), m_customBackgroundIds.end(), [&](const std::string& id) {
        return id == name || GetBackgroundThumbName(id) == name;
    });
}

// With `save`, false means that SaveInfo failed and has already put the last saved state back, so
// callers must not go on using what they just added.
bool Project::RebuildProject(bool save) {
    RebuildSoundCache();
    return !save || SaveInfo();
}

// Frames are kept by pointer, with copies of the sound and background fields that edits change in
// place. The pointer alone would show the edited values after a revert.
void Project::RememberSavedState(bool onDisk) {
    SavedState s;
    for (const auto& f : m_frames) s.frames.push_back({f, f->soundId(), f->soundDuration(), f->backgroundId()});
    for (const auto& f : m_clipboard) s.clipboard.push_back({f, f->soundId(), f->soundDuration(), f->backgroundId()});
    s.hasClipboardList = m_hasClipboardList;
    s.fps = m_fps;
    s.isInSoundEditing = m_isInSoundEditing;
    s.lastEditedTime = m_lastEditedTime;
    s.title = m_title;
    s.desiredAspectRatio = m_desiredAspectRatio;
    s.desiredCameraFrameSize = m_desiredCameraFrameSize;
    s.customBackgroundIds = m_customBackgroundIds;
    s.hasCustomBackgroundList = m_hasCustomBackgroundList;
    // Once on disk, a project stays so: passing false refreshes the baseline without forgetting an
    // earlier save. This reads the old m_saved, so it has to come before the assignment below.
    s.onDisk = onDisk || m_saved.onDisk;
    m_saved = std::move(s);
}

// Undoes everything since the last baseline, files first: new files are deleted and trashed ones
// come back, so that the restored lists find the files they name. Both name lists end up empty.
void Project::RevertToSavedState() {
    for (const auto& name : m_writtenSinceSave) DeleteProjectFile(name);
    m_writtenSinceSave.clear();
    const ProjectTrash projectTrash = trash();
    for (const auto& name : m_trashedSinceSave) projectTrash.Restore(name);
    // Cleared away only when it holds nothing, so that older trash, or a file that could not be
    // restored, is not lost.
    if (!m_trashedSinceSave.empty() && projectTrash.IsEmpty()) projectTrash.Empty();
    m_trashedSinceSave.clear();
    // Puts back the same frame objects with their old fields, so pointers held elsewhere stay
    // valid and show the reverted values.
    auto restore = [](const std::vector<SavedFrame>& saved, std::vector<FramePtr>& into) {
        into.clear();
        for (const auto& s : saved) {
            s.frame->m_soundId = s.soundId;
            s.frame->m_soundDuration = s.soundDuration;
            s.frame->m_backgroundId = s.backgroundId;
            into.push_back(s.frame);
        }
    };
    restore(m_saved.frames, m_frames);
    restore(m_saved.clipboard, m_clipboard);
    m_hasClipboardList = m_saved.hasClipboardList;
    m_fps = m_saved.fps;
    m_isInSoundEditing = m_saved.isInSoundEditing;
    m_lastEditedTime = m_saved.lastEditedTime;
    m_title = m_saved.title;
    m_desiredAspectRatio = m_saved.desiredAspectRatio;
    m_desiredCameraFrameSize = m_saved.desiredCameraFrameSize;
    m_customBackgroundIds = m_saved.customBackgroundIds;
    m_hasCustomBackgroundList = m_saved.hasCustomBackgroundList;
    if (!m_saved.onDisk) {
        // Never saved: an empty directory made for this project goes again.
        std::error_code ec;
        if (std::filesystem::is_empty(runtimeProjectPath(), ec) && !ec)
            std::filesystem::remove(runtimeProjectPath(), ec);
    }
}

// The frames share one id string instead of each holding a copy.
void Project::AssignFramesToThisProject() {
    auto id = std::make_shared<const std::string>(m_id);
    for (auto& f : m_frames) f->setProjectId(id);
    for (auto& f : m_clipboard) f->setProjectId(id);
}

// `except` is compared by address, so a copy with the same picture counts as another user.
// Clipboard frames count too, since they can return to the strip.
bool Project::IsImageUsedByOtherFrame(const Frame* except, const std::string& imageId) const {
    auto uses = [&](const FramePtr& f) { return f.get() != except && f->imageId() == imageId; };
    return std::any_of(m_frames.begin(), m_frames.end(), uses) ||
           std::any_of(m_clipboard.begin(), m_clipboard.end(), uses);
}

bool Project::IsSoundUsedByOtherFrame(const Frame* except, const std::string& soundId) const {
    auto uses = [&](const FramePtr& f) { return f.get() != except && f->soundId() == soundId; };
    return std::any_of(m_frames.begin(), m_frames.end(), uses) ||
           std::any_of(m_clipboard.begin(), m_clipboard.end(), uses);
}

// ---- frames ----

Project::FramePtr Project::SaveCameraFrame(const CameraFrame& cameraFrame) {
    auto frame = std::make_shared<Frame>(m_id, GenerateNewId() + ".jpg");
    if (!MakeSureProjectDirectoryExists()) return nullptr;
    if (!frame->SaveColorImage(cameraFrame.color, &m_lastError)) return nullptr;
    if (cameraFrame.composite && !frame->SaveCompositeImage(cameraFrame.composite, &m_lastError)) {
        // The colour picture is already on disk but not yet noted as written, so no revert would
        // remove it; it has to go here.
        DeleteProjectFile(frame->colorImageFilename());
        return nullptr;
    }
    return frame;
}

Project::FramePtr Project::InsertNewFrame(const CameraFrame& cameraFrame, int index) {
    // A negative index appends. An index equal to the frame count does the same, and anything
    // beyond is refused.
    if (index < 0) index = frameCount();
    if (index > frameCount()) {
        Log::Error("InsertNewFrame: index " + std::to_string(index) + " is off the strip of " +
                   std::to_string(frameCount()) + " frames");
        return nullptr;
    }
    if (!cameraFrame.color) {
        Log::Error("InsertNewFrame: the capture has no picture");
        return nullptr;
    }
    FramePtr frame = SaveCameraFrame(cameraFrame);
    if (!frame) {
        Log::Error("InsertNewFrame: the picture could not be stored; no frame was added");
        // A project that was never saved should leave no directory behind; is_empty keeps one that
        // does hold files.
        if (!m_saved.onDisk) {
            std::error_code ec;
            if (std::filesystem::is_empty(runtimeProjectPath(), ec) && !ec) std::filesystem::remove(runtimeProjectPath(), ec);
        }
        return nullptr;
    }
    // Noted before the save, so that a failing SaveInfo deletes these files together with the
    // frame.
    NoteWritten(frame->colorImageFilename());
    if (cameraFrame.composite) NoteWritten(frame->compositeImageFilename());
    // The first capture sets the ratio of a project that has none, as plain pixel sides, for
    // instance 1280 x 720.
    if (m_desiredAspectRatio.IsZero())
        m_desiredAspectRatio = Int2(cameraFrame.color->width(), cameraFrame.color->height());
    m_frames.insert(m_frames.begin() + index, frame);
    UpdateLastEditedTime();
    // The failed save has taken the frame off the strip and deleted its files, so there is no
    // frame to hand out.
    if (!RebuildProject(true)) return nullptr;
    return frame;
}

std::vector<Project::FramePtr> Project::InsertFrameCopies(IntRange range, int copiesStartIndex) {
    std::vector<FramePtr> copies;
    // An empty range is no error: nothing is logged, changed or saved.
    if (range.count() <= 0) return copies;
    if (!range.isValid() || range.end >= frameCount() || copiesStartIndex < 0 || copiesStartIndex > frameCount()) {
        Log::Error("InsertFrameCopies: " + range.ToString() + " at " + std::to_string(copiesStartIndex) +
                   " does not fit a strip of " + std::to_string(frameCount()) + " frames");
        return copies;
    }
    for (int64_t k = 0; k < range.count(); ++k) {
        const FramePtr& source = m_frames[static_cast<size_t>(range.start + k)];
        // The copy carries the source's image id, and its sound id if it has one, so no file is
        // written. The shared files are why DeleteFrames gathers the ids still in use.
        auto copy = std::make_shared<Frame>(m_id, source->imageId());
        if (source->hasSound()) copy->SetSound(source->soundId(), source->soundDuration());
        copy->setBackgroundId(source->backgroundId());  // it shows the same composite
        m_frames.insert(m_frames.begin() + copiesStartIndex + k, copy);
        copies.push_back(copy);
    }
    UpdateLastEditedTime();
    if (!RebuildProject(true)) return {};
    return copies;
}

bool Project::DeleteFrames(IntRange range) {
    // Files stay while any frame outside the range, on the strip or in the
    // clipboard, still carries their id.
    std::unordered_set<std::string> keepImages, keepSounds;
    auto keep = [&](const FramePtr& f) {
        keepImages.insert(f->imageId());
        if (f->hasSound()) keepSounds.insert(*f->soundId());
    };
    for (int i = 0; i < frameCount(); ++i)
        if (!range.IsInside(i)) keep(m_frames[static_cast<size_t>(i)]);
    for (const auto& f : m_clipboard) keep(f);

    // The part of the range beyond the strip is ignored: 2..10 on five frames deletes 4, 3 and 2.
    // Going backwards keeps the indices still to come valid while frames are erased.
    const int64_t last = std::min<int64_t>(range.end, frameCount() - 1);
    for (int64_t index = last; index >= range.start && index >= 0; --index) {
        const FramePtr frame = m_frames[static_cast<size_t>(index)];
        // insert succeeds only for an id that no kept frame uses and that this loop has not met
        // yet. Two deleted frames sharing a picture therefore trash its files once.
        if (keepImages.insert(frame->imageId()).second) {
            Trash(frame->colorImageFilename());
            Trash(frame->compositeImageFilename());
            Trash(frame->thumbFilename());
        }
        if (frame->hasSound() && keepSounds.insert(*frame->soundId()).second) Trash(*frame->soundId());
        // The frame object may live on elsewhere, so it lets go of the sound. The baseline has the
        // old values should the save fail.
        frame->SetSound(std::nullopt, 0.0f);
        m_frames.erase(m_frames.begin() + index);
    }
    UpdateLastEditedTime();
    return RebuildProject(true);
}

// `to` is a gap in the strip as it stands before the move, up to frameCount() for the end. With A
// B C D, moving 1 to 3 gives A C B D, and 1 to 2 changes nothing in the order. Nothing is saved
// here.
void Project::MoveFrame(int from, int to) {
    if (from == to) return;
    if (from < 0 || from >= frameCount() || to < 0 || to > frameCount()) {
        Log::Error("MoveFrame: " + std::to_string(from) + " to " + std::to_string(to) + " is off the strip");
        return;
    }
    FramePtr frame = m_frames[static_cast<size_t>(from)];
    m_frames.insert(m_frames.begin() + to, frame);
    // The insertion came first, so a move to the left has pushed the old entry one place on. For 3
    // to 1, A B C D becomes A D B C D and index 4 goes.
    m_frames.erase(m_frames.begin() + (to < from ? from + 1 : from));
    UpdateLastEditedTime();
    RebuildSoundCache();
}

// Unlike in MoveFrame, the target index counts in the strip without the run. With A B C D E,
// moving 1..2 to 2 leaves A D E and then gives A D B C E. An index equal to rangeStart would put
// the run back where it was.
void Project::MoveFrames(int rangeStart, int rangeEnd, int insertIndexAfterFramesRemoved) {
    if (rangeStart == insertIndexAfterFramesRemoved) return;
    const int64_t count = static_cast<int64_t>(rangeEnd) - rangeStart + 1;
    if (rangeStart < 0 || count <= 0 || rangeEnd >= frameCount() || insertIndexAfterFramesRemoved < 0 ||
        insertIndexAfterFramesRemoved > frameCount() - count) {
        Log::Error("MoveFrames: " + std::to_string(rangeStart) + ".." + std::to_string(rangeEnd) + " to " +
                   std::to_string(insertIndexAfterFramesRemoved) + " does not fit the strip");
        return;
    }
    std::vector<FramePtr> run(m_frames.begin() + rangeStart, m_frames.begin() + rangeEnd + 1);
    m_frames.erase(m_frames.begin() + rangeStart, m_frames.begin() + rangeEnd + 1);
    m_frames.insert(m_frames.begin() + insertIndexAfterFramesRemoved, run.begin(), run.end());
    UpdateLastEditedTime();
    RebuildSoundCache();
}

// Replaces what the clipboard held. The frames keep their files, because the clipboard counts as a
// user of pictures and sounds.
void Project::MoveFramesToClipboard(IntRange range) {
    if (!range.isValid() || range.end >= frameCount()) {
        Log::Error("MoveFramesToClipboard: " + range.ToString() + " is off the strip");
        return;
    }
    m_clipboard.assign(m_frames.begin() + range.start, m_frames.begin() + range.end + 1);
    m_frames.erase(m_frames.begin() + range.start, m_frames.begin() + range.end + 1);
    m_hasClipboardList = true;
    UpdateLastEditedTime();
    RebuildSoundCache();
}

void Project::InsertFramesFromClipboard(int to) {
    if (to < 0 || to > frameCount()) {
        Log::Error("InsertFramesFromClipboard: index " + std::to_string(to) + " is off the strip");
        return;
    }
    // The same frame objects go back, not copies. The clipboard is cleared after it so that no
    // object sits in both lists, which also means that a second paste inserts nothing.
    m_frames.insert(m_frames.begin() + to, m_clipboard.begin(), m_clipboard.end());
    m_clipboard.clear();
    UpdateLastEditedTime();
    RebuildSoundCache();
}

void Project::DeleteFramesInClipboard() {
    UpdateLastEditedTime();
    m_clipboard.clear();
}

// ---- sounds ----

std::optional<std::string> Project::SaveSound(const AudioClip& clip) {
    if (!clip) {
        Log::Error("SaveSound: no clip");
        return std::nullopt;
    }
    // Encoded before the directory is made, so that a clip that cannot be encoded leaves nothing
    // on disk.
    auto bytes = EncodeWav(*clip);
    if (!bytes) {
        Log::Error("SaveSound: the clip could not be encoded");
        return std::nullopt;
    }
    if (!MakeSureProjectDirectoryExists()) return std::nullopt;
    std::string soundId = GenerateNewId() + ".wav";
    std::string error;
    if (!WriteFileAtomic(runtimeProjectPath() / soundId, *bytes, &error)) {
        Log::Error("SaveSound: " + error);
        m_lastError = error;
        return std::nullopt;
    }
    // The file is not noted as written yet; the caller has to do that before a save that may fail.
    return soundId;
}

bool Project::SetSoundToFrame(int frameIndex, const AudioClip& clip) {
    if (!GetFrame(frameIndex)) {
        Log::Error("SetSoundToFrame: frame " + std::to_string(frameIndex) + " is off the strip");
        return false;
    }
    // The new sound is stored before the old one is dropped, so a failure up to here leaves the
    // frame with the sound it had. Noting the name lets a failed save delete the new file.
    auto soundId = SaveSound(clip);
    if (!soundId) return false;
    NoteWritten(*soundId);
    DeleteSound(frameIndex, true);
    m_frames[static_cast<size_t>(frameIndex)]->SetSound(soundId, clip->length());
    UpdateLastEditedTime();
    return RebuildProject(true);
}

// The file goes to the trash only when no other frame on the strip or in the clipboard plays it.
// The description is not written here, so the change stays pending until a later save.
void Project::DeleteSound(int index, bool rebuild) {
    FramePtr frame = GetFrame(index);
    if (!frame) return;
    if (frame->hasSound() && !IsSoundUsedByOtherFrame(frame.get(), *frame->soundId())) Trash(*frame->soundId());
    frame->SetSound(std::nullopt, 0.0f);
    UpdateLastEditedTime();
    if (rebuild) RebuildSoundCache();
}

void Project::MoveSound(int from, int to) {
    if (from == to) return;
    FramePtr source = GetFrame(from), target = GetFrame(to);
    if (!source || !target) {
        Log::Error("MoveSound: " + std::to_string(from) + " to " + std::to_string(to) + " is off the strip");
        return;
    }
    // Done while the source still holds its sound: if both frames share one file, the source
    // counts as a user and the file is not trashed. A source without a sound leaves the target
    // silent.
    DeleteSound(to, true);
    target->SetSound(source->soundId(), source->soundDuration());
    source->SetSound(std::nullopt, 0.0f);
    UpdateLastEditedTime();
    RebuildSoundCache();
}

// ---- backgrounds and pictures ----

std::string Project::GetBackgroundThumbName(const std::string& backgroundId) { return backgroundId + Frame::THUMB_SUFFIX; }

// The id is also the file name of the full picture in the project directory.
BackgroundImageDef Project::CreateBackgroundImageDef(const std::string& backgroundId) const {
    return {backgroundId, GetBackgroundThumbName(backgroundId), backgroundId, true, runtimeProjectPath().string()};
}

std::optional<BackgroundImageDef> Project::AddCustomBackground(const Picture& background) {
    if (!background || !MakeSureProjectDirectoryExists()) return std::nullopt;
    const std::string id = GenerateNewId() + ".jpg";
    if (!FrameOperations::SaveTextureToFile(background, runtimeProjectPath() / id)) return std::nullopt;
    Picture thumb = FrameOperations::GenerateThumbnail(background, kThumbnailEdge);
    const bool thumbSaved =
        thumb && FrameOperations::SaveTextureToFile(thumb, runtimeProjectPath() / GetBackgroundThumbName(id));
    // The thumbnail picture was needed only for writing its file, so it is destroyed whether or
    // not that worked.
    thumb.Destroy();
    if (!thumbSaved) {
        // A background needs both files. Neither is noted as written yet, so the full picture is
        // removed by hand.
        DeleteProjectFile(id);
        return std::nullopt;
    }
    NoteWritten(id);
    NoteWritten(GetBackgroundThumbName(id));
    m_customBackgroundIds.push_back(id);
    m_hasCustomBackgroundList = true;
    if (!SaveInfo()) return std::nullopt;  // the save took both files back
    return CreateBackgroundImageDef(id);
}

std::vector<BackgroundImageDef> Project::LoadBackgroundImageDefs() const {
    std::vector<BackgroundImageDef> defs;
    for (const auto& id : m_customBackgroundIds) defs.push_back(CreateBackgroundImageDef(id));
    return defs;
}

Sprite Project::LoadThumbnail(ThumbnailCache* cache) const {
    if (m_frames.empty()) return {};
    return m_frames.front()->GetOrCreateThumbnailSprite(cache);
}

// Decodes the whole first picture just to learn its size, so it costs a file read. An empty strip,
// or a picture that does not load, falls back to the settings.
Int2 Project::LoadPreferredFrameSize() const {
    if (!m_frames.empty()) {
        Picture p = m_frames.front()->LoadColorImage();
        if (p) {
            Int2 size(p->width(), p->height());
            p.Destroy();
            return size;
        }
    }
    return AppSettings::preferredFrameSize();
}

// ---- files ----

bool Project::WriteInfoFile(std::string* error) const {
    // Changes no member, so that SaveInfo and SaveMigration can each decide what a failure means.
    std::error_code ec;
    std::filesystem::create_directories(runtimeProjectPath(), ec);
    if (ec) {
        if (error) *error = "cannot create " + runtimeProjectPath().string() + ": " + ec.message();
        return false;
    }
    return WriteFileAtomic(infoFilePath(), Serialize(), error);
}

// The point where pending edits become final. On failure memory and files return to the last
// baseline, so a caller must not keep relying on its change.
bool Project::SaveInfo() {
    std::string error;
    if (!WriteInfoFile(&error)) {
        Log::Error("Could not save project " + m_id + ": " + error + "; the last saved state is kept");
        m_lastError = error;
        RevertToSavedState();
        return false;
    }
    m_lastError.clear();
    m_writtenSinceSave.clear();
    RememberSavedState(true);
    // Comes after the write, when the description on disk no longer names these files. The names
    // are forgotten even if m_keepsTrash leaves the files there, because a later revert must not
    // bring back what this save gave up.
    if (!m_trashedSinceSave.empty()) {
        if (!m_keepsTrash) trash().Empty();
        m_trashedSinceSave.clear();
    }
    return true;
}

// The custom backgrounds, the sound editing flag and the edit time are not captured, so restoring
// a state does not take an added background away.
Project::EditState Project::CaptureEditState(const EditState* like) const {
    EditState s;
    s.frames = EditState::FrameList::Of(m_frames, like ? &like->frames : nullptr);
    s.clipboard = EditState::FrameList::Of(m_clipboard, like ? &like->clipboard : nullptr);
    s.fps = m_fps;
    s.title = m_title;
    s.desiredAspectRatio = m_desiredAspectRatio;
    s.desiredCameraFrameSize = m_desiredCameraFrameSize;
    return s;
}

// Goes to a captured state in four steps: bring back the files it needs, trash those it no longer
// names, put its values in memory, then save. If the save fails, the state from before the call
// returns, including changes that were never saved.
bool Project::RestoreEditState(const EditState& state) {
    // The files of a state by the ids that name them: a picture's three
    // files go and come with its image id.
    auto idsOf = [](const EditState::FrameList& a, const EditState::FrameList& b) {
        std::unordered_set<std::string> images, sounds;
        for (const auto* list : {&a, &b})
            list->ForEach([&](const EditState::FrameState& f) {
                images.insert(f.frame->m_imageId);
                if (f.soundId && !f.soundId->empty()) sounds.insert(*f.soundId);
            });
        return std::pair{std::move(images), std::move(sounds)};
    };
    // Taken before anything moves, both to compare file ids and to have a state to return to.
    const EditState now = CaptureEditState(&state);
    if (!m_saved.onDisk && m_frames.empty() && m_clipboard.empty() && state.frames.empty() && state.clipboard.empty()) {
        // A new film with nothing in it yet stays off the disk until it has.
        m_fps = state.fps;
        m_title = state.title;
        m_desiredAspectRatio = state.desiredAspectRatio;
        m_desiredCameraFrameSize = state.desiredCameraFrameSize;
        UpdateLastEditedTime();
        return true;
    }
    // Only the differences move files. With pictures a and b now and b and c then, c's files come
    // back, a's go to the trash and b's stay untouched.
    const auto [nowImages, nowSounds] = idsOf(now.frames, now.clipboard);
    const auto [thenImages, thenSounds] = idsOf(state.frames, state.clipboard);
    auto filesOf = [](const std::string& imageId) {
        return std::array{imageId, imageId + Frame::COMPOSITE_SUFFIX, imageId + Frame::THUMB_SUFFIX};
    };

    // Back first, so that the description never names a file in the trash.
    const ProjectTrash projectTrash = trash();
    // Names that really came back, so that a failed save can return exactly those to the trash.
    std::vector<std::string> restored;
    // One listing of the trash spares a rename for each file a picture
    // never had (most have no composite).
    std::optional<std::unordered_set<std::string>> inTrash;
    // The trash is listed at the first call, so a change that needs no file back never reads it.
    auto bringBack = [&](const std::string& name) {
        if (!inTrash) {
            const auto names = projectTrash.Names();
            inTrash.emplace(names.begin(), names.end());
        }
        if (inTrash->count(name) && projectTrash.Restore(name)) restored.push_back(name);
    };
    for (const auto& id : thenImages)
        if (!nowImages.count(id))
            for (const auto& name : filesOf(id)) bringBack(name);
    for (const auto& id : thenSounds)
        if (!nowSounds.count(id)) bringBack(id);
    // Trash() notes these names, which lets the revert inside a failing SaveInfo restore them.
    for (const auto& id : nowImages)
        if (!thenImages.count(id))
            for (const auto& name : filesOf(id)) Trash(name);
    for (const auto& id : nowSounds)
        if (!thenSounds.count(id)) Trash(id);

    // Writes the captured sound and background values into the shared frame objects and rebuilds
    // both lists from them. It serves both the target state and the way back.
    auto apply = [&](const EditState& s) {
        auto put = [](const EditState::FrameList& from, std::vector<FramePtr>& into) {
            into.clear();
            into.reserve(from.size());
            from.ForEach([&](const EditState::FrameState& f) {
                f.frame->m_soundId = f.soundId;
                f.frame->m_soundDuration = f.soundDuration;
                f.frame->m_backgroundId = f.backgroundId;
                into.push_back(f.frame);
            });
        };
        put(s.frames, m_frames);
        put(s.clipboard, m_clipboard);
        m_hasClipboardList = true;
        m_fps = s.fps;
        m_title = s.title;
        m_desiredAspectRatio = s.desiredAspectRatio;
        m_desiredCameraFrameSize = s.desiredCameraFrameSize;
    };
    apply(state);
    AssignFramesToThisProject();
    UpdateLastEditedTime();
    if (SaveInfo()) return true;
    // The failed save took back what this trashed and the memory of the
    // last save; the present state may hold changes never saved.
    apply(now);
    // Uses Put directly instead of Trash(): noting the names would make the next revert bring back
    // files that the present state does not use.
    for (const auto& name : restored) projectTrash.Put(name);
    return false;
}

void Project::MigrateInNeeded() {
    IfNeededMigrateTo1_1();
    IfNeededMigrateTo1_3();
    RebuildSoundCache();
    // What a migration derives it derives again from the same files, so the
    // migrated state counts as the saved one even when writing it failed.
    RememberSavedState(false);
}

// Fills in what older descriptions lack: the clipboard list, the ratio as two integers and the
// camera frame size. When both sizes are already there, it returns without writing.
void Project::IfNeededMigrateTo1_1() {
    if (!m_hasClipboardList) {
        m_clipboard.clear();
        m_hasClipboardList = true;
    }
    if (!m_desiredAspectRatio.IsZero() && !m_desiredCameraFrameSize.IsZero()) return;

    // The old float ratio; a project without one keeps what it has.
    if (std::isfinite(m_aspectRatio) && m_aspectRatio > 0.0f) {
        // The ratio becomes thousandths, cut off and not rounded: 1.7778 gives 1777 x 1000. The
        // range test comes before the cast because converting a double that does not fit an int is
        // undefined.
        const double scaled = std::trunc(static_cast<double>(m_aspectRatio) * 1000.0);
        if (scaled >= 1.0 && scaled <= static_cast<double>(std::numeric_limits<int32_t>::max()))
            m_desiredAspectRatio = Int2(static_cast<int32_t>(scaled), 1000);
    }
    if (!m_frames.empty()) {
        Picture p = m_frames.front()->LoadColorImage();
        if (p) {
            // The first picture's real size replaces even a stored one. It also serves as the
            // ratio when the old float gave none.
            m_desiredCameraFrameSize = Int2(p->width(), p->height());
            if (m_desiredAspectRatio.IsZero()) m_desiredAspectRatio = m_desiredCameraFrameSize;
            p.Destroy();
        }
    }
    // Last resort, for an empty strip or a first picture that does not load. The ratio may still
    // be zero then, and InsertNewFrame sets it from the next capture.
    if (m_desiredCameraFrameSize.IsZero()) m_desiredCameraFrameSize = AppSettings::preferredFrameSize();
    Log::Info("Migrated project to 1.1, Ratio: " + m_desiredAspectRatio.ToString() +
              ", Frame size: " + m_desiredCameraFrameSize.ToString());
    SaveMigration();
}

// A description without the list counts as having no custom backgrounds. The flag tells a missing
// list from an empty one, so an empty list is not migrated again.
void Project::IfNeededMigrateTo1_3() {
    if (m_hasCustomBackgroundList) return;
    m_customBackgroundIds.clear();
    m_hasCustomBackgroundList = true;
    SaveMigration();
}

// Unlike SaveInfo, a failure is only logged and reverts nothing: the migrated values stay in
// memory and the project remains usable.
void Project::SaveMigration() {
    std::string error;
    if (!WriteInfoFile(&error)) Log::Error("Could not save the migrated project " + m_id + ": " + error);
}

}  // namespace cvx
