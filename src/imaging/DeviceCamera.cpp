/*
 * Runs a camera from permission request to captured picture. StartCamera leads through the
 * permission routine to StartCameraInternal, which opens settings and texture and starts a wait
 * for the first real picture; that wait fixes the camera and crop sizes, marks the component
 * configured and raises onCameraReady. From then on a hook before each render redraws the preview
 * whenever the camera has a new picture. Captures are cropped afresh from the live picture, and
 * the first one locks the camera's settings until CloseCamera restores them. A camera that
 * delivers nothing in time is closed and opened again.
 */
#include "imaging/DeviceCamera.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/Extensions.h"
#include "imaging/CameraCrop.h"
#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterialFactory.h"
#include "imaging/MissingBackgroundReport.h"
#include "model/AppData.h"
#include "model/DebugSettings.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "model/TextureAllocator.h"
#include "platform/camera/CameraChoicesFile.h"
#include "platform/desktop/Permissions.h"
#include "platform/engine/Time.h"
#include "platform/gpu/Graphics.h"
#include "platform/os/Log.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

namespace {

constexpr Color WHITE{1, 1, 1, 1};

// Returned by reference, so the same static serves SetBackendForTests for writing and the three
// functions below for reading.
std::optional<DeviceCamera::Backend>& TestBackend() {
    static std::optional<DeviceCamera::Backend> backend;
    return backend;
}

std::vector<CameraDevice> ListDevices() {
    // Each hook of the backend is optional by itself: one left unset falls back to the real
    // cameras.
    if (TestBackend() && TestBackend()->listDevices) return TestBackend()->listDevices();
    return CameraDevices::List();
}

std::unique_ptr<CameraTexture> OpenTexture(const CameraDevice& device, int width, int height, int fps) {
    if (TestBackend() && TestBackend()->open) return TestBackend()->open(device, width, height, fps);
    return std::make_unique<CameraTexture>(device, width, height, fps);
}

std::unique_ptr<CameraControls> OpenControls(const CameraDevice& device) {
    if (TestBackend() && TestBackend()->openControls) return TestBackend()->openControls(device);
    // Null is a normal result here: the camera then runs without settings and nothing is locked.
    if (device.source.kind != CameraSourceKind::V4l2) return nullptr;
    std::string error;
    auto controls = OpenV4l2CameraControls(device.source.argument, error);
    if (!controls) Log::Warning("Camera settings unavailable: " + error);
    return controls;
}

std::string SizeText(const char* what, int width, int height) {
    return std::string(what) + " cam WxH: " + std::to_string(width) + " x " + std::to_string(height);
}

// Visits pixels 0, step, 2·step, ... (step = n / 100, at least 1) and
// divides the sums by 100 and by 256 whatever the number visited: the
// backdrop tint has always been measured this way.
template <class PixelAt>
Color AverageOf(int64_t count, PixelAt pixelAt) {
    if (count <= 0) return {0, 0, 0, 1};
    // 640 x 480 is 307200 pixels, so the step is 3072 and exactly 100 are visited; white then
    // gives 25500 / 100 / 256, about 0.996. A picture of 50 pixels has step 1 and only 50 visits,
    // so white reads about 0.498.
    const int64_t step = std::max<int64_t>(1, count / 100);
    int64_t r = 0, g = 0, b = 0;
    for (int64_t i = 0; i < count; i += step) {
        const Rgba32 p = pixelAt(i);
        r += p.r;
        g += p.g;
        b += p.b;
    }
    const auto channel = [](int64_t sum) { return static_cast<float>(sum) / 100.0f * 0.00390625f; };
    return {channel(r), channel(g), channel(b), 1};
}

// Alpha is ignored, and an R8 byte counts for all three channels. The width is widened to 64 bits
// before multiplying, so large pictures can't overflow the count.
Color AverageOfPixels(const PictureData& picture) {
    const uint8_t* px = picture.pixels();
    const int64_t count = static_cast<int64_t>(picture.width()) * picture.height();
    switch (picture.format()) {
        case PixelFormat::RGB24:
            return AverageOf(count, [px](int64_t i) { return Rgba32{px[i * 3], px[i * 3 + 1], px[i * 3 + 2], 255}; });
        case PixelFormat::RGBA32:
            return AverageOf(count, [px](int64_t i) { return Rgba32{px[i * 4], px[i * 4 + 1], px[i * 4 + 2], 255}; });
        case PixelFormat::R8:
            return AverageOf(count, [px](int64_t i) { return Rgba32{px[i], px[i], px[i], 255}; });
    }
    return WHITE;
}

}  // namespace

