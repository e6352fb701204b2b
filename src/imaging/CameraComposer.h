#pragma once
// The picture area of the edit screen: a plain-colour backdrop, the live
// camera picture and an overlay on top. The overlay is the onion skin (the
// previous frame over the camera at 25 % opacity) or a frame preview (a
// stored frame fully opaque, the backdrop tinted to its average colour).
// Starts and stops the device camera for the screens that use it, keeps the
// overlay at the project's ratio, takes captures, and hides the overlay and
// the keying while the user picks the key colour from the screen.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/DeviceCamera.h"
#include "model/CameraFrame.h"
#include "model/Frame.h"
#include "model/FrameAllocator.h"
#include "model/Int2.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace cvx {

class CameraComposer : public Component {
public:
    static constexpr float ONION_SKIN_ALPHA = 0.25f;
    // An overlay at least this opaque is a frame preview, not an onion skin.
    static constexpr float OPAQUE_OVERLAY_ALPHA = 0.99f;

    // Configured references.
    Ref<Image> m_backgroundImage;
    Ref<DeviceCamera> m_camera;  // on an object of its own, switched on and off here
    Ref<GameObject> m_cameraInitText;
    Ref<RawImage> m_ghostImage;  // with an aspect-ratio fitter on its object

    // Stores the size, fits the overlay to its crop, switches the camera's
    // object off and this object on.
    void Activate(Int2 desiredResolution);
    // Switches the camera's object on and (re)starts the camera.
    void StartCamera(Int2 desiredResolution);
    // Frees the overlay picture and switches both objects off.
    void Deactivate();

    // Keying on with that background picture; off for none.
    void SetupGreenscreen(const Picture& texture);

    // Shows `frame` in the overlay at opacity `alpha`: the capture just
    // taken when `cameraFrame` is valid (the overlay then owns its
    // picture), else the frame's stored composite or colour picture. The
    // same frame again only changes the opacity. No frame hides the overlay.
    // `sampleBackground` tints the backdrop to the picture's average colour.
    void SetOverlayImage(const std::shared_ptr<Frame>& frame, const CameraFrame& cameraFrame, float alpha,
                         bool sampleBackground);

    // The onion skin for a photo that goes in at `insertIndex` of `strip`:
    // `depth` earlier frames (0 hides it) and, with `withNext`, the frame
    // after the insertion point. Depth 1 without the next frame is the
    // classic skin, the previous frame's own picture at 25 %; deeper skins
    // merge the frames' thumbnails into one picture, made again only when
    // the frames or the setting change.
    void SetOnionSkin(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int depth, bool withNext);
    // The pictures of the frames shown changed on disk (a step undone): the
    // next overlay or skin reads them again.
    void ForgetShownPictures();
    // The merged skin picture while a deeper skin shows (tests).
    const Picture& mergedOnionSkin() const { return m_mergedSkin; }

    // Around picking the key colour on the live picture: an onion skin and
    // the keying go away during the pick and come back afterwards.
    void PrepareForColorPicking();
    void RestoreAfterColorPicking();

    CameraFrame ExportCurrentFrame(Int2 desiredAspectRatio, const std::optional<std::string>& greenscreenBackgroundId);

    void OnCameraReady(Int2 croppedOutputResolution);

    // The crop the overlay is fitted to.
    Int2 currentOutputResolution() const { return _currentOutputResolutionBasedOnDesired; }
    const std::shared_ptr<Frame>& currentOverlayFrame() const { return _currentOverlayFrame; }
    const FrameAllocator& frameAllocator() const { return _frameAllocator; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void AdjustAspectRatios(Int2 camResolution);
    AspectRatioFitter* GhostFitter() const;
    void SetCameraInitTextVisible(bool visible);

    Int2 _desiredResoluion;
    Int2 _currentOutputResolutionBasedOnDesired;
    std::shared_ptr<Frame> _currentOverlayFrame;
    FrameAllocator _frameAllocator;
    bool _needsGhostEnable = false;
    bool _needsGreenscreenEnable = false;
    Ref<DeviceCamera> m_subscribedCamera;
    SubscriptionToken m_readyToken = 0;
    Picture m_mergedSkin;
    std::vector<std::pair<const Frame*, float>> m_mergedSkinKey;
};

}  // namespace cvx
