#pragma once
// The tutorials' player: the video over the whole screen, a play/pause
// button and a scrub bar. Scrubbing leaves the video paused at the chosen
// point; play resumes from there. Space plays and pauses, Left and Right
// seek by 5 seconds. The player takes the keyboard while it is on.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/video/VideoPlayer.h"

namespace cvx {

class TutorialVideoPlayer : public Component, public IKeyHandler {
public:
    static constexpr double kKeySeekSeconds = 5;

    // Configured in the layout.
    Ref<RawImage> _screen;
    Ref<Slider> _scrubSlider;
    Ref<Button> _buttonPlayPause;
    Ref<GameObject> _playIcon, _pauseIcon;

    // The video reached its end.
    CallbackList<> onEndReached;
    // The video cannot be played; the reason, for the log.
    CallbackList<const std::string&> onFailed;

    // Starts a video from an address or a built-in clip's file.
    void Play(const std::string& path);
    void Play(const std::filesystem::path& clip) { Play(clip.string()); }
    // Stops playback and switches the player off.
    void Hide();

    void PlayPause();
    void OnScrub(float t);
    // Seeks `seconds` forward (back when negative) within the clip; playing
    // goes on from there, a pause stays a pause.
    void SeekBy(double seconds);

    void OnKey(KeyEventData& e) override;

    // Tests: the engine's player underneath.
    VideoPlayer& videoPlayer() { return *m_player; }
    double requestedTime() const { return _requestedTime; }
    double clipLength() const { return _clipLength; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateSlider();
    void UpdateIcons();

    std::unique_ptr<VideoPlayer> m_player;
    double _requestedTime = 0;
    double _clipLength = 0;
};

}  // namespace cvx
