/*
 * Converts between a needle position and whole frames per second, and keeps a looping preview at
 * the chosen speed. Show stores the project and the callback, sets the needle and starts the
 * player; moving the needle changes only the preview and the label. The project's own speed is
 * written in OnCloseClicked, before the callback hears of it.
 */
#include "editing/SpeedSettingDialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/AnalyticsManager.h"
#include "model/AppSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

// With the range 1..12, 6 fps gives (6 - 1) / 11, about 0.45. Speeds outside the range land on the
// nearer end, and a range of one value returns 0 rather than dividing by zero.
float SpeedSettingDialog::DialValueOf(int fps) {
    constexpr int lo = AppSettings::minFPS, hi = AppSettings::maxFPS;
    if (lo == hi) return 0.0f;
    return std::clamp(static_cast<float>(fps - lo) / static_cast<float>(hi - lo), 0.0f, 1.0f);
}

// With the range 1..12, the middle position 0.5 gives 0.5 * 11 + 1 = 6.5, which rounds to 6, while
// 0.6 gives 7.6 and so 8.
int SpeedSettingDialog::FPSOfDialValue(float value01) {
    constexpr int lo = AppSettings::minFPS, hi = AppSettings::maxFPS;
    const float v = std::clamp(value01, 0.0f, 1.0f);
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(v * static_cast<float>(hi - lo) + static_cast<float>(lo)));
}

// Without a needle this gives the lowest speed.
int SpeedSettingDialog::GetFPSFromArrow() const { return FPSOfDialValue(m_arrow ? m_arrow->GetValue() : 0.0f); }

bool SpeedSettingDialog::isVisible() const { return gameObject().activeSelf(); }

void SpeedSettingDialog::Awake() { Bind(); }

void SpeedSettingDialog::Bind() {
    // Also from Show: a layout built outside a scene build wakes the
    // component before its references are set.
    if (m_bound || !m_closeButton) return;
    // Awake and every Show come through here, so the flag keeps the close handler from being added
    // twice.
    m_bound = true;
    m_closeButton->onClick().Add([this] { OnCloseClicked(); });
}

void SpeedSettingDialog::Show(std::shared_ptr<Project> project, std::function<void(int)> onSetFPS) {
    if (!project) return;
    Bind();
    m_project = std::move(project);
    m_onSetFPS = std::move(onSetFPS);
    if (m_arrow) {
        m_arrow->Configure([this] { OnArrowMoved(); });
        m_arrow->SetValue(DialValueOf(m_project->fps()));
    }
    ShowFps(m_project->fps());
    gameObject().SetActive(true);
    if (m_group) {
        UiTweening::Kill(*m_group);
        m_group->setAlpha(0);
        UiTweening::Fade(*m_group, 1, AppSettings::animationsDuration);
    }
    AnalyticsManager::SendSimpleEvent("speedDialogShown");
    // Must be set before RestartPlayer, which hands it to the player as the override speed.
    _playFps = m_project->fps();
    RestartPlayer();
}

void SpeedSettingDialog::RestartPlayer() {
    if (!m_player) return;
    if (!m_project || m_project->isEmpty()) {
        m_player->gameObject().SetActive(false);
        return;
    }
    m_player->Hide();
    m_player->gameObject().SetActive(true);
    m_player->overrideFps = _playFps;
    m_player->PlayComplete(m_project, [this] { OnPreviewFinished(); });
}

void SpeedSettingDialog::OnPreviewFinished() {
    // Runs inside the player's own completion: the player allows starting again here.
    if (isVisible() && m_player && m_project) m_player->PlayComplete(m_project, [this] { OnPreviewFinished(); });
}

void SpeedSettingDialog::OnArrowMoved() {
    const int fps = GetFPSFromArrow();
    // Many needle positions round to the same speed, so the preview starts over only when the
    // whole number changes.
    if (fps != _playFps) {
        _playFps = fps;
        RestartPlayer();
    }
    ShowFps(fps);
}

void SpeedSettingDialog::ShowFps(int fps) {
    if (m_currentFPSLabel) m_currentFPSLabel->setText(std::to_string(fps));
}

void SpeedSettingDialog::OnCloseClicked() {
    if (!m_project) return;
    m_project->setFps(GetFPSFromArrow());
    if (m_player) m_player->Hide();
    Hide();
    // Called through a copy, because the callback may call Show again, which replaces m_onSetFPS
    // while it is still running.
    const std::function<void(int)> told = m_onSetFPS;
    if (told) told(m_project->fps());
}

void SpeedSettingDialog::Hide() {
    if (!gameObject().activeSelf()) return;
    if (!m_group || !gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    // Stops a fade-in from Show that may still be running, so that two fades do not pull on the
    // same alpha.
    UiTweening::Kill(*m_group);
    TweenOptions options;
    options.onComplete = [self = Ref<SpeedSettingDialog>(this)] {
        if (self) self->gameObject().SetActive(false);
    };
    UiTweening::Fade(*m_group, 0, AppSettings::animationsDuration, options);
}

}  // namespace cvx
