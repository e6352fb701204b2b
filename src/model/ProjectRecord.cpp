// The stored form of a project: reading (with the checks that keep hostile
// or damaged files from reaching file names and arithmetic) and writing.
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "model/AppSettings.h"
#include "model/Project.h"
#include "model/StoredIds.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

namespace {

// Turns a stored description into a Project and back. A load reads the text up to a size limit,
// parses it and hands the root to Read, which repairs or skips bad values and removes clashing
// ids. The directory name then replaces a differing stored id, the trash is settled against the
// names still in use, and the state is remembered as being on disk. Writing goes through
// WriteMembers, and two flags carry an absent list from a load to the next save.
Int2 ReadInt2(const RecordView& v, const char* member) {
    auto node = v.Record(member);
    if (!node) return {};
    return {node->Int("x"), node->Int("y")};
}

// A ratio or size with a non-positive side counts as not chosen.
Int2 SanitizeSize(Int2 v) { return (v.x > 0 && v.y > 0) ? v : Int2{}; }

void WriteInt2(StoredWriter& w, const char* member, Int2 v) {
    w.BeginValue(member, "Int2");
    w.Int("x", v.x);
    w.Int("y", v.y);
    w.End();
}

void ReadFrames(const RecordView& v, const char* member, const std::string& projectId,
                std::vector<Project::FramePtr>& out) {
    auto list = v.List(member);
    if (!list) return;
    // An element that is not a record, or that Frame::Read rejects, is skipped, so the list can
    // come out shorter than the stored one and later frames move up.
    for (const StoredNode* element : *list) {
        auto record = v.AsRecord(element);
        if (!record) continue;
        if (auto frame = Frame::Read(*record, projectId)) out.push_back(std::move(frame));
    }
}

void WriteFrames(StoredWriter& w, const char* member, const std::vector<Project::FramePtr>& frames) {
    // The count goes out before the elements, so the loop below has to write exactly one frame per
    // entry and must not skip any.
    w.BeginList(member, "List<Frame>", frames.size());
    for (const auto& f : frames) f->Write(w);
    w.End();
}

}  // namespace

// The stored id is taken as it stands and may be empty; LoadFromFileUnguarded checks the directory
// name and puts it in its place.
std::shared_ptr<Project> Project::Read(const RecordView& v) {
    auto p = std::make_shared<Project>(LoadingKey{});
    p->m_id = v.String("m_id").value_or("");
    ReadFrames(v, "m_frames", p->m_id, p->m_frames);
    // Keeps "no list" apart from "empty list", since both leave m_clipboard empty; WriteMembers
    // writes null for the first.
    p->m_hasClipboardList = v.List("m_clipboard").has_value();
    ReadFrames(v, "m_clipboard", p->m_id, p->m_clipboard);
    p->m_fps = AppSettings::SanitizeFps(v.Int("m_fps"));
    p->m_isInSoundEditing = v.Bool("m_isInSoundEditing");
    const float ratio = v.Float("m_aspectRatio");
    // NaN marks a ratio that cannot be used: zero, negative, infinite or already NaN.
    p->m_aspectRatio = std::isfinite(ratio) && ratio > 0 ? ratio : std::numeric_limits<float>::quiet_NaN();
    p->m_lastEditedTime = v.Int64("m_lastEditedTime");
    p->m_title = v.String("m_title");
    // Both sides must be positive: 16 by 0 or -4 by 3 falls back to a default Int2.
    p->m_desiredAspectRatio = SanitizeSize(ReadInt2(v, "m_desiredAspectRatio"));
    p->m_desiredCameraFrameSize = SanitizeSize(ReadInt2(v, "m_desiredCameraFrameSize"));
    auto backgrounds = v.List("m_customBackgroundIds");
    p->m_hasCustomBackgroundList = backgrounds.has_value();
    if (backgrounds) {
        for (const StoredNode* element : *backgrounds) {
            auto id = RecordView::AsString(element);
            if (id && IsValidStoredId(*id))
                p->m_customBackgroundIds.push_back(*id);
            else if (id)
                Log::Warning("Ignoring an unsafe background id in project " + p->m_id);
        }
    }
    // Clashes go before the state is remembered, so a later revert cannot bring a dropped
    // reference back.
    p->DropClashingIds();
    p->AssignFramesToThisProject();
    // Not on disk yet as far as this method knows, because it sees only a record; the directory
    // load remembers the state again with true.
    p->RememberSavedState(false);
    return p;
}

