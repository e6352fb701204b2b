#pragma once
// The last editor of the edit scene: the finished film's screen. It shows
// the first frame as a still, plays the whole film with every sound, keeps
// the title the user types, opens the export choices, and leads back to
// the sounds editor or out of the edit scene.
//
// The title is written on every submit and end of editing, cut to the
// field's limit and without surrounding white space. Return plays when the
// title field does not have the keyboard.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditScreen.h"
#include "export/ProjectExporter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UnusedKeys.h"
#include "playback/ProjectPlayer.h"
#include "ui/HideablePanel.h"
#include "ui/ImageButton.h"

namespace cvx {

class Premiere : public EditScreen {
public:
    // Configured in the layout.
    Ref<ProjectExporter> m_projectExporter;
    Ref<ProjectPlayer> m_player;
    Ref<ImageButton> m_playButton, m_backButton, m_finishedButton, m_exportButton;
    Ref<InputField> m_inputField;
    std::vector<Ref<HideablePanel>> m_panelsToHideWhenPlaying;

    void Play();
    void OnPlayFinished();
    void SetPlayMode(bool playing);
    void SaveTitle(const std::string& text);
    void Export();
    void Back();
    void Finished();

    // `text` without surrounding white space, at most `limit` code points
    // (0: no limit).
    static std::string CleanTitle(std::string_view text, int limit);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LoadProject(const std::shared_ptr<Project>& project) override;

private:
    void Bind();
    void OnKey(const KeyEventData& key);

    bool m_bound = false;
    UnusedKeys::Id m_keyListener = 0;
};

}  // namespace cvx
