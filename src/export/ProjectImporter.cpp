/*
 * Turns a picked ZIP archive into a project directory that the app lists. InitializeImport opens
 * the picker, OnFilePicked takes its answer, and ImportFile runs the import and logs a failure.
 * ImportArchive owns the scratch directory: it clears it, unpacks into it and removes what is
 * left. ImportExtracted reads and rewrites the project there, then renames the whole directory to
 * its final id. Failures come back as an ImportResult with its exception set, and AppData's
 * reloaded list has the last word on success.
 */
#include "export/ProjectImporter.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2

#include <cerrno>
#include <cstring>
#include <system_error>

#include "export/ImportedProjectCheck.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "platform/archive/ZipEntryName.h"
#include "platform/archive/ZipExtract.h"
#include "platform/archive/ZipList.h"
#include "platform/os/Clock.h"
#include "platform/desktop/FilePicker.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// Shared answer for a missing or unparsable project file, a project with nothing in it, and one
// that AppData does not list after the move.
constexpr const char* kNotAProject = "File was not recognized as a project.";

ProjectImporter::ImportResult Failure(std::string message) {
    ProjectImporter::ImportResult r;
    r.exception = ExportError{std::move(message)};
    return r;
}

// A failed removal is only logged, so cleaning up cannot change the result the caller is about to
// return.
void RemoveTree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) Log::Error("Cannot remove " + path.string() + ": " + ec.message());
}

// Looks at the name itself without following links, so a dangling link counts as taken. So does a
// name whose status cannot be read.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Project archives hold files at their root only: an entry in a folder is
// not ours and would be a file no project names.
std::optional<std::string> NestedEntry(const fs::path& archive) {
    // Gives the reason for a refusal, or none when the entries pass; an unreadable entry list is
    // itself a reason. "a.jpg" passes the slash test, "pics/a.jpg" and a bare folder entry "pics/"
    // do not.
    auto entries = ListZipEntries(archive);
    if (!entries) return entries.message();
    for (const auto& e : entries.value()) {
        if (auto problem = ZipEntryNameProblem(e.name))
            return "The archive is damaged: entry \"" + e.name + "\" is refused: " + *problem;
        if (e.name.find('/') != std::string::npos)
            return "The archive is damaged: entry \"" + e.name + "\" lies in a folder";
    }
    return std::nullopt;
}

// The unpacked, checked project in `scratch`, renamed to its final id.
ProjectImporter::ImportResult ImportExtracted(const fs::path& scratch, const fs::path& projects) {
    auto text = ReadFileText(scratch / AppSettings::projectInfoFileName);
    if (!text) return Failure(kNotAProject);
    auto doc = StoredDocument::Parse(std::move(*text), "imported project.json");
    if (!doc) return Failure(kNotAProject);
    // Ids become parts of paths, as the project's own id does in `target` below, so they are
    // examined before a Project is built from them.
    if (auto hostile = FindUnsafeStoredId(doc->root())) return Failure("The archive is damaged: " + *hostile);
    auto project = Project::Read(doc->root());

    ProjectImporter::ImportResult result;
    // A name that is a directory or cannot be examined counts as missing too, because this form of
    // is_regular_file answers false on an error.
    result.droppedFrames = project->DropMissingFiles([&](const std::string& name) {
        std::error_code ec;
        return fs::is_regular_file(scratch / name, ec);
    });
    if (result.droppedFrames > 0)
        Log::Warning("Imported project left out " + std::to_string(result.droppedFrames) +
                     " frames whose pictures the archive does not hold");
    // The store drops a project with nothing on its strip or in its clipboard.
    if (project->isEmpty() && project->clipboardCount() == 0) return Failure(kNotAProject);

    // With an empty id, `target` would be the projects directory itself.
    if (project->id().empty()) project->ChangeId(Project::GenerateNewId());
    fs::path target = projects / project->id();
    if (Exists(target)) {
        Log::Warning("Project with this id (" + project->id() + ") already exists. Will generate new id!");
        do {
            project->ChangeId(Project::GenerateNewId());
            target = projects / project->id();
        } while (Exists(target));
    }
    // Listed as the most recent, under its final id, before it is visible.
    project->setLastEdited(ToStoredTime(Clock::UtcNowTicks()));
    std::string error;
    // Written after the last ChangeId, so the id in the file equals the directory's name, and
    // before the rename, so the project never appears with its old file.
    if (!WriteFileAtomic(scratch / AppSettings::projectInfoFileName, project->Serialize(), &error))
        return Failure("Cannot write the imported project: " + error);

    Log::Info("Importing project to path " + target.string());
    // The scratch directory becomes the project in one step, so no half-filled directory shows
    // under the final id. RENAME_NOREPLACE makes the call fail if the target has appeared since
    // the Exists check, where a plain rename could replace an empty directory.
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return Failure("Cannot move the imported project to " + target.string() + ": " + std::strerror(errno));

    AppData::instance().LoadAllProjects();
    bool listed = false;
    for (const auto& p : AppData::instance().projects()) listed = listed || p->id() == project->id();
    // The store decides whether the project counts. If it did not take it, the moved directory is
    // deleted and the list loaded again, so disk and list agree.
    if (!listed) {
        RemoveTree(target);
        AppData::instance().LoadAllProjects();
        return Failure(kNotAProject);
    }
    result.projectId = project->id();
    return result;
}

