#pragma once
// The real edit scene on the manual clock: the start-up objects (dialog,
// back key, background catalogue), the scene as the app builds it, and the
// scripted studio camera, so that the editors' own buttons and reports can
// be driven and the project they change checked.
#include <memory>
#include <string>

#include "../imaging/CameraRig.h"
#include "editing/AspectRatioEditor.h"
#include "editing/EditSceneNavigator.h"
#include "editing/PhotosEditor.h"
#include "platform/ui/EventSystem.h"
#include "scenes/SceneLayouts.h"
#include "scenes/StartupObjects.h"
#include "shell/Dialog.h"
#include "shell/LoadBeforeScenes.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"

namespace cvx::test {

class EditSceneRig : public CameraRig {
protected:
    EditSceneRig() {
        RuntimeSession::ResetDomain();
        GameObject* events = engine().activeScene().CreateGameObject("EventSystem");
        eventSystem = events->AddComponent<EventSystem>();
        engine().DontDestroyOnLoad(events);
        layouts::RegisterTemplates();
        layouts::RegisterScenes();
        LoadBeforeScenes::AtStart();
        Frame();
    }
    ~EditSceneRig() override { RuntimeSession::ResetDomain(); }

    // Opens `project` (none: a new one) in the edit scene as the scene flow does.
    void Open(std::shared_ptr<Project> project, EEditMode mode) {
        RuntimeSession::PrepareForOpeningProject(std::move(project), mode);
        engine().LoadSceneAsync(SceneNames::kEditProject);
        Frames(3);
        GameObject* root = engine().activeScene().FindPath("EditProject");
        ASSERT_NE(root, nullptr);
        navigator = root->FindPath("Navigator")->GetComponent<EditSceneNavigator>();
        aspect = root->FindPath("AspectRatioEditor")->GetComponent<AspectRatioEditor>();
        photos = root->FindPath("PhotosEditor")->GetComponent<PhotosEditor>();
        camera = root->FindPath("Camera/Picture/DeviceCamera")->GetComponent<DeviceCamera>();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // A few pictures, so that captures find the camera ready.
    void WarmCamera() {
        for (int i = 0; i < 3; ++i) FrameWithPicture(*camera);
    }
    // Takes `n` photos through the shutter.
    void Shoot(int n) {
        WarmCamera();
        for (int i = 0; i < n; ++i) {
            photos->OnTakePictureClicked();
            FrameWithPicture(*camera);
        }
    }
    // A new film at 16:9 with `n` photos, in the photos editor.
    void StartNewFilm(int n) {
        Open(nullptr, EEditMode::AspectRatio);
        aspect->OnRatioClicked({16, 9});
        navigator->GoForward();
        Frames(2);
        Shoot(n);
    }
    const std::shared_ptr<Project>& project() const { return RuntimeSession::currentProject(); }
    PhotosScrollPanel& strip() const { return *photos->_scrollPanel; }
    ClipboardPanel& clipboard() const { return *photos->_clipboardPanel; }
    // The frames' image ids in strip order, as letters of their shooting
    // order: "ABCD" for four photos never moved.
    std::string Order(const std::vector<std::shared_ptr<cvx::Frame>>& frames) const {
        std::string s;
        for (const auto& f : frames) {
            const auto it = std::find(shot.begin(), shot.end(), f->imageId());
            s += it == shot.end() ? '?' : static_cast<char>('A' + (it - shot.begin()));
        }
        return s;
    }
    void RememberShots() {
        shot.clear();
        for (const auto& f : project()->frames()) shot.push_back(f->imageId());
    }
    bool DialogShows(const std::string& term) const {
        Dialog& d = Dialog::instance();
        return d.isVisible() && d.m_message && d.m_message->term() == term;
    }

    EventSystem* eventSystem = nullptr;
    EditSceneNavigator* navigator = nullptr;
    AspectRatioEditor* aspect = nullptr;
    PhotosEditor* photos = nullptr;
    DeviceCamera* camera = nullptr;
    std::vector<std::string> shot;
};

}  // namespace cvx::test
