#pragma once
// One backend of a camera texture, driven by its capture thread: Open once,
// then Next for every picture. Both may block (a device that waits for
// light, a paced test source); Interrupt, from any thread, makes them
// return soon with Stopped. A source is made for one run and not reused.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/image/Picture.h"

namespace cvx {

class FrameSource {
public:
    enum class Result {
        Delivered,  // `into` holds the next picture, RGB24 without mip chain
        End,      // the source has no more pictures (a test graph with a duration)
        Stopped,  // interrupted
        Failed,   // `error` says why (an unplugged camera, unreadable files)
    };
    using Deadline = std::chrono::steady_clock::time_point;

    virtual ~FrameSource() = default;

    // Opens the device or files. False with the reason in `error`; Stopped
    // counts as a failure too.
    virtual bool Open(std::string& error) = 0;
    // Waits until the next picture is due, writes it into `into` (a live
    // picture the source reinitialises to its size, so that its allocation
    // is reused) and returns Delivered.
    virtual Result Next(Picture& into, std::string& error) = 0;

    // "MJPG 1280x720 at 30 fps" once open: what was negotiated.
    virtual std::string description() const { return {}; }

    // Any thread.
    void Interrupt() {
        {
            std::lock_guard lock(m_wakeMutex);
            m_stop.store(true);
        }
        m_wake.notify_all();
    }
    bool stopRequested() const { return m_stop.load(); }

protected:
    // Sleeps until `deadline` or an interrupt; false when interrupted.
    bool SleepUntil(Deadline deadline) {
        std::unique_lock lock(m_wakeMutex);
        return !m_wake.wait_until(lock, deadline, [this] { return m_stop.load(); });
    }

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

// Paces a source that could run faster than real time: picture i is due at
// the first picture's time + i / rate. A source that falls more than a
// second behind starts counting afresh instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(double rate) : m_period(1.0 / (rate > 0 ? rate : 30.0)) {}

    // When the picture at `seconds` on the source's own clock is due.
    FrameSource::Deadline DueAt(double seconds) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_started) {
            m_started = true;
            m_origin = now;
            m_originSeconds = seconds;
        }
        auto due = m_origin + ToDuration(seconds - m_originSeconds);
        if (now - due > std::chrono::seconds(1)) {
            m_origin = now;
            m_originSeconds = seconds;
            due = now;
        }
        return due;
    }
    // Picture `index` at the fixed rate.
    FrameSource::Deadline DueAtIndex(int64_t index) { return DueAt(static_cast<double>(index) * m_period); }

private:
    static std::chrono::steady_clock::duration ToDuration(double seconds) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
    double m_period;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_origin;
    double m_originSeconds = 0;
};

}  // namespace cvx
