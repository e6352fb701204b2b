/*
 * Coordinates the three kinds of export and reports their outcome in the dialog. _currentProject
 * doubles as the busy mark: a coroutine sets it when its work begins, StartExport refuses while it
 * is set, and the endings clear it. Movies and GIFs are produced over many frames and then saved
 * to the gallery through _videoExporter, while an archive goes to the file picker. Meanwhile
 * Update passes the count of finished frames to the dialog.
 */
#include "export/ProjectExporter.h"

#include "export/MobileMovieExporter.h"
#include "platform/desktop/FilePicker.h"
#include "platform/os/Log.h"

namespace cvx {

using namespace ExportTerms;

FilePicker& ProjectExporter::picker() { return _filePicker ? *_filePicker : FilePicker::Shared(); }

void ProjectExporter::ShowExportOptions(std::shared_ptr<Project> p) {
    if (!_dialog) return;
    Ref<ProjectExporter> self(this);
    _dialog->ShowMultipleChoiceMessage(EXPORT_AS, {MOVIE, GIF, FULL_PROJECT}, [self, p](int choice) {
        // The index is cast straight to EExportKind, so the order of the choices above must match
        // the enum's values. A cancel arrives as -1 and is dropped here.
        if (!self || choice < 0 || choice > 2) return;
        self->StartExport(p, static_cast<EExportKind>(choice));
    });
}

void ProjectExporter::StartExport(std::shared_ptr<Project> p, EExportKind kind) {
    if (!p) return;
    // The running export keeps its own project; a second one waits its turn.
    if (_currentProject) {
        Log::Warning("An export is running; the new one is refused");
        if (_dialog) _dialog->ShowOkMessage(EXPORT_FAIL_INPROGRESS, std::nullopt);
        return;
    }
    switch (kind) {
    case EExportKind::Movie: StartCoroutine(ExportVideoCR(std::move(p))); break;
    case EExportKind::Gif: StartCoroutine(ExportGifCR(std::move(p))); break;
    case EExportKind::FullProject: StartCoroutine(ExportZipCR(std::move(p))); break;
    }
}

// With neither exporter busy, the note shows 0 of 0, that is, without a frame count. The number
// shown is remembered so that Update sends only changes.
void ProjectExporter::ShowProgress() {
    if (!_dialog) return;
    ExportProgress progress;
    if (_videoExporter && _videoExporter->isBusy()) progress = _videoExporter->progress();
    else if (_gifExporter && _gifExporter->isBusy()) progress = _gifExporter->progress();
    m_shownDone = progress.done;
    _dialog->ShowProgressMessage(EXPORTING_PROJECT, progress.done, progress.total);
}

// The progress message follows the frames done while an export runs.
void ProjectExporter::Update() {
    if (!_currentProject || !_dialog) return;
    ExportProgress progress;
    if (_videoExporter && _videoExporter->isBusy()) progress = _videoExporter->progress();
    else if (_gifExporter && _gifExporter->isBusy()) progress = _gifExporter->progress();
    else return;
    if (progress.done == m_shownDone) return;
    m_shownDone = progress.done;
    _dialog->UpdateProgress(progress.done, progress.total);
}

Routine ProjectExporter::ExportVideoCR(std::shared_ptr<Project> p) {
    // Set before the first wait, so that a second StartExport during that frame is already
    // refused.
    _currentProject = p;
    MobileMovieExporter::AskForPermissions();
    ShowProgress();
    // Gives the progress note a frame to appear before the work starts.
    co_await NextFrame();
    if (!_videoExporter) {
        ShowExportError(EXPORTING_FAILED, std::nullopt);
        co_return;
    }
    Ref<ProjectExporter> self(this);
    _videoExporter->ExportProject(p, [self, p](const ExportResult& result) {
        if (!self) return;
        // An empty path counts as a failure even without an error; ShowExportError then falls back
        // to its general message.
        if (!result.exception && !result.errorTermId && result.exportedVideoPath && !result.exportedVideoPath->empty()) {
            self->ShowProgress();
            self->_videoExporter->SaveToGallery(p, *result.exportedVideoPath, false,
                                                [self](const ExportResult& saved) {
                                                    if (self) self->OnSavedToGallery(saved);
                                                });
        } else {
            self->ShowExportError(result.errorTermId, result.exception);
        }
    });
}

Routine ProjectExporter::ExportGifCR(std::shared_ptr<Project> p) {
    _currentProject = p;
    ShowProgress();
    co_await NextFrame();
    Ref<ProjectExporter> self(this);
    const bool started = _gifExporter && _gifExporter->ExportProject(p, [self, p](bool success, const std::string& path) {
        if (!self) return;
        // The gallery save belongs to the video exporter, so without one a finished GIF is
        // reported as failed too.
        if (!success || !self->_videoExporter) {
            self->_currentProject.reset();
            if (self->_dialog) self->_dialog->ShowErrorMessage(std::string(EXPORTING_FAILED));
            return;
        }
        self->ShowProgress();
        self->_videoExporter->SaveToGallery(p, path, true, [self](const ExportResult& saved) {
            if (self) self->OnSavedToGallery(saved);
        });
    });
    if (started) {
        // The callback may already have run inside ExportProject, for instance when the file could
        // not be opened, and a progress note now would replace its error message.
        if (_gifExporter->isBusy()) ShowProgress();  // not when it ended at once
    } else {
        // An export that did not start never calls back, so the busy mark has to be cleared here.
        _currentProject.reset();
        if (_dialog) _dialog->ShowErrorMessage(std::string(EXPORTING_FAILED));
    }
}

// The shared ending of movies and GIFs; both show the same success message.
void ProjectExporter::OnSavedToGallery(const ExportResult& result) {
    if (result.success()) {
        _currentProject.reset();
        if (_dialog) _dialog->ShowOkMessage(MOVIE_SAVED_TO_GALLERY, std::nullopt);
    } else {
        ShowExportError(std::string(EXPORTING_FAILED_GALLERY), result.exception);
    }
}

Routine ProjectExporter::ExportZipCR(std::shared_ptr<Project> p) {
    FilePicker& files = picker();
    // This check and the next come before _currentProject is set, so leaving here needs no
    // cleanup.
    if (files.IsBusy()) co_return;
    if (!files.CanExportFiles()) {
        if (_dialog) _dialog->ShowErrorMessage(std::string(EXPORT_NOT_SUPPORTED));
        co_return;
    }
    _currentProject = p;
    if (_dialog) _dialog->ShowProgressMessage(EXPORTING_PROJECT, 0, 0);
    // The archive is written in one call that returns only when it is done, so the note has to get
    // its frame beforehand.
    co_await NextFrame();
    const ExportResult result = ZipExporter::ExportProject(*p);
    if (!result.success()) {
        ShowExportError(std::string(EXPORTING_FAILED), result.exception);
        co_return;
    }
    Ref<ProjectExporter> self(this);
    const FilePickerPermission permission =
        files.ExportFile(*result.exportedVideoPath, [self](const FilePickResult& exported) {
            if (!self) return;
            const bool ok = exported.succeeded();
            Log::Info(std::string("File exported?: ") + (ok ? "True" : "False"));
            // Cleared before the dialog is looked at; otherwise a coordinator without a dialog
            // would refuse every later export.
            self->_currentProject.reset();
            if (!self->_dialog) return;
            if (ok) self->_dialog->ShowOkMessage(EXPORT_SUCCESS, std::nullopt);
            else self->_dialog->ShowErrorMessage(std::string(EXPORTING_FAILED));
        });
    Log::Info(std::string("Permission: ") + FilePickerPermissionName(permission));
    // A refused export calls nothing back: the coordinator is free again.
    if (permission == FilePickerPermission::Denied) {
        _currentProject.reset();
        if (_dialog) _dialog->ShowErrorMessage(std::string(EXPORTING_FAILED));
    }
}

// Ends a failed export: the busy mark goes first, with or without a dialog. A missing or empty
// term becomes EXPORTING_FAILED, and the exception's message, if there is one, is the detail. A
// result with no term and the message "disk full" thus shows EXPORTING_FAILED with "disk full"
// below it.
void ProjectExporter::ShowExportError(const std::optional<std::string>& errorText,
                                      const std::optional<ExportError>& exception) {
    _currentProject.reset();
    if (!_dialog) return;
    const std::string message = errorText && !errorText->empty() ? *errorText : std::string(EXPORTING_FAILED);
    std::optional<std::string> detail;
    if (exception) detail = exception->message;
    _dialog->ShowOkMessage(message, detail);
}

}  // namespace cvx
