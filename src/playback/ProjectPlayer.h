#pragma once
// Plays a project as a movie inside a screen: frames at the project's speed
// (or `overrideFps`) against the real clock, each frame's sound when its
// frame comes up, then a wait for the last sounds and the caller's callback.
//
//     player->Play(project, [&] { OnStopClicked(); }, strip.selectionRange());
//     player->PlayComplete(project, onFinished);   // the whole film
//     player->ShowFirstFrame(project);              // a still of frame 0
//     player->Hide();
//
// A slow app frame never stretches the film: frames that fall between two
// app frames are skipped, and their sounds start part-way through, as late
// as they are. Full pictures are decoded ahead on the worker pool. The
// completion callback may call Play or Hide on this same player.
#include <functional>
#include <memory>
#include <vector>

#include "model/IntRange.h"
#include "model/Project.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/image/PictureDecodeAhead.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "sound/AudioPlayerComponent.h"
#include "ui/BaseButton.h"

namespace cvx {

class ProjectPlayer : public Component {
public:
    // Configured in the layout.
    Ref<RawImage> m_image;
    Ref<AspectRatioFitter> m_aspectFitter;
    Ref<BaseButton> m_hideButton;       // visible only while frames are shown
    Ref<GameObject> m_rangeIndicator;   // shown while a part of the film plays
    bool _useThumbnails = false;
    bool _allowSound = true;
    // Frames decoded ahead of the one on screen (0: decode when shown).
    int _decodeAhead = 3;
    // The mixer the pooled players sound through; none: the sound output.
    std::shared_ptr<AudioMixer> m_mixer;

    // A speed that replaces the project's when above 0; stays until changed.
    int overrideFps = -1;

    // Plays the selection's range: one frame or none plays from there to the
    // end, a run plays that run, anything else (or the last frame) the whole
    // film. `onFinished` may be empty.
    void Play(std::shared_ptr<Project> p, std::function<void()> onFinished, IntRange selectionRange);
    void PlayComplete(std::shared_ptr<Project> p, std::function<void()> onFinished);
    void ShowFirstFrame(const std::shared_ptr<Project>& p);
    // Stops everything and hides the player.
    void Hide();
    // From Play until Hide or the next Play, also after the end was reached.
    bool isPlaying() const { return m_playing; }

    // The frame on screen (-1 before the first) and the audio pool (tests).
    int shownFrame() const { return m_shownFrame; }
    size_t audioPoolSize() const { return _audioPool.size(); }
    AudioPlayer* pooledPlayer(size_t i) const;

    // Frame-rate clamp shared with the speed dialog: 1..12.
    static int TimingFps(int fps);
    // width ÷ height with a height of 0 counting as 1.
    static float SafeRatio(Int2 ratio);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindHideButton();
    void Configure(const std::shared_ptr<Project>& p);
    void Clean();
    void HideFromButtonClick();
    Routine PlayCR(std::shared_ptr<Project> p, IntRange range);
    void ShowFrame(const Project& p, int index, IntRange range);
    void PutOnScreen(Picture picture);
    void StartFrameSound(const Frame& frame, double expectedStart, double playStart, bool allowShortLate);
    AudioPlayer& FreeAudioPlayer();
    bool AnySoundPlaying() const;
    static double Now();

    std::vector<Ref<AudioPlayerComponent>> _audioPool;
    Picture _shownPicture;  // the picture on m_image; ours to free
    PictureDecodeAhead _decoder;
    RoutineHandle m_playCR;
    bool m_playing = false;
    std::function<void()> _onFinished;
    int m_shownFrame = -1;
    bool m_hideBound = false;
};

}  // namespace cvx
