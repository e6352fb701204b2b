#pragma once
// The walk through the edit scene's editors: aspect ratio → photos →
// sounds → premiere, one active at a time. Decides the first editor from
// the session, steps back and forward, and leaves the scene through the
// scene flow when the user backs out of the first editor or goes on from
// the last. An editor this build lacks is reported, and nothing changes.
#include <cstdint>
#include <memory>

#include "editing/EditHistory.h"
#include "editing/EditScreen.h"
#include "model/EditMode.h"

namespace cvx {

class EditSceneNavigator : public Component {
public:
    using EEditMode = ::cvx::EEditMode;

    // Configured in the layout; an editor this build lacks stays none.
    Ref<EditScreen> _aspectEditor;
    Ref<EditScreen> _photosEditor;
    Ref<EditScreen> _soundsEditor;
    Ref<EditScreen> _premiere;

    // Term of the report for an editor this build lacks.
    static constexpr const char* NOT_IN_THIS_BUILD = "SCREEN_NOT_IN_THIS_BUILD";

    void GoBack();
    void GoForward();
    // The editor shown now, or none.
    EditScreen* activeEditor() const;
    // Whether going forward from the active editor reaches an editor of
    // this build (or leaves the scene from the last one).
    bool CanGoForward() const;
    // The edit history of the session's project, shared by the editors;
    // made on first use, dropped with the scene (the project closes) or
    // when the session opens another project. None without a project.
    EditHistory* history();

protected:
    void Awake() override;
    // The display stays on for the whole edit scene: shooting is long work
    // with the hands off the keyboard, and a film plays in the premiere.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

private:
    static bool IsActive(const Ref<EditScreen>& editor);
    static void Switch(const Ref<EditScreen>& from, const Ref<EditScreen>& to);
    static void SetOn(const Ref<EditScreen>& editor, bool on);
    static void ReportMissingEditor();

    std::unique_ptr<EditHistory> m_history;
};

}  // namespace cvx