void DeviceCamera::SetBackendForTests(std::optional<Backend> backend) { TestBackend() = std::move(backend); }

void DeviceCamera::Awake() {
    // The preview writes textures and crop parameters into this material all the time, so it works
    // on a copy and leaves the shared template alone.
    m_previewMaterial = std::make_shared<Material>(_cameraTextureMaterial ? *_cameraTextureMaterial
                                                                          : CreateCameraPreviewMaterial());
    if (_output) _output->setMaterial(ToMaterialRef(m_previewMaterial));
}

void DeviceCamera::OnEnable() {
    Engine& engine = Engine::Instance();
    // A hook left from an earlier enable is dropped first, or the preview would be drawn twice per
    // frame.
    if (m_renderHook) engine.RemoveHook(m_renderHook);
    // The hook captures a bare `this`, so it must be removed before the component goes away;
    // OnDisable does that.
    m_renderHook = engine.AddHook(FrameStage::BeforeRender, [this] { OnPreRenderWithCamera(); });
}

void DeviceCamera::OnDisable() {
    if (m_renderHook) Engine::Instance().RemoveHook(m_renderHook);
    m_renderHook = 0;
    // Only drawing resources go here; the camera itself stays open until StopCamera or OnDestroy.
    // The next draw allocates them again.
    ReleaseMasks();
    ReleasePreview();
}

void DeviceCamera::OnDestroy() {
    StopCamera();
    ReleasePreview();
}

void DeviceCamera::Update() { CheckOrientation(); }

// --- Start and stop ---------------------------------------------------------

void DeviceCamera::StartCamera(Int2 desiredResolution) {
    // Kept in a field because the camera is opened later, once permission is there, and opened
    // again with the same size after a failed wait.
    _desiredResolution = desiredResolution;
    if (DebugSettings::instance().logCamResolutions)
        Log::Info(SizeText("Desired", desiredResolution.x, desiredResolution.y));
    // One permission wait at a time: a second start replaces the first.
    _permissionCR = StopRoutineSafely(*this, _permissionCR);
    _permissionCR = StartCoroutine(AskForPermissionAndStartCameraCR());
}

void DeviceCamera::StopCamera() {
    // A permission still awaited must not open the camera after it was stopped.
    _permissionCR = StopRoutineSafely(*this, _permissionCR);
    CloseCamera();
}

void DeviceCamera::CloseCamera() {
    // Settings are restored first, while the camera is still open.
    ReleaseControls();
    _camTexture.reset();  // stops it
    if (_output) _output->setTexture({});
    _configureWhenRunningCR = StopRoutineSafely(*this, _configureWhenRunningCR);
}

Routine DeviceCamera::AskForPermissionAndStartCameraCR() {
    // Asks once, then polls every quarter second without a time limit; StopCamera or another
    // StartCamera ends the wait.
    if (!Permissions::HasUserAuthorizedPermission(Permissions::CAMERA))
        Permissions::RequestUserPermission(Permissions::CAMERA);
    while (!Permissions::HasUserAuthorizedPermission(Permissions::CAMERA)) co_await RealSeconds(PERMISSION_POLL_SECONDS);
    StartCameraInternal();
    co_await NextFrame();
}

// Takes the first camera that isn't front facing, else the first of any kind, so a machine with
// only a front camera still works.
std::optional<CameraDevice> DeviceCamera::FindBackfacingCamera() const {
    const std::vector<CameraDevice> devices = ListDevices();
    for (const CameraDevice& d : devices)
        if (!d.isFrontFacing) return d;
    if (!devices.empty()) return devices.front();
    return std::nullopt;
}

