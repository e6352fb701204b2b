#pragma once
// The device camera while a capture screen is open: asks for the camera
// permission, opens the camera at the project's desired frame size, waits
// for real pictures, crops them to the desired size's ratio and shows them
// in `_output` through the preview material (cropped, upright, unmirrored
// and, with the greenscreen on, keyed over the background every camera
// frame). Takes captures as CameraFrames and measures average colours.
// Driven by the camera composer; main thread only.
//
// The preview is drawn the way a capture is made: the preview material
// (the composition kernel) runs from the camera picture into a target of
// the crop's size, which is copied into the picture `_output` shows. Both
// are kept and reused, so a running preview allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CameraFrame.h"
#include "model/Int2.h"
#include "platform/camera/CameraControlLock.h"
#include "platform/camera/CameraControls.h"
#include "platform/camera/CameraDevices.h"
#include "platform/camera/CameraTexture.h"
#include "platform/core/Color.h"
#include "platform/core/MulticastEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/image/Picture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"

namespace cvx {

class DeviceCamera : public Component {
public:
    static constexpr int REQUESTED_FPS = 30;
    // A texture at most this wide still shows the placeholder.
    static constexpr int MIN_READY_WIDTH = 100;
    // A capture smaller than this in either side is no picture.
    static constexpr int MIN_CAPTURE_SIDE = 16;
    static constexpr double PERMISSION_POLL_SECONDS = 0.25;
    static constexpr double REOPEN_AFTER_SECONDS = 5.0;

    // Configured references.
    Ref<RawImage> _output;
    Ref<AspectRatioFitter> _aspectFitter;
    // The preview material template (the composition kernel's parameters);
    // none: the app's camera preview material. A private copy goes on
    // `_output` when the component is created.
    std::shared_ptr<Material> _cameraTextureMaterial;

    // Raised once per successful start, with the crop size.
    MulticastEvent<Int2> onCameraReady;

    // Written by the composer.
    Picture background;
    bool greenscreenEnabled = false;

    // Stores the size, logs it when asked to and starts the permission
    // routine (which opens the camera once the permission is granted).
    void StartCamera(Int2 desiredResolution);
    // Closes the camera at once, clears the preview and ends the waits.
    void StopCamera();

    // A camera texture exists, plays and took a new picture this frame.
    bool isRunning() const;
    // The live texture's size; (0, 0) without one.
    Int2 cameraResolution() const;
    int rotationAngle() const;
    bool isConfigured() const { return _isConfigured; }
    // The crop of the camera picture shown (valid once configured).
    Int2 outputResolution() const { return _outputResolutionBasedOnDesired; }
    // The live texture, or null (tests, diagnostics).
    const CameraTexture* cameraTexture() const { return _camTexture.get(); }

    // The current camera picture cropped to `desiredAspectRatio` (a ratio
    // that is not a positive number counts as the camera's own), upright;
    // with a background id also the key mask (the camera's reused capture
    // mask) and the composite. Invalid unless the camera is configured,
    // shows a real picture and the crop is at least 16×16.
    CameraFrame ExportCurrentFrame(Int2 desiredAspectRatio, const std::optional<std::string>& greenscreenBackgroundId);

    // About 100 pixels' sum over 100 × 256 (so white reads 255/256); white
    // for none.
    static Color SampleAverageColor(const Picture& picture);
    // The same over the current camera picture; white without a texture.
    Color SampleAverageColorFromCamera() const;

    // The open camera's settings and the lock that holds them still from
    // the first capture on (restored when the camera closes); null while no
    // camera is open and for a camera without settings (the synthetic,
    // test and folder sources).
    CameraControls* cameraControls() { return m_controls.get(); }
    CameraControlLock* cameraControlLock() { return m_controlLock.get(); }

    // How cameras are listed and opened; tests put scripted ones here.
    struct Backend {
        std::function<std::vector<CameraDevice>()> listDevices;
        std::function<std::unique_ptr<CameraTexture>(const CameraDevice&, int width, int height, int fps)> open;
        // The camera's settings; none for a camera without any.
        std::function<std::unique_ptr<CameraControls>(const CameraDevice&)> openControls;
    };
    static void SetBackendForTests(std::optional<Backend> backend);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::optional<CameraDevice> FindBackfacingCamera() const;
    Routine AskForPermissionAndStartCameraCR();
    void StartCameraInternal();
    Routine WaitForCameraToInitializeCR();
    void UpdateRawImageRect();
    void CheckOrientation();
    void OnPreRenderWithCamera();
    void DrawPreview();
    void CloseCamera();
    void ReleaseMasks();
    void ReleasePreview();
    bool NewPictureThisFrame() const;
    void LockControlsOnce();
    void ReleaseControls();

    Int2 _cameraResolution;
    Int2 _desiredResolution;
    Int2 _outputResolutionBasedOnDesired;
    std::unique_ptr<CameraTexture> _camTexture;
    ScreenOrientation _screenOrientation = ScreenOrientation::LandscapeLeft;
    bool _isConfigured = false;
    RoutineHandle _configureWhenRunningCR;
    RoutineHandle _permissionCR;
    RenderTexture _alphaCache;
    RenderTexture _exportAlphaCache;
    std::shared_ptr<Material> m_previewMaterial;
    RenderTexture m_previewTarget;
    Picture m_previewPicture;
    Engine::HookId m_renderHook = 0;
    std::optional<CameraDevice> m_device;
    std::unique_ptr<CameraControls> m_controls;
    std::unique_ptr<CameraControlLock> m_controlLock;
    bool m_controlsLocked = false;
};

}  // namespace cvx
