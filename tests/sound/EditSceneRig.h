/*
 * The constructor sets up what outlives a scene load, and Open then stores a project, loads the
 * scene and fills in navigator, sounds and premiere. Those are null until then, so a test calls
 * Open before it uses the cell helpers, the selection or the stored project. The input helpers
 * inject events and run frames so that the event system takes them in.
 */
#pragma once
// The real edit scene on the manual clock for the sounds editor and the
// premiere: a stored project of small pictures opened in a given mode, the
// app's dialog, and the recorder on a microphone the test writes.
#include <algorithm>
#include <memory>
#include <string>

#include "FakeMicrophone.h"
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "editing/EditSceneNavigator.h"
#include "editing/PhotosEditor.h"
#include "model/AppData.h"
#include "model/CameraFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFixture.h"
#include "playback/Premiere.h"
#include "scenes/DialogLayout.h"
#include "scenes/EditProjectLayout.h"
#include "scenes/StartupObjects.h"
#include "shell/Dialog.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"
#include "sound/SoundsEditor.h"

namespace cvx::test {

class EditSceneTest : public UiTest {
protected:
    EditSceneTest() : events(MakeEventSystem()) {
        // The event system and the dialog are kept across loads because Open loads the edit scene
        // after they are made.
        engine().DontDestroyOnLoad(&events->gameObject());
        layouts::RegisterTemplates();
        GameObject* dialogRoot = engine().Instantiate(layouts::kDialogTemplate, nullptr);
        engine().DontDestroyOnLoad(dialogRoot);
        engine().RegisterScene(SceneNames::kEditProject, layouts::BuildEditProjectScene);
    }
    // The session outlives the fixture, so it is reset to keep one test's project and mode out of
    // the next.
    ~EditSceneTest() override { RuntimeSession::ResetDomain(); }

    // A stored project of `frames` pictures at `fps`, opened in `mode`.
    void Open(int frames, EEditMode mode, int fps = 5) {
        project = std::make_shared<Project>();
        project->setFps(fps);
        for (int i = 0; i < frames; ++i)
            project->InsertNewFrame(CameraFrame{GradientPicture(64, 48, i), {}, {}}, -1);
        AppData::instance().SaveProject(project);
        // LoadSceneAsync takes only a scene name, so project and mode travel through the session
        // and must be set before the load starts.
        RuntimeSession::PrepareForOpeningProject(project, mode);
        const auto load = engine().LoadSceneAsync(SceneNames::kEditProject);
        // The load advances with frames. The limit of ten turns a stuck load into a failed test
        // instead of an endless loop.
        for (int i = 0; i < 10 && !load->isDone(); ++i) Frame();
        ASSERT_TRUE(load->isDone());
        // The loop below keeps the first navigator it finds, so without this reset a second Open
        // would keep the pointer from the earlier scene.
        navigator = nullptr;
        for (GameObject* root : engine().activeScene().GetRootGameObjects())
            if (!navigator) navigator = root->GetComponentInChildren<EditSceneNavigator>(true);
        ASSERT_TRUE(navigator);
        sounds = static_cast<SoundsEditor*>(navigator->_soundsEditor.get());
        premiere = static_cast<Premiere*>(navigator->_premiere.get());
        // The recorder is part of the loaded scene, so the fake can be put in only now, and again
        // after each Open.
        sounds->m_audioRecorder->setMicrophone(mic);
        Frame();
    }
    AudioClip Tone(float seconds) const {
        // The length is cut to whole samples: 0.5 s gives 22050.
        AudioClip c = CreateAudioClip("tone", static_cast<int>(seconds * 44100), 1, 44100);
        std::fill(c->samples.begin(), c->samples.end(), 0.25f);
        return c;
    }

    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) Frame(0.01);
    }
    Vec2 Center(const GameObject& go) const {
        // Brings the layout up to date first, so that the centre reflects changes made since the
        // last frame.
        Canvas::ForceUpdateCanvases();
        return WorldRect(*go.GetComponent<RectTransform>()).center();
    }
    Vec2 CellCenter(int i) const { return Center(sounds->m_scrollPanel->cells()[static_cast<size_t>(i)]->gameObject()); }
    // Press and release fall in separate frames, so the event system sees them one after the
    // other.
    void Tap(Vec2 at) {
        events->InjectPointerDown(at);
        Frame();
        events->InjectPointerUp(at);
        Frame();
    }
    void Drag(Vec2 from, Vec2 to) {
        events->InjectPointerDown(from);
        Frame();
        // Twelve equal moves with a frame each, the last exactly on `to`: a drag of 240 units goes
        // 20 at a time.
        for (int i = 1; i <= 12; ++i) {
            events->InjectPointerMove(from + (to - from) * (static_cast<float>(i) / 12));
            Frame();
        }
        events->InjectPointerUp(to);
        Frame();
    }
    // With `up` false the key stays held, and a later call with `down` false lets it go. Both
    // happen before the one frame when neither is switched off.
    void Key(const std::string& name, bool down = true, bool up = true) {
        if (down) events->InjectKey(name);
        if (up) events->InjectKeyUp(name);
        Frame();
    }
    int selected() const { return sounds->m_scrollPanel->selectedFrameIndex(); }
    // The dialog is up with this message (a term or a text) or detail.
    static bool DialogShows(const std::string& what) {
        Dialog& d = Dialog::instance();
        const auto says = [&](const Ref<Text>& t) {
            return t && t->gameObject().activeInHierarchy() && (t->term() == what || t->text() == what);
        };
        return d.isVisible() && (says(d.m_message) || says(d.m_detailMessage));
    }
    // The project as stored.
    std::shared_ptr<Project> Stored() const { return Project::LoadFromFile(project->runtimeProjectPath()); }

    TempDataDir data;
    EventSystem* events;
    std::shared_ptr<FakeMicrophone> mic = std::make_shared<FakeMicrophone>();
    std::shared_ptr<Project> project;
    // Not owned: these point into the scene that Open loaded last.
    EditSceneNavigator* navigator = nullptr;
    SoundsEditor* sounds = nullptr;
    Premiere* premiere = nullptr;
};

}  // namespace cvx::test
