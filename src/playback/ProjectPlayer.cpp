#include "playback/ProjectPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/AppSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
// A sound shorter than this that missed its start still plays whole, when it
// missed by less than this.
constexpr double SHORT_SOUND = 0.5;
// Absorbs rounding in t × fps, so the first frame of a range is not taken
// for the one before it.
constexpr double INDEX_EPSILON = 1e-6;
}  // namespace

int ProjectPlayer::TimingFps(int fps) { return std::clamp(fps, AppSettings::minFPS, AppSettings::maxFPS); }

float ProjectPlayer::SafeRatio(Int2 ratio) {
    return static_cast<float>(ratio.x) / static_cast<float>(ratio.y == 0 ? 1 : ratio.y);
}

double ProjectPlayer::Now() { return Time::realtimeSinceStartup(); }

void ProjectPlayer::Awake() { BindHideButton(); }

void ProjectPlayer::BindHideButton() {
    // Also when playing starts: a layout built outside a scene build wakes
    // the player before its references are set.
    if (m_hideButton && !m_hideBound) {
        m_hideButton->onClick().Add([this] { HideFromButtonClick(); });
        m_hideBound = true;
    }
}

void ProjectPlayer::OnDestroy() { Clean(); }

AudioPlayer* ProjectPlayer::pooledPlayer(size_t i) const {
    if (i >= _audioPool.size() || !_audioPool[i]) return nullptr;
    return &_audioPool[i]->player();
}

void ProjectPlayer::Play(std::shared_ptr<Project> p, std::function<void()> onFinished, IntRange selectionRange) {
    if (!p) return;
    const IntRange whole = p->totalFramesRange();
    IntRange range = whole;
    if (selectionRange.isValid()) {
        range = selectionRange;
        if (range.count() <= 1) range.end = whole.end;
        if (range.count() <= 1 || range.end > whole.end) range = whole;
    }
    Configure(p);
    BindHideButton();
    if (m_rangeIndicator) m_rangeIndicator->SetActive(!(range == whole));
    _onFinished = std::move(onFinished);
    m_playing = true;
    m_playCR = StartCoroutine(PlayCR(std::move(p), range));
}

void ProjectPlayer::PlayComplete(std::shared_ptr<Project> p, std::function<void()> onFinished) {
    if (!p) return;
    const IntRange whole = p->totalFramesRange();
    Play(std::move(p), std::move(onFinished), whole);
}

void ProjectPlayer::ShowFirstFrame(const std::shared_ptr<Project>& p) {
    if (m_rangeIndicator) m_rangeIndicator->SetActive(false);
    if (!p || p->isEmpty()) return;
    Configure(p);
    const Project::FramePtr frame = p->GetFrame(0);
    Picture picture = frame->LoadCompositeOrColorImage({}, false);
    PutOnScreen(std::move(picture));
    m_shownFrame = 0;
}

void ProjectPlayer::Hide() {
    Clean();
    gameObject().SetActive(false);
}

void ProjectPlayer::HideFromButtonClick() {
    Hide();
    // A copy: the callback may start a new playback that replaces it.
    const std::function<void()> finished = _onFinished;
    if (finished) finished();
}

void ProjectPlayer::Configure(const std::shared_ptr<Project>& p) {
    Clean();
    gameObject().SetActive(true);
    if (m_hideButton) m_hideButton->gameObject().SetActive(false);
    if (m_aspectFitter) m_aspectFitter->setAspectRatio(SafeRatio(p->desiredAspectRatio()));
}

void ProjectPlayer::Clean() {
    // Stopping the routine that is calling us back is allowed: it is freed
    // once it has suspended or returned.
    if (m_playCR) StopCoroutine(m_playCR);
    m_playCR.reset();
    m_playing = false;
    if (m_image) m_image->setTexture({});
    // A full picture is ours alone; a thumbnail may be the cache's as well.
    if (!_useThumbnails) _shownPicture.Destroy();
    _shownPicture.Reset();
    _decoder.Clear();
    m_shownFrame = -1;
    for (const auto& source : _audioPool) {
        if (!source) continue;
        AudioPlayer& player = source->player();
        player.Stop();
        player.clip().Destroy();
        player.setClip({});
    }
}

void ProjectPlayer::PutOnScreen(Picture picture) {
    if (m_image) m_image->setTexture(picture);
    if (_shownPicture && !(_shownPicture == picture)) {
        if (!_useThumbnails) _decoder.Recycle(_shownPicture);
    }
    _shownPicture = std::move(picture);
    if (_shownPicture && m_aspectFitter && _shownPicture->height() > 0)
        m_aspectFitter->setAspectRatio(static_cast<float>(_shownPicture->width()) /
                                       static_cast<float>(_shownPicture->height()));
}