// Ids name files of their own kind only: deleting one frame's files must
// never take another frame's sound, a background or the description.
// Copies share an image id and frames may share a sound; any other clash
// drops the later reference.
void Project::DropClashingIds() {
    auto endsWith = [](const std::string& s, std::string_view suffix) { return s.ends_with(suffix); };
    // Names a project makes up itself: the description file, and anything ending like a thumbnail
    // or composite. An id of that form would point at such a file.
    auto derived = [&](const std::string& id) {
        return id == AppSettings::projectInfoFileName || endsWith(id, Frame::THUMB_SUFFIX) ||
               endsWith(id, Frame::COMPOSITE_SUFFIX);
    };
    // Shared by both passes below, so a clipboard frame is also checked against the strip, and the
    // strip wins. With frames (image a, sound s), (image s) and (image a, sound s), the second is
    // dropped because s is already a sound, while the third stays as a copy.
    std::unordered_set<std::string> imageFiles, soundFiles;
    auto check = [&](std::vector<FramePtr>& frames) {
        std::vector<FramePtr> kept;
        for (auto& f : frames) {
            const std::string& image = f->m_imageId;
            if (derived(image) || soundFiles.count(image)) {
                Log::Warning("Dropping a frame whose image id '" + image + "' names another file of project " + m_id);
                continue;
            }
            // Added before the sound check, so a sound id equal to its own frame's picture,
            // composite or thumbnail is caught too.
            imageFiles.insert(image);
            imageFiles.insert(f->compositeImageFilename());
            imageFiles.insert(f->thumbFilename());
            if (f->hasSound() && (derived(*f->m_soundId) || imageFiles.count(*f->m_soundId))) {
                Log::Warning("Ignoring a sound id '" + *f->m_soundId + "' that names another file of project " + m_id);
                // Only the sound is given up here; the frame keeps its picture and stays in the
                // list.
                f->m_soundId.reset();
                f->m_soundDuration = 0;
            }
            if (f->hasSound()) soundFiles.insert(*f->m_soundId);
            kept.push_back(std::move(f));
        }
        frames = std::move(kept);
    };
    check(m_frames);
    check(m_clipboard);
    // Comes last because it needs the file names from both lists; a background that clashes with
    // either loses.
    std::erase_if(m_customBackgroundIds, [&](const std::string& id) {
        if (!derived(id) && !imageFiles.count(id) && !soundFiles.count(id)) return false;
        Log::Warning("Ignoring a background id '" + id + "' that names another file of project " + m_id);
        return true;
    });
}

// Read finds each value by the member name used here, so a name changed on one side alone would no
// longer be found on the next load.
void Project::WriteMembers(StoredWriter& w) const {
    w.String("m_id", m_id);
    WriteFrames(w, "m_frames", m_frames);
    if (m_hasClipboardList)
        WriteFrames(w, "m_clipboard", m_clipboard);
    else
        w.Null("m_clipboard");
    w.Int("m_fps", m_fps);
    w.Bool("m_isInSoundEditing", m_isInSoundEditing);
    w.Float("m_aspectRatio", m_aspectRatio);
    w.Int("m_lastEditedTime", m_lastEditedTime);
    w.String("m_title", m_title);
    WriteInt2(w, "m_desiredAspectRatio", m_desiredAspectRatio);
    WriteInt2(w, "m_desiredCameraFrameSize", m_desiredCameraFrameSize);
    // Same distinction as for the clipboard: an absent list is written as null, an empty one as a
    // list of size 0.
    if (m_hasCustomBackgroundList) {
        w.BeginList("m_customBackgroundIds", "List<string>", m_customBackgroundIds.size());
        for (const auto& id : m_customBackgroundIds) w.ElementString(id);
        w.End();
    } else {
        w.Null("m_customBackgroundIds");
    }
}

std::string Project::Serialize() const {
    StoredWriter w;
    w.BeginRoot("Project");
    WriteMembers(w);
    w.End();
    return w.text();
}

std::shared_ptr<Project> Project::LoadFromFile(const std::filesystem::path& projDir) {
    // One hostile or damaged file must never stop the load of the others.
    try {
        return LoadFromFileUnguarded(projDir);
    } catch (const std::bad_alloc&) {
        Log::Warning("Skipping the project in " + projDir.string() + ": not enough memory to read it");
    } catch (const std::length_error&) {
        Log::Warning("Skipping the project in " + projDir.string() + ": too large to read");
    }
    // Reached only after one of the exceptions above; the caller gets the same null as for a
    // description that cannot be read.
    return nullptr;
}

std::shared_ptr<Project> Project::LoadFromFileUnguarded(const std::filesystem::path& projDir) {
    const auto infoPath = projDir / AppSettings::projectInfoFileName;
    std::string why;
    auto text = ReadFileTextAtMost(infoPath, AppSettings::maxDescriptionBytes, &why);
    if (!text) {
        std::error_code ec;
        // A directory without a description is passed over silently. symlink_status does not
        // follow links, so a link to a missing target still counts as present and is logged.
        if (std::filesystem::symlink_status(infoPath, ec).type() != std::filesystem::file_type::not_found)
            Log::Warning("Skipping the project in " + projDir.string() + ": cannot read " + infoPath.string() + ": " +
                         why + " (damaged)");
        return nullptr;
    }
    auto doc = StoredDocument::Parse(std::move(*text), infoPath.string());
    if (!doc) return nullptr;
    auto project = Read(doc->root());
    // The directory decides the id: a copied directory keeps its files
    // apart from the original's, and no stored id reaches a path unchecked.
    const std::string dirName = projDir.filename().string();
    // Checked before the name becomes the project's id, and before the trash is touched.
    if (!IsValidStoredId(dirName)) {
        Log::Warning("Skipping project directory with an unsafe name: " + projDir.string());
        return nullptr;
    }
    if (project->m_id != dirName) {
        Log::Warning("Project in " + dirName + " was stored with id '" + project->m_id +
                     "'; using the directory name");
        project->ChangeId(dirName);
        // Read gave the frames the stored id, so they are assigned again once the id has changed.
        // A directory B copied from A still says A in its description and needs this step.
        project->AssignFramesToThisProject();
    }
    // A trash left by a crash: what the description still names goes back.
    project->trash().Settle([&](const std::string& name) { return project->NamesFile(name); });
    // Replaces the state Read remembered, this time marked as on disk.
    project->RememberSavedState(true);
    return project;
}

}  // namespace cvx