ProjectImporter::ImportResult ImportArchive(const fs::path& archive) {
    const fs::path projects = AppData::projectsPath();
    const fs::path scratch = projects / AppData::IMPORT_SCRATCH_DIRECTORY;
    std::error_code ec;
    fs::create_directories(projects, ec);
    if (ec) return Failure("Cannot create " + projects.string() + ": " + ec.message());
    if (auto nested = NestedEntry(archive)) return Failure(*nested);
    // Leftovers of an interrupted import would otherwise mix with the new files and could stand in
    // for missing pictures.
    RemoveTree(scratch);
    // The zip facility refuses unsafe names, links, duplicates, sizes that
    // lie, bad checksums and cut-off files; its message names the entry.
    if (auto extracted = ExtractZip(archive, scratch); !extracted) {
        RemoveTree(scratch);
        return Failure(extracted.message());
    }
    ProjectImporter::ImportResult result = ImportExtracted(scratch, projects);
    // After a successful import the directory has been renamed away, and removing a path that does
    // not exist is no error.
    RemoveTree(scratch);
    return result;
}

}  // namespace

ProjectImporter::ImportResult ProjectImporter::ImportFile(const fs::path& archive) {
    ImportResult result = ImportArchive(archive);
    if (!result.success()) Log::Error("Import failed: " + result.exception->message);
    return result;
}

void ProjectImporter::InitializeImport(Callback onFinished) {
    _onFinished = std::move(onFinished);
    FilePicker& picker = FilePicker::Shared();
    if (picker.IsBusy()) {
        if (_onFinished) _onFinished(Failure("Pile Picker is busy"));
        return;
    }
    // The answer can arrive after this call has returned, so the lambda tests its Ref before it
    // touches the component.
    Ref<ProjectImporter> self(this);
    const FilePickerPermission permission = picker.PickFile(
        [self](const FilePickResult& picked) {
            if (self) self->OnFilePicked(picked);
        },
        {FilePicker::ConvertExtensionToFileType("zip")});
    Log::Info(std::string("Permission result: ") + FilePickerPermissionName(permission));
    if (permission == FilePickerPermission::Denied && _onFinished) _onFinished(Failure("Permission denied by user"));
}

void ProjectImporter::OnFilePicked(const FilePickResult& picked) {
    // Called through a copy: a callback that starts another import assigns `_onFinished`, which
    // would otherwise replace the function while it runs.
    Callback onFinished = _onFinished;
    if (picked.status == FilePickStatus::Cancelled) {
        Log::Info("Operation cancelled");
        // A cancelled pick also carries an exception, so success() is false; callers that treat it
        // differently must test `cancelled`.
        ImportResult r = Failure("Operation cancelled");
        r.cancelled = true;
        if (onFinished) onFinished(r);
        return;
    }
    if (picked.status == FilePickStatus::Failed) {
        if (onFinished) onFinished(Failure(picked.error));
        return;
    }
    Log::Info("Picked file: " + picked.path.string());
    ImportResult r = ImportFile(picked.path);
    if (onFinished) onFinished(r);
}

}  // namespace cvx
