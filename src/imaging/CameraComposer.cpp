/*
 * Drives one overlay image above the live camera picture. Activate stores the wanted size and
 * StartCamera runs the camera; once the camera reports ready, the overlay is refitted to the real
 * crop, which still uses the ratio Activate stored, so Activate comes first. The overlay image is
 * shared by two sources, a single frame and a merged skin; _currentOverlayFrame and
 * m_mergedSkinKey remember what was last shown, so that repeated calls skip loading or merging.
 */
#include "imaging/CameraComposer.h"

#include <algorithm>

#include "foundation/Extensions.h"
#include "imaging/CameraCrop.h"
#include "imaging/OnionSkin.h"
#include "model/ThumbnailCache.h"

namespace cvx {

namespace {
constexpr Color WHITE{1, 1, 1, 1};
}  // namespace

void CameraComposer::Awake() {
    if (m_camera) {
        // m_camera can be reassigned from outside, and the token belongs to the camera that issued
        // it, so OnDestroy unsubscribes from this remembered one.
        m_subscribedCamera = m_camera;
        m_readyToken = m_camera->onCameraReady.Subscribe([this](Int2 crop) { OnCameraReady(crop); });
    }
}

void CameraComposer::OnDestroy() {
    if (m_subscribedCamera) m_subscribedCamera->onCameraReady.Unsubscribe(m_readyToken);
    m_readyToken = 0;
    _frameAllocator.Free();
}

void CameraComposer::OnEnable() { SetCameraInitTextVisible(true); }

void CameraComposer::OnDisable() {
    if (m_camera) m_camera->StopCamera();
    SetCameraInitTextVisible(false);
    _frameAllocator.Free();
    SetOverlayImage(nullptr, CameraFrame::invalid(), ONION_SKIN_ALPHA, false);
}

void CameraComposer::Update() {
    // The backdrop follows the live picture; a frame preview's tint stays
    // only where no camera runs.
    if (m_camera && m_camera->isRunning() && m_backgroundImage)
        m_backgroundImage->setColor(m_camera->SampleAverageColorFromCamera());
}

void CameraComposer::SetCameraInitTextVisible(bool visible) {
    if (m_cameraInitText) m_cameraInitText->SetActive(visible);
}

// --- Screens ------------------------------------------------------------------

void CameraComposer::Activate(Int2 desiredResolution) {
    _desiredResoluion = desiredResolution;
    // No camera size is known yet, so the wanted size stands in for it until OnCameraReady.
    AdjustAspectRatios(desiredResolution);
    if (m_camera) m_camera->gameObject().SetActive(false);
    gameObject().SetActive(true);
    // Without a camera there is nothing to wait for.
    SetCameraInitTextVisible(false);
}

void CameraComposer::StartCamera(Int2 desiredResolution) {
    if (!m_camera) return;
    SetCameraInitTextVisible(true);
    m_camera->gameObject().SetActive(true);
    // Stopping first turns a call on a running camera into a restart with the new size.
    m_camera->StopCamera();
    m_camera->StartCamera(desiredResolution);
}

void CameraComposer::Deactivate() {
    _frameAllocator.Free();
    _currentOverlayFrame.reset();
    m_mergedSkinKey.clear();
    m_mergedSkin.Destroy();
    if (m_camera) m_camera->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

void CameraComposer::SetupGreenscreen(const Picture& texture) {
    if (!m_camera) return;
    m_camera->greenscreenEnabled = static_cast<bool>(texture);
    m_camera->background = texture;
}

CameraFrame CameraComposer::ExportCurrentFrame(Int2 desiredAspectRatio,
                                               const std::optional<std::string>& greenscreenBackgroundId) {
    if (!m_camera) return CameraFrame::invalid();
    return m_camera->ExportCurrentFrame(desiredAspectRatio, greenscreenBackgroundId);
}

// --- Layout -------------------------------------------------------------------

AspectRatioFitter* CameraComposer::GhostFitter() const {
    return m_ghostImage ? m_ghostImage->gameObject().GetComponent<AspectRatioFitter>() : nullptr;
}

void CameraComposer::AdjustAspectRatios(Int2 camResolution) {
    _currentOutputResolutionBasedOnDesired = CameraCrop::OutputResolution(camResolution, _desiredResoluion.ratio());
    // The fitter ignores a ratio that is not a positive number (no crop yet).
    if (AspectRatioFitter* fitter = GhostFitter()) fitter->setAspectRatio(_currentOutputResolutionBasedOnDesired.ratio());
}

void CameraComposer::OnCameraReady(Int2 /*croppedOutputResolution*/) {
    SetCameraInitTextVisible(false);
    if (m_camera) AdjustAspectRatios(m_camera->cameraResolution());
}

// --- Overlay ------------------------------------------------------------------

void CameraComposer::SetOnionSkin(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int depth,
                                  bool withNext) {
    const auto layers = OnionSkin::Layers(strip, insertIndex, depth, withNext);
    // A single earlier frame shows its own picture, but a lone next frame still takes the merge
    // path below.
    if (layers.size() <= 1 && (layers.empty() || !layers.front().isNext)) {
        m_mergedSkinKey.clear();
        m_mergedSkin.Destroy();
        SetOverlayImage(layers.empty() ? nullptr : layers.front().frame, CameraFrame::invalid(), ONION_SKIN_ALPHA, false);
        return;
    }
    if (!m_ghostImage) return;
    // Frames are held by address, for comparison only. Opacity is part of the key, so the same
    // frames at other strengths count as a new skin.
    std::vector<std::pair<const Frame*, float>> key;
    for (const auto& l : layers) key.emplace_back(l.frame.get(), l.opacity);
    // The key alone is not enough: SetOverlayImage without a frame takes the merged picture off
    // the image but leaves the key, so the texture is checked too.
    if (key == m_mergedSkinKey && m_mergedSkin && m_ghostImage->texture() == m_mergedSkin) return;

    // The thumbnails the strips show; the sprites stay the cache's.
    std::vector<Sprite> sprites;
    std::vector<OnionSkin::Source> sources;
    int width = 0, height = 0;
    for (const auto& l : layers) {
        Sprite sprite = l.frame->GetOrCreateThumbnailSprite(&ThumbnailCache::Instance());
        if (!sprite || !sprite->texture) continue;
        // The sources hold bare texture pointers, so the sprite handles are kept here until Merge
        // has read them.
        sprites.push_back(sprite);
        sources.push_back({sprite->texture.get(), l.opacity});
        // Width and height grow separately: thumbnails of 160x90 and 120x120 give a merged picture
        // of 160x120.
        width = std::max(width, sprite->texture->width());
        height = std::max(height, sprite->texture->height());
    }
    // Resets _currentOverlayFrame, so that a later single frame is loaded again instead of only
    // changing the opacity of the merged picture. It also blanks and disables the image, so it has
    // to run before the merged picture is set.
    SetOverlayImage(nullptr, CameraFrame::invalid(), ONION_SKIN_ALPHA, false);
    // With no usable thumbnail the overlay stays hidden, and the key is not stored, so the next
    // call tries again.
    if (sources.empty()) return;
    OnionSkin::Merge(sources, width, height, m_mergedSkin);
    m_mergedSkinKey = std::move(key);
    m_ghostImage->setTexture(m_mergedSkin);
    m_ghostImage->setEnabled(true);
    // The opacities already went into the merge, so the image itself is drawn at full strength.
    m_ghostImage->setColor(WHITE);
    if (AspectRatioFitter* fitter = GhostFitter()) fitter->setAspectRatio(TextureExtensions::GetAspectRatio(m_mergedSkin));
}

// Nothing changes on screen here: dropping both memories only defeats the shortcuts in
// SetOverlayImage and SetOnionSkin, and the old picture stays until one of them is called.
void CameraComposer::ForgetShownPictures() {
    _currentOverlayFrame.reset();
    m_mergedSkinKey.clear();
}

void CameraComposer::SetOverlayImage(const std::shared_ptr<Frame>& frame, const CameraFrame& cameraFrame, float alpha,
                                     bool sampleBackground) {
    if (!m_ghostImage) return;
    RawImage& ghost = *m_ghostImage;
    // This shortcut ignores `cameraFrame` and leaves the backdrop colour alone; only the fit and
    // the opacity are set.
    if (frame && frame == _currentOverlayFrame) {
        if (const Picture& shown = ghost.texture())
            if (AspectRatioFitter* fitter = GhostFitter()) fitter->setAspectRatio(TextureExtensions::GetAspectRatio(shown));
        ghost.setColor(ColorExtensions::ColorWithAlpha(WHITE, alpha));
        return;
    }
    _currentOverlayFrame = frame;
    // Only a real frame retires the merged skin; SetOnionSkin passes none just before it merges
    // into m_mergedSkin.
    if (frame) {
        m_mergedSkinKey.clear();
        m_mergedSkin.Destroy();
    }
    if (!frame) {
        // The frame holder keeps its picture for the next frame to load into.
        ghost.setTexture({});
        ghost.setEnabled(false);
        return;
    }
    // A capture just taken is shown as it is, without reading it back from disk.
    const Picture picture = cameraFrame.isValid() ? cameraFrame.compositeOrColor()
                                                  : frame->LoadCompositeOrColorImage(_frameAllocator.image());
    // Whether captured or loaded, the picture now shown goes to the allocator: the next stored
    // frame is offered it to load into.
    _frameAllocator.SetImage(picture);
    ghost.setTexture(picture);
    ghost.setEnabled(true);
    ghost.setColor(ColorExtensions::ColorWithAlpha(WHITE, alpha));
    if (picture)
        if (AspectRatioFitter* fitter = GhostFitter()) fitter->setAspectRatio(TextureExtensions::GetAspectRatio(picture));
    if (sampleBackground && m_backgroundImage) m_backgroundImage->setColor(DeviceCamera::SampleAverageColor(picture));
}

// --- Colour picking -----------------------------------------------------------

void CameraComposer::PrepareForColorPicking() {
    if (m_ghostImage) {
        // A single-frame skin at 0.25 is below 0.99 and gets hidden, while a preview at 1 stays
        // visible for the pick.
        if (m_ghostImage->color().a < OPAQUE_OVERLAY_ALPHA) {
            _needsGhostEnable = true;
            m_ghostImage->setEnabled(false);
        } else {
            _needsGhostEnable = false;
        }
    }
    if (m_camera) {
        // Each call needs its RestoreAfterColorPicking before the next one: a second call in a row
        // would record the keying as already off, and it would not come back.
        _needsGreenscreenEnable = m_camera->greenscreenEnabled;
        m_camera->greenscreenEnabled = false;
    }
}

void CameraComposer::RestoreAfterColorPicking() {
    if (_needsGhostEnable && m_ghostImage) {
        m_ghostImage->setEnabled(true);
        // The image may have had no picture when it was hidden, since only its alpha was tested;
        // alpha 0 keeps it unseen once enabled.
        if (!m_ghostImage->texture()) m_ghostImage->setAlpha(0);
    }
    _needsGhostEnable = false;
    // Keying is only ever switched back on here, and clearing the flags makes a repeated call do
    // nothing.
    if (_needsGreenscreenEnable && m_camera) m_camera->greenscreenEnabled = true;
    _needsGreenscreenEnable = false;
}

}  // namespace cvx
