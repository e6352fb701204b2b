/*
 * Runs each camera on a thread of its own and hands its pictures to the main thread through a
 * PictureExchange. CaptureLoop opens the source, fills the exchange's back picture and publishes
 * it; Update takes the newest one and copies the status shared under m_statusMutex into fields
 * kept for the main thread. Play makes a source from the factory before it starts the thread, and
 * Stop ends both. Every texture is entered in a static list while it lives, which UpdateAll walks.
 */
#include "platform/camera/CameraTexture.h"

#include <vector>

#include "platform/camera/FfmpegFrameSource.h"
#include "platform/camera/FolderFrameSource.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/os/Log.h"

namespace cvx {

const char* CameraStateName(CameraState state) {
    switch (state) {
        case CameraState::Stopped: return "stopped";
        case CameraState::Opening: return "opening";
        case CameraState::Delivering: return "delivering";
        case CameraState::Ended: return "ended";
        case CameraState::Failed: return "failed";
    }
    return "?";
}

std::unique_ptr<FrameSource> MakeFrameSource(const CameraSource& source, int width, int height, int fps) {
    switch (source.kind) {
        case CameraSourceKind::Synthetic: return std::make_unique<SyntheticFrameSource>(width, height, fps);
        case CameraSourceKind::Folder: return std::make_unique<FolderFrameSource>(source.argument, fps);
        case CameraSourceKind::V4l2: return std::make_unique<V4l2FrameSource>(source.argument, width, height, fps);
        case CameraSourceKind::Lavfi:
            return std::make_unique<FfmpegFrameSource>(FfmpegInput{"lavfi", source.argument, {}, true, false});
    }
    return std::make_unique<SyntheticFrameSource>(width, height, fps);
}

CameraTexture::CameraTexture(const CameraDevice& device, int requestedWidth, int requestedHeight, int requestedFPS)
    : CameraTexture(device.source, requestedWidth, requestedHeight, requestedFPS) {
    // The delegated constructor has named the texture after the source's text; the device's name
    // for people replaces it.
    m_deviceName = device.name;
}

namespace {
// The live camera textures, polled once a frame (main thread only).
std::vector<CameraTexture*>& LiveTextures() {
    static std::vector<CameraTexture*> live;
    return live;
}
}  // namespace

CameraTexture::CameraTexture(const CameraSource& source, int requestedWidth, int requestedHeight, int requestedFPS)
    : m_deviceName(source.settingText()),
      m_factory([source, requestedWidth, requestedHeight, requestedFPS] {
          return MakeFrameSource(source, requestedWidth, requestedHeight, requestedFPS);
      }),
      m_requestedWidth(requestedWidth),
      m_requestedHeight(requestedHeight),
      m_requestedFPS(requestedFPS) {
    LiveTextures().push_back(this);
}

CameraTexture::CameraTexture(std::string deviceName, SourceFactory factory)
    : m_deviceName(std::move(deviceName)), m_factory(std::move(factory)) {
    LiveTextures().push_back(this);
}

CameraTexture::~CameraTexture() {
    // The thread works on this object's members, so it must be joined before they go; destroying a
    // std::thread that is still joinable would end the program.
    Stop();
    std::erase(LiveTextures(), this);
}

void CameraTexture::UpdateAll() {
    // The loop holds iterators into the list, so no texture may be created or destroyed while it
    // runs.
    for (CameraTexture* t : LiveTextures()) t->Update();
}

void CameraTexture::Play() {
    if (m_playing) return;
    m_source = m_factory();
    {
        std::lock_guard lock(m_statusMutex);
        m_sharedState = CameraState::Opening;
        m_sharedError.clear();
        m_sharedDescription.clear();
        m_delivered = 0;
        m_dropped = 0;
        m_playTime = std::chrono::steady_clock::now();
    }
    m_taken = 0;
    m_playing = true;
    m_state = CameraState::Opening;
    m_error.clear();
    // The thread borrows the source by reference; m_source stays the owner for the whole run.
    FrameSource& source = *m_source;
    m_thread = std::thread([this, &source] { CaptureLoop(source); });
}

void CameraTexture::Stop() {
    if (!m_playing) return;
    // The order matters: the interrupt lets a waiting Open or Next return so that the join can
    // finish, and the source is freed only when the thread no longer uses it.
    m_source->Interrupt();
    m_thread.join();
    m_source.reset();
    // A picture published but not yet taken is discarded, so that the next run cannot hand it out
    // as its own. m_hasPicture stays set, which keeps the last picture taken readable.
    m_exchange.DropReady();
    m_playing = false;
    m_updatedThisFrame = false;
    // Set after the join, so a late status from the capture thread cannot overwrite it.
    SetStatus(CameraState::Stopped);
    m_state = CameraState::Stopped;
}

void CameraTexture::SetStatus(CameraState state, const std::string& error) {
    std::lock_guard lock(m_statusMutex);
    m_sharedState = state;
    m_sharedError = error;
}

void CameraTexture::CaptureLoop(FrameSource& source) {
    std::string error;
    if (!source.Open(error)) {
        // An Open cut short by Stop is no camera failure; Stop sets the final state itself.
        if (!source.stopRequested()) SetStatus(CameraState::Failed, error);
        return;
    }
    {
        std::lock_guard lock(m_statusMutex);
        m_sharedDescription = source.description();
    }
    // The number rises by one per delivered picture, since every other result leaves the loop.
    for (int64_t sequence = 0;; ++sequence) {
        switch (source.Next(m_exchange.back(), error)) {
            case FrameSource::Result::Delivered: {
                // Read before the lock is taken, so that waiting for the mutex does not distort
                // the timing figures.
                const auto now = std::chrono::steady_clock::now();
                const bool replaced = m_exchange.Publish(sequence);
                std::lock_guard lock(m_statusMutex);
                if (m_delivered == 0) m_firstPicture = now;
                m_lastPicture = now;
                ++m_delivered;
                if (replaced) ++m_dropped;
                m_sharedState = CameraState::Delivering;
                break;
            }
            case FrameSource::Result::End: SetStatus(CameraState::Ended); return;
            case FrameSource::Result::Stopped: return;
            case FrameSource::Result::Failed: SetStatus(CameraState::Failed, error); return;
        }
    }
}

void CameraTexture::Update() {
    // While stopped, the flag becomes false and the exchange is not touched.
    m_updatedThisFrame = m_playing && m_exchange.Take();
    if (m_updatedThisFrame) {
        m_hasPicture = true;
        ++m_taken;
    }
    if (!m_playing) return;
    CameraState state;
    {
        std::lock_guard lock(m_statusMutex);
        state = m_sharedState;
        m_error = m_sharedError;
        m_description = m_sharedDescription;
    }
    // A state is logged once, however many frames it lasts. Only the state at the time of the call
    // counts: a source that delivers and ends between two Updates goes from Opening straight to
    // Ended.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
        case CameraState::Delivering: Log::Info("Camera " + m_deviceName + ": " + m_description); break;
        case CameraState::Ended: Log::Warning("Camera " + m_deviceName + ": the source has no more pictures"); break;
        case CameraState::Failed: Log::Warning("Camera " + m_deviceName + ": " + m_error); break;
        case CameraState::Stopped:
        case CameraState::Opening: break;
    }
}

