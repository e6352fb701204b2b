/*
 * Plays one video at a time through a VideoPlayer that Awake creates and Update polls each frame.
 * Two positions matter: while the video plays, the player's own time counts; while it is paused,
 * _requestedTime does, and play resumes from it. Seeking and the slider also need _clipLength,
 * which stays zero from Play until the player reports its start.
 */
#include "shell/TutorialVideoPlayer.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/Time.h"
#include "platform/os/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyNames.h"

namespace cvx {

namespace {

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void TutorialVideoPlayer::Awake() {
    // The engine's clock, not the wall's: a scripted or tested run steps the
    // video with its frames.
    VideoPlayer::Options options;
    options.clock = [] { return Time::realtimeSinceStartup(); };
    m_player = std::make_unique<VideoPlayer>(std::move(options));
    // Taking the larger value keeps a length already known if a later start reports a shorter one
    // or zero.
    m_player->started = [this] {
        _clipLength = std::max(m_player->length(), _clipLength);
        Log::Info("Clip len set: " + Number(_clipLength));
    };
    m_player->seekCompleted = [this] { Log::Info("Seek completed " + Number(m_player->time())); };
    m_player->endReached = [this] { onEndReached.Invoke(); };
    m_player->errorReceived = [this](const std::string& why) { onFailed.Invoke(why); };
    // Only changes that notify reach OnScrub, which pauses the video. The code here therefore
    // moves the slider with SetValueWithoutNotify; otherwise normal playback would pause itself.
    if (_scrubSlider) _scrubSlider->onValueChanged.Add([this](float t) { OnScrub(t); });
    if (_buttonPlayPause) _buttonPlayPause->onClick.Add([this] { PlayPause(); });
}

void TutorialVideoPlayer::OnDestroy() { m_player.reset(); }

// Clears what the previous video left behind: its picture, its slider position and its length.
// With the length at zero, scrubs and key seeks are refused until the new video has started.
void TutorialVideoPlayer::Play(const std::string& path) {
    _requestedTime = 0;
    _clipLength = 0;
    gameObject().SetActive(true);
    if (_scrubSlider) _scrubSlider->SetValueWithoutNotify(0);
    if (_screen) _screen->setTexture({});
    m_player->setUrl(path);
    m_player->Play();
    UpdateIcons();
}

void TutorialVideoPlayer::Hide() {
    if (m_player) m_player->Stop();
    gameObject().SetActive(false);
}

// Pausing records the current position, and playing seeks back to the recorded one, which a scrub
// or key seek may have moved meanwhile. Paused at 12 seconds and sought 5 forward, the video
// resumes at 17.
void TutorialVideoPlayer::PlayPause() {
    if (!m_player->isPrepared()) return;
    if (m_player->isPaused()) {
        Log::Info(Number(_requestedTime));
        m_player->Play();
        m_player->setTime(_requestedTime);
        UpdateSlider();
    } else {
        Log::Info("Setting req. time on pause " + Number(m_player->time()));
        _requestedTime = m_player->time();
        m_player->Pause();
    }
    UpdateIcons();
}

// The slider value is a fraction of the clip: 0.25 of an 80-second clip requests second 20.
void TutorialVideoPlayer::OnScrub(float t) {
    if (!m_player->isPrepared()) return;
    if (!m_player->canSetTime()) {
        Log::Error("Can't set time!");
        return;
    }
    if (_clipLength == 0) {
        Log::Error("0 clip length, can't seek");
        return;
    }
    _requestedTime = _clipLength * static_cast<double>(t);
    Log::Info("Setting req. time " + Number(_requestedTime) + " (" + Number(t) + " len: " +
              Number(m_player->length()) + ")");
    m_player->setTime(_requestedTime);
    if (!m_player->isPaused()) m_player->Pause();
    UpdateIcons();
}

void TutorialVideoPlayer::SeekBy(double seconds) {
    if (!m_player->isPrepared() || !m_player->canSetTime() || _clipLength == 0) return;
    // During a pause the steps build on the requested time, so repeated presses add up without
    // relying on the time the player reports.
    const double from = m_player->isPaused() ? _requestedTime : m_player->time();
    // Clamping keeps the target inside the clip: from second 3, a step of 5 back lands on 0, not
    // -2.
    _requestedTime = std::clamp(from + seconds, 0.0, _clipLength);
    m_player->setTime(_requestedTime);
    if (_scrubSlider) _scrubSlider->SetValueWithoutNotify(static_cast<float>(_requestedTime / _clipLength));
}

void TutorialVideoPlayer::OnKey(KeyEventData& e) {
    if (e.key == KeyNames::Space) {
        PlayPause();
    } else if (e.key == KeyNames::Left) {
        SeekBy(-kKeySeekSeconds);
    } else if (e.key == KeyNames::Right) {
        SeekBy(kKeySeekSeconds);
    } else {
        return;
    }
    // Reached only for the three handled keys; any other key returns above with its event unused.
    e.Use();
}

void TutorialVideoPlayer::Update() {
    m_player->Poll();
    if (!gameObject().activeInHierarchy()) return;  // a callback may have hidden it
    if (_screen && m_player->picture() && !(_screen->texture() == m_player->picture()))
        _screen->setTexture(m_player->picture());
    // While paused the slider is left alone, so it stays where the user put it.
    if (m_player->isPlaying()) UpdateSlider();
    UpdateIcons();
    // The keys are the player's while it is on; a press elsewhere (the bar,
    // the button) takes the focus, so take it back.
    if (EventSystem* events = EventSystem::current(); events && events->currentSelectedGameObject() != &gameObject())
        events->SetSelectedGameObject(&gameObject());
}

// The inverse of OnScrub's calculation: second 20 of 80 puts the slider at 0.25. The length check
// avoids dividing by zero before the start is reported.
void TutorialVideoPlayer::UpdateSlider() {
    if (_clipLength > 0 && _scrubSlider)
        _scrubSlider->SetValueWithoutNotify(static_cast<float>(m_player->time() / _clipLength));
}

void TutorialVideoPlayer::UpdateIcons() {
    const bool paused = m_player->isPaused();
    if (_playIcon) _playIcon->SetActive(paused);
    if (_pauseIcon) _pauseIcon->SetActive(!paused);
}

}  // namespace cvx
