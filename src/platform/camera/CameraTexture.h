#pragma once
// A live camera picture. The capture runs on a thread of its own; the main
// thread sees a picture that changes only when it calls Update.
//
//   CameraTexture camera(CameraDevices::List().front(), 1280, 720, 30);
//   camera.Play();
//   each frame:  camera.Update();      // the engine's frame loop calls this,
//                                      // once per frame, before any user of
//                                      // the picture runs
//                if (camera.didUpdateThisFrame()) use(*camera.picture());
//   camera.Stop();                     // returns within milliseconds, always
//
// Until the first picture arrives the texture reports a 16×16 placeholder
// size, as phone cameras do, so "wider than 100 pixels" tells a running
// camera. A camera that fails, is unplugged or stops delivering only stops
// updating: nothing blocks and nothing is thrown; its state and error say
// why. Reopening is the caller's business (a new texture, or Stop and Play).
// In steady state neither thread allocates a picture: three are reused.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/CameraDevices.h"
#include "platform/camera/FrameSource.h"
#include "platform/camera/PictureExchange.h"
#include "platform/image/Picture.h"

namespace cvx {

struct Rgba32 {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba32&, const Rgba32&) = default;
};

enum class CameraState : int32_t {
    Stopped = 0,     // not playing
    Opening = 1,     // playing, no picture yet
    Delivering = 2,  // pictures arrive
    Ended = 3,       // the source has no more pictures (a test graph with a duration)
    Failed = 4,      // could not open, or lost: see lastError
};
const char* CameraStateName(CameraState state);

struct CameraStats {
    int64_t picturesDelivered = 0;      // by the source since Play
    int64_t picturesTaken = 0;          // taken over by Update since Play
    int64_t picturesDropped = 0;        // replaced by a newer one before Update took them
    double secondsToFirstPicture = -1;  // from Play; -1 before the first
    double deliveredRate = 0;           // pictures per second from the first to the newest
};

class CameraTexture {
public:
    static constexpr int PLACEHOLDER_SIDE = 16;
    using SourceFactory = std::function<std::unique_ptr<FrameSource>()>;

    // Requested sizes and rate are wishes: webcams give the nearest they
    // offer, test graphs and folders give their own.
    CameraTexture(const CameraDevice& device, int requestedWidth, int requestedHeight, int requestedFPS);
    CameraTexture(const CameraSource& source, int requestedWidth, int requestedHeight, int requestedFPS);
    // Tests: any backend, made afresh on every Play.
    CameraTexture(std::string deviceName, SourceFactory factory);
    ~CameraTexture();  // stops
    CameraTexture(const CameraTexture&) = delete;
    CameraTexture& operator=(const CameraTexture&) = delete;

    // Starts the capture thread, which opens the source; returns at once.
    // Does nothing while playing.
    void Play();
    // Interrupts the source and joins the thread, however the source is
    // stuck. The last picture stays readable.
    void Stop();
    // Once per frame on the main thread: takes over the newest picture, if
    // one arrived since the last call, and sets didUpdateThisFrame.
    void Update();
    // Update on every live camera texture; the frame loop calls it once per
    // frame before the components' Update.
    static void UpdateAll();

    bool isPlaying() const { return m_playing; }
    // A new picture was taken over by this frame's Update.
    bool didUpdateThisFrame() const { return m_updatedThisFrame; }
    int width() const;
    int height() const;
    // Webcams on the desktop are neither turned nor mirrored.
    int videoRotationAngle() const { return 0; }
    bool videoVerticallyMirrored() const { return false; }

    const std::string& deviceName() const { return m_deviceName; }
    int requestedWidth() const { return m_requestedWidth; }
    int requestedHeight() const { return m_requestedHeight; }
    int requestedFPS() const { return m_requestedFPS; }

    // The picture taken over by the latest Update that got one: RGB24, no
    // mip chain, top row first. Null before the first. It belongs to the
    // texture and stays unchanged until the next Update (or destruction);
    // whoever needs it longer copies it.
    const PictureData* picture() const { return m_hasPicture ? &m_exchange.front() : nullptr; }
    PictureData* picture() { return m_hasPicture ? &m_exchange.front() : nullptr; }
    // Its number in this run of the source, from 0; -1 before the first.
    // For the synthetic scene this is the frame number it was drawn from.
    int64_t pictureNumber() const { return m_hasPicture ? m_exchange.frontSequence() : -1; }

    // The picture as RGBA pixels (alpha 255), top row first, width × height
    // of them; the placeholder is black. `into` is resized only when its
    // length differs, so a buffer kept by the caller is reused.
    void GetPixels(std::vector<Rgba32>& into) const;

    // Expires when this texture is destroyed: holders of a plain pointer to
    // it (a material parameter) check it before every use.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // As of the latest Update.
    CameraState state() const { return m_state; }
    const std::string& lastError() const { return m_error; }
    // What the source negotiated ("HD Webcam MJPG 1280x720 at 30 fps"), once open.
    const std::string& description() const { return m_description; }
    CameraStats stats() const;

private:
    void CaptureLoop(FrameSource& source);
    void SetStatus(CameraState state, const std::string& error = {});

    std::string m_deviceName;
    SourceFactory m_factory;
    int m_requestedWidth = 0, m_requestedHeight = 0, m_requestedFPS = 0;

    PictureExchange m_exchange;
    std::unique_ptr<FrameSource> m_source;
    std::thread m_thread;

    // Written by the capture thread, read by Update and stats.
    mutable std::mutex m_statusMutex;
    CameraState m_sharedState = CameraState::Stopped;
    std::string m_sharedError;
    std::string m_sharedDescription;
    int64_t m_delivered = 0;
    int64_t m_dropped = 0;
    std::chrono::steady_clock::time_point m_playTime, m_firstPicture, m_lastPicture;

    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);

    // Main thread only.
    bool m_playing = false;
    bool m_updatedThisFrame = false;
    bool m_hasPicture = false;
    int64_t m_taken = 0;
    CameraState m_state = CameraState::Stopped;
    std::string m_error;
    std::string m_description;
};

// The backend for a source (used by the texture; tests open them directly).
std::unique_ptr<FrameSource> MakeFrameSource(const CameraSource& source, int width, int height, int fps);

}  // namespace cvx