void DeviceCamera::StartCameraInternal() {
    const std::optional<CameraDevice> device = FindBackfacingCamera();
    // Returns before CloseCamera, so an open camera is left as it is and no new wait is started.
    if (!device) {
        Log::Error("No camera found");
        return;
    }
    CloseCamera();
    m_device = device;
    // Opened with the camera so the settings window can show them before
    // the first photo; they are held only from that photo on.
    m_controls = OpenControls(*device);
    // The lock is built on *m_controls, so the controls must outlive it; ReleaseControls drops
    // them in that order.
    if (m_controls) m_controlLock = std::make_unique<CameraControlLock>(*m_controls);
    // A failure to open leaves _camTexture null and is only logged. The wait started below then
    // runs out and tries again.
    try {
        _camTexture = OpenTexture(*device, _desiredResolution.x, _desiredResolution.y, REQUESTED_FPS);
    } catch (const std::exception& e) {
        Log::Error(std::string("Can't play camera: ") + e.what());
    }
    // Started before playing, so a camera that fails to play is retried too.
    _configureWhenRunningCR = StartCoroutine(WaitForCameraToInitializeCR());
    if (!_camTexture) return;
    try {
        _camTexture->Play();
    } catch (const std::exception& e) {
        Log::Error(std::string("Can't play camera: ") + e.what());
    }
}

Routine DeviceCamera::WaitForCameraToInitializeCR() {
    // Gives StartCameraInternal time to call Play before the first check.
    co_await NextFrame();
    double elapsed = 0;
    for (;;) {
        const CameraTexture* camera = _camTexture.get();
        // Until the first real picture the texture reports a placeholder size.
        if (camera && camera->isPlaying() && camera->didUpdateThisFrame() && camera->width() > MIN_READY_WIDTH) break;
        // Counts from zero in each wait, so a camera that never delivers is reopened about every
        // five seconds.
        elapsed += static_cast<double>(Time::deltaTime());
        if (elapsed > REOPEN_AFTER_SECONDS) {
            Log::Error("Should try to init camera again!");
            StartCameraInternal();  // stops this routine and starts a fresh wait
            co_return;
        }
        co_await NextFrame();
    }
    // The loop is left by `break` only with a live texture, so it isn't tested again. DrawPreview
    // later compares the live size with the one stored here.
    _cameraResolution = {_camTexture->width(), _camTexture->height()};
    _outputResolutionBasedOnDesired = CameraCrop::OutputResolution(_cameraResolution, _desiredResolution.ratio());
    if (_aspectFitter) _aspectFitter->setAspectRatio(_outputResolutionBasedOnDesired.ratio());
    if (DebugSettings::instance().logCamResolutions) {
        Log::Info(SizeText("Real", _cameraResolution.x, _cameraResolution.y));
        Log::Info(SizeText("Cropped", _outputResolutionBasedOnDesired.x, _outputResolutionBasedOnDesired.y));
    }
    // Needs both sizes set above, since the stretch is worked out from them.
    UpdateRawImageRect();
    _isConfigured = true;
    // The state is complete and the handle dropped before the event, so a handler that stops or
    // restarts the camera finds no wait to end and sees a configured camera.
    _configureWhenRunningCR.reset();
    onCameraReady.Invoke(_outputResolutionBasedOnDesired);
}

// --- Preview ------------------------------------------------------------------

bool DeviceCamera::isRunning() const {
    // True only in frames that brought a new picture: a 30 fps camera under a 60 fps display gives
    // false about every other frame, though it is playing.
    return _camTexture && _camTexture->isPlaying() && _camTexture->didUpdateThisFrame();
}

bool DeviceCamera::NewPictureThisFrame() const { return _camTexture && _camTexture->didUpdateThisFrame(); }

Int2 DeviceCamera::cameraResolution() const {
    if (!_camTexture) return {0, 0};
    return {_camTexture->width(), _camTexture->height()};
}

int DeviceCamera::rotationAngle() const { return _camTexture ? _camTexture->videoRotationAngle() : 0; }

void DeviceCamera::UpdateRawImageRect() {
    // Remembered so that CheckOrientation, which runs every frame, sets the material up again only
    // after a change.
    _screenOrientation = Screen::orientation();
    const bool mirrored = _camTexture && _camTexture->videoVerticallyMirrored();
    Log::Info("Angle: " + std::to_string(rotationAngle()) + ", VertMirrored: " + (mirrored ? "True" : "False") +
              ", ScreenOr: " + ScreenOrientationName(_screenOrientation));
    FrameOperations::UpdateCompositionMaterialCameraTextureSetup(
        *m_previewMaterial, mirrored, static_cast<float>(rotationAngle()),
        FrameOperations::GetTextureStretchVectorForShader(_outputResolutionBasedOnDesired, _cameraResolution));
}

