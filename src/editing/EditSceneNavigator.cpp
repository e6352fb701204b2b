/*
 * Walks the scene's editors by switching their game objects off and on. Awake turns all four off,
 * Start turns on the one the session's start mode names, and GoBack and GoForward find the active
 * editor and swap it for its neighbour or leave the scene. No field records the current editor; it
 * is read from the objects themselves each time. The navigator also owns the edit history, which
 * is made on demand for the session's project.
 */
#include "editing/EditSceneNavigator.h"

#include "platform/ui/Screen.h"

#include "playback/Premiere.h"
#include "shell/Dialog.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneFlowManager.h"

namespace cvx {

// An editor missing from the layout is skipped. Turning one on also enables the component, because
// IsActive asks for both an active object and an enabled component.
void EditSceneNavigator::SetOn(const Ref<EditScreen>& editor, bool on) {
    if (!editor) return;
    editor->gameObject().SetActive(on);
    if (on) editor->setEnabled(true);
}

bool EditSceneNavigator::IsActive(const Ref<EditScreen>& editor) {
    return editor && editor->gameObject().activeInHierarchy() && editor->enabled();
}

void EditSceneNavigator::Switch(const Ref<EditScreen>& from, const Ref<EditScreen>& to) {
    // The old editor's leave step runs before the new one loads the project.
    SetOn(from, false);
    SetOn(to, true);
}

void EditSceneNavigator::ReportMissingEditor() { Dialog::instance().ShowOkMessage(NOT_IN_THIS_BUILD, std::nullopt); }

void EditSceneNavigator::Awake() {
    for (const Ref<EditScreen>* e : {&_aspectEditor, &_photosEditor, &_soundsEditor, &_premiere}) SetOn(*e, false);
}

// The first editor comes on once the whole scene has woken, so that the
// camera and the panels it drives are ready for it.
void EditSceneNavigator::Start() {
    switch (RuntimeSession::startEditMode()) {
        case EEditMode::Photos: SetOn(_photosEditor, true); break;
        case EEditMode::Sounds: SetOn(_soundsEditor, true); break;
        case EEditMode::Premiere:
        case EEditMode::PremiereAutoPlay: SetOn(_premiere, true); break;
        case EEditMode::AspectRatio: SetOn(_aspectEditor, true); break;
    }
    if (RuntimeSession::startEditMode() == EEditMode::PremiereAutoPlay)
        if (auto* premiere = dynamic_cast<Premiere*>(_premiere.get()); premiere && IsActive(_premiere)) premiere->Play();
}

void EditSceneNavigator::OnEnable() { Screen::SetKeptAwake(true); }

void EditSceneNavigator::OnDisable() { Screen::SetKeptAwake(false); }

void EditSceneNavigator::OnDestroy() {
    Screen::SetKeptAwake(false);
    // Destroying the history closes it, which deletes the trashed files the project no longer
    // names.
    m_history.reset();
}

EditHistory* EditSceneNavigator::history() {
    const auto& p = RuntimeSession::currentProject();
    if (!p) return nullptr;
    // The old history keeps its project alive, so another project cannot turn up at the same
    // address and be taken for it. Replacing the history destroys the old one, and pointers handed
    // out earlier go dead with it.
    if (!m_history || m_history->project() != p) m_history = std::make_unique<EditHistory>(p);
    return m_history.get();
}

EditScreen* EditSceneNavigator::activeEditor() const {
    for (const Ref<EditScreen>* e : {&_aspectEditor, &_photosEditor, &_soundsEditor, &_premiere})
        if (IsActive(*e)) return e->get();
    return nullptr;
}

void EditSceneNavigator::GoBack() {
    // An open dialog holds the walk where it is.
    if (Dialog::instance().isVisible()) return;
    if (IsActive(_aspectEditor)) {
        RuntimeSession::GoToPreviousScene();
    } else if (IsActive(_photosEditor)) {
        const auto& p = RuntimeSession::currentProject();
        // With frames the user leaves the scene from here; an empty film, or no project, goes back
        // to the aspect ratio.
        if (p && p->frameCount() > 0)
            RuntimeSession::GoToPreviousScene();
        else
            Switch(_photosEditor, _aspectEditor);
    } else if (IsActive(_soundsEditor)) {
        Switch(_soundsEditor, _photosEditor);
    } else if (IsActive(_premiere)) {
        Switch(_premiere, _soundsEditor);
    }
}

bool EditSceneNavigator::CanGoForward() const {
    if (IsActive(_aspectEditor)) return static_cast<bool>(_photosEditor);
    if (IsActive(_photosEditor)) return static_cast<bool>(_soundsEditor);
    if (IsActive(_soundsEditor)) return static_cast<bool>(_premiere);
    return IsActive(_premiere);
}

void EditSceneNavigator::GoForward() {
    // Checked before any switch, so the current editor is not turned off for one that is missing.
    if (!CanGoForward()) {
        if (activeEditor()) ReportMissingEditor();
        return;
    }
    if (IsActive(_aspectEditor)) {
        Switch(_aspectEditor, _photosEditor);
    } else if (IsActive(_photosEditor)) {
        Switch(_photosEditor, _soundsEditor);
    } else if (IsActive(_soundsEditor)) {
        Switch(_soundsEditor, _premiere);
    } else if (IsActive(_premiere)) {
        SceneFlowManager::instance().ContinueAfterProjectFinished();
    }
}

}  // namespace cvx