void ProjectPlayer::ShowFrame(const Project& p, int index, IntRange range) {
    const Project::FramePtr frame = p.GetFrame(index);
    if (!frame) return;
    Picture picture;
    if (_useThumbnails) {
        // Thumbnails are small and may have to be made and saved first: here.
        // A thumbnail made now is also the cache's, so it is never decoded
        // into or destroyed here.
        picture = frame->LoadThumbnailExpensive();
    } else {
        const auto composite = frame->GetPathForFrameAsset(frame->compositeImageFilename());
        std::error_code ec;
        const auto path = std::filesystem::is_regular_file(composite, ec)
                              ? composite
                              : frame->GetPathForFrameAsset(frame->colorImageFilename());
        PictureDecodeAhead::Decoded decoded = _decoder.Take(index, path);
        if (!decoded.picture) Log::Error(decoded.error);
        picture = std::move(decoded.picture);
        // The next pictures start decoding while this one is on screen.
        const int last = std::min(range.end, index + _decodeAhead);
        for (int next = index + 1; next <= last; ++next) {
            const Project::FramePtr f = p.GetFrame(next);
            if (!f) break;
            const auto c = f->GetPathForFrameAsset(f->compositeImageFilename());
            _decoder.Request(next, std::filesystem::is_regular_file(c, ec)
                                       ? c
                                       : f->GetPathForFrameAsset(f->colorImageFilename()));
        }
    }
    PutOnScreen(std::move(picture));
}

Routine ProjectPlayer::PlayCR(std::shared_ptr<Project> p, IntRange range) {
    if (m_hideButton) m_hideButton->gameObject().SetActive(true);
    const int requested = overrideFps > 0 ? overrideFps : p->fps();
    const double fps = TimingFps(requested);
    const double startTime = range.start / fps;
    const double totalTime = (static_cast<double>(range.end) + 1) / fps;
    const double playStart = Now() - startTime;
    int lastShown = -1;

    while (true) {
        const double t = Now() - playStart;
        if (t > totalTime) {
            co_await NextFrame();
            break;
        }
        const int idx = static_cast<int>(std::floor(t * fps + INDEX_EPSILON));
        if (idx == lastShown) {
            co_await NextFrame();
            continue;
        }
        if (_allowSound) {
            for (int i = lastShown + 1; i < idx; ++i) {
                const Project::FramePtr skipped = p->GetFrame(i);
                if (skipped && skipped->hasSound()) StartFrameSound(*skipped, i / fps, playStart, i >= range.start);
            }
        }
        if (idx > range.end) {
            co_await NextFrame();
            break;
        }
        ShowFrame(*p, idx, range);
        lastShown = idx;
        m_shownFrame = idx;
        if (_allowSound) {
            const Project::FramePtr frame = p->GetFrame(idx);
            if (frame && frame->hasSound()) StartFrameSound(*frame, idx / fps, playStart, true);
        }
        co_await NextFrame();
    }

    while (AnySoundPlaying()) co_await NextFrame();
    if (m_hideButton) m_hideButton->gameObject().SetActive(false);
    // A copy: the callback may start the next playback (a loop) or hide the
    // player, which replaces or clears the stored one while it runs.
    const std::function<void()> finished = _onFinished;
    if (finished) finished();
}

void ProjectPlayer::StartFrameSound(const Frame& frame, double expectedStart, double playStart,
                                    bool allowShortLate) {
    if (!frame.hasSound()) return;
    AudioClip clip = frame.LoadSound();
    if (!clip) return;
    double offset = Now() - playStart - expectedStart;
    const double length = clip->length();
    if (offset >= length) {
        if (allowShortLate && length < SHORT_SOUND && offset - length < SHORT_SOUND) {
            offset = 0;
        } else {
            clip.Destroy();
            return;
        }
    }
    AudioPlayer& player = FreeAudioPlayer();
    player.setClip(clip);
    player.Play(std::max(0.0, offset));
}

AudioPlayer& ProjectPlayer::FreeAudioPlayer() {
    AudioPlayerComponent* chosen = nullptr;
    for (const auto& source : _audioPool) {
        if (!source) continue;
        if (!AppSettings::ALLOW_AUDIO_CLIP_COMBINE || !source->player().isPlaying()) {
            chosen = source.get();
            break;
        }
    }
    if (!chosen) {
        chosen = m_mixer ? gameObject().AddComponent<AudioPlayerComponent>(m_mixer)
                         : gameObject().AddComponent<AudioPlayerComponent>();
        _audioPool.emplace_back(chosen);
    }
    AudioPlayer& player = chosen->player();
    if (player.clip()) {
        player.Stop();
        player.clip().Destroy();
        player.setClip({});
    }
    return player;
}

bool ProjectPlayer::AnySoundPlaying() const {
    return std::any_of(_audioPool.begin(), _audioPool.end(),
                       [](const Ref<AudioPlayerComponent>& s) { return s && s->player().isPlaying(); });
}

}  // namespace cvx