int CameraTexture::width() const { return m_hasPicture ? m_exchange.front().width() : PLACEHOLDER_SIDE; }
int CameraTexture::height() const { return m_hasPicture ? m_exchange.front().height() : PLACEHOLDER_SIDE; }

void CameraTexture::GetPixels(std::vector<Rgba32>& into) const {
    const size_t count = static_cast<size_t>(width()) * static_cast<size_t>(height());
    if (into.size() != count) into.resize(count);
    if (!m_hasPicture) {
        std::fill(into.begin(), into.end(), Rgba32{0, 0, 0, 255});
        return;
    }
    // The pixels are read as one unbroken run of 3 bytes each, so pixel 2 starts at byte 6.
    const uint8_t* px = m_exchange.front().pixels();
    for (size_t i = 0; i < count; ++i, px += 3) into[i] = {px[0], px[1], px[2], 255};
}

CameraStats CameraTexture::stats() const {
    std::lock_guard lock(m_statusMutex);
    CameraStats s;
    s.picturesDelivered = m_delivered;
    s.picturesTaken = m_taken;
    s.picturesDropped = m_dropped;
    if (m_delivered > 0) {
        s.secondsToFirstPicture = std::chrono::duration<double>(m_firstPicture - m_playTime).count();
        const double span = std::chrono::duration<double>(m_lastPicture - m_firstPicture).count();
        // The rate counts the gaps between pictures: 31 pictures with 1 second from first to last
        // give 30 per second. A single picture, or a span of 0, leaves the rate at 0.
        if (m_delivered > 1 && span > 0) s.deliveredRate = static_cast<double>(m_delivered - 1) / span;
    }
    return s;
}

}  // namespace cvx