void DeviceCamera::CheckOrientation() {
    // Before the first set-up there are no sizes to compute a stretch from.
    if (_isConfigured && Screen::orientation() != _screenOrientation) UpdateRawImageRect();
}

void DeviceCamera::OnPreRenderWithCamera() {
    // Without a new picture the last preview stays on show and no work is done.
    if (!NewPictureThisFrame()) return;
    Material& material = *m_previewMaterial;
    // A background the cache has evicted reads as gone: the preview shows
    // the plain picture until the composer hands over another.
    if (!greenscreenEnabled || !background) {
        FrameOperations::UpdateCompositionMaterialTextures(material, {}, {}, 1);
    } else {
        // The mask is made over the whole camera picture in its own axes;
        // the material crops picture and mask alike.
        FrameOperations::DetectAlpha(Texture(*_camTexture), _alphaCache, AppData::instance().alphaDetectionSettings());
        // Zero means no usable shape: it stays so without an output or with a flat rectangle, and
        // the check below then takes the crop's ratio. A 1600 x 900 rectangle gives about 1.78.
        float outputAspect = 0;
        if (_output && _output->rectTransform()) {
            const Rect r = _output->rectTransform()->rect();
            if (r.height > 0) outputAspect = r.width / r.height;
        }
        // Before the first layout the rectangle has no size: the crop has its shape.
        if (!std::isfinite(outputAspect) || outputAspect <= 0) outputAspect = _outputResolutionBasedOnDesired.ratio();
        FrameOperations::UpdateCompositionMaterialTextures(material, _alphaCache, background, outputAspect);
    }
    DrawPreview();
}

void DeviceCamera::DrawPreview() {
    if (!_isConfigured || !_output) return;
    const Int2 crop = _outputResolutionBasedOnDesired;
    if (crop.x <= 0 || crop.y <= 0) return;
    // A camera reopened at another size is drawn once its own set-up is done.
    if (cameraResolution() != _cameraResolution) return;
    // Target and picture are replaced only when the crop size changes; otherwise the same two
    // serve every frame.
    if (!m_previewTarget || m_previewTarget->width() != crop.x || m_previewTarget->height() != crop.y) {
        TextureAllocator::Release(m_previewTarget);
        m_previewTarget =
            TextureAllocator::AllocateRenderTarget(crop.x, crop.y, RenderTextureFormat::ARGB32, FilterMode::Bilinear);
    }
    Graphics::Blit(Texture(*_camTexture), m_previewTarget, *m_previewMaterial);
    if (!m_previewPicture || m_previewPicture->width() != crop.x || m_previewPicture->height() != crop.y)
        m_previewPicture = CreatePicture(crop.x, crop.y, PixelFormat::RGBA32, false);
    // ReadPixels reads from the active render target, so the preview target is made active for the
    // copy and the previous one put back for whoever draws next.
    const RenderTexture previous = Graphics::activeRenderTarget();
    Graphics::SetActiveRenderTarget(m_previewTarget);
    Graphics::ReadPixels(*m_previewPicture, 0, 0, crop.x, crop.y, 0, 0);
    Graphics::SetActiveRenderTarget(previous);
    // Assigned only when it isn't there already, as after CloseCamera cleared the output or a new
    // size made a new picture.
    if (!(_output->texture() == m_previewPicture)) _output->setTexture(m_previewPicture);
}

void DeviceCamera::ReleaseMasks() {
    TextureAllocator::Release(_alphaCache);
    TextureAllocator::Release(_exportAlphaCache);
    // The fields are emptied so that no later use reaches a released texture.
    _alphaCache = {};
    _exportAlphaCache = {};
}

void DeviceCamera::ReleasePreview() {
    // Only the render target is released; m_previewPicture stays, since `_output` may still be
    // showing it.
    TextureAllocator::Release(m_previewTarget);
    m_previewTarget = {};
}

// --- Capture ------------------------------------------------------------------

CameraFrame DeviceCamera::ExportCurrentFrame(Int2 desiredAspectRatio,
                                             const std::optional<std::string>& greenscreenBackgroundId) {
    const CameraTexture* camera = _camTexture.get();
    if (!camera || camera->width() == 0 || camera->height() == 0) return CameraFrame::invalid();
    // The placeholder (and a camera never set up) would crop to an empty or
    // stale picture.
    if (!_isConfigured || camera->width() <= MIN_READY_WIDTH || !camera->picture()) return CameraFrame::invalid();
    // Worked out from the live size and the caller's ratio, not taken from the preview's crop, so
    // a capture can have another shape than the preview.
    const Int2 resolution = CameraCrop::OutputResolution({camera->width(), camera->height()}, desiredAspectRatio.ratio());
    if (resolution.x < MIN_CAPTURE_SIDE || resolution.y < MIN_CAPTURE_SIDE) return CameraFrame::invalid();

    // The automatic settings are held from here on, so the next photos match this one.
    struct LockAfterCapture {
        // The destructor runs on both returns below, after the frame is made, so locking can't
        // alter this picture. The invalid returns above come before it, so a refused capture locks
        // nothing.
        DeviceCamera& camera;
        ~LockAfterCapture() { camera.LockControlsOnce(); }
    } lockAfterCapture{*this};

    const bool greenscreen = greenscreenBackgroundId && !greenscreenBackgroundId->empty();
    // A mip chain only where the picture becomes the thumbnail's source.
    Picture color = FrameOperations::GenerateCompositeImage(Texture(*camera), {}, {}, resolution, {}, !greenscreen);
    // A plain capture carries no mask and no composite.
    if (!greenscreen) return {color, {}, {}};

    const AlphaDetectionSettings& settings = AppData::instance().alphaDetectionSettings();
    // The mask is made from the cropped, upright capture and not from the camera picture, so it
    // lines up with `color` pixel for pixel in the composite.
    FrameOperations::DetectAlpha(Texture(color), _exportAlphaCache, settings);
    const Picture backgroundPicture =
        GreenscreenBackgroundProvider::instance().GetOrLoadBackgroundTexture(greenscreenBackgroundId);
    // A missing background is reported but doesn't fail the capture: the composite is still made,
    // with an empty background.
    if (!backgroundPicture) MissingBackgroundReport::Report(*greenscreenBackgroundId);
    Picture composite =
        FrameOperations::GenerateCompositeImage(Texture(color), _exportAlphaCache, backgroundPicture, resolution, {}, true);
    // The mask is the shared _exportAlphaCache, which the next greenscreen capture writes again
    // and OnDisable releases, so a caller that needs it longer must use it before then.
    return {color, _exportAlphaCache, composite};
}

void DeviceCamera::LockControlsOnce() {
    if (m_controlsLocked || !m_controlLock) return;
    // Set before trying, so a setting that can't be held is reported once per opened camera and
    // not at each capture.
    m_controlsLocked = true;
    CameraChoicesFile choices(CameraChoicesFile::DefaultPath());
    choices.Load();
    // m_controls needs no test of its own: a lock exists only where controls were opened. The
    // remembered choices are read from the file here, so changes the settings window has saved are
    // included.
    if (!m_controlLock->Lock(choices.ChoicesFor(m_controls->identity())))
        for (const std::string& e : m_controlLock->errors()) Log::Warning("Camera setting not held: " + e);
}

void DeviceCamera::ReleaseControls() {
    // Restore needs the lock and its controls, so it comes before both are dropped.
    if (m_controlLock) m_controlLock->Restore();
    m_controlLock.reset();
    m_controls.reset();
    // The next camera to open is then locked at its own first capture.
    m_controlsLocked = false;
}

// --- Average colour -----------------------------------------------------------

Color DeviceCamera::SampleAverageColor(const Picture& picture) {
    if (!picture) return WHITE;
    return AverageOfPixels(*picture);
}

Color DeviceCamera::SampleAverageColorFromCamera() const {
    if (!_camTexture) return WHITE;
    // Only about 100 pixels count, so they are read where they lie instead
    // of copying the whole picture out first.
    if (const PictureData* picture = _camTexture->picture()) return AverageOfPixels(*picture);
    // The texture exists but has no picture yet, so the result is opaque black, unlike the white
    // given when there is no texture at all.
    return AverageOf(static_cast<int64_t>(CameraTexture::PLACEHOLDER_SIDE) * CameraTexture::PLACEHOLDER_SIDE,
                     [](int64_t) { return Rgba32{0, 0, 0, 255}; });  // the black placeholder
}

}  // namespace cvx
