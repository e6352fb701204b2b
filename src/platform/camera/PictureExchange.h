#pragma once
// Hands the newest picture from a capture thread to the main thread without
// copying or allocating: three pictures, one being written, one ready and
// one being read, whose roles are swapped under a short lock. A picture the
// main thread has not taken before the next one is ready is overwritten, so
// the main thread always gets the newest and the capture never waits.
#include <cstdint>
#include <mutex>

#include "platform/image/Picture.h"

namespace cvx {

class PictureExchange {
public:
    PictureExchange();

    // Capture thread: the picture to write next.
    Picture& back() { return m_back; }
    // Capture thread: the written picture becomes the ready one, numbered
    // `sequence`; returns true when it replaced one nobody took.
    bool Publish(int64_t sequence);

    // Main thread: makes the ready picture the front one; false when none
    // is ready since the last call.
    bool Take();
    // Main thread: the picture taken last and its number (-1 before one).
    PictureData& front() { return *m_front; }
    const PictureData& front() const { return *m_front; }
    int64_t frontSequence() const { return m_frontSequence; }

    // Forgets a ready picture (either thread, with no capture running).
    void DropReady();

private:
    std::mutex m_mutex;
    Picture m_back, m_ready, m_front;
    bool m_fresh = false;          // m_ready holds a picture not yet taken
    int64_t m_readySequence = -1;  // guarded by m_mutex, with m_ready and m_fresh
    int64_t m_frontSequence = -1;
};

}  // namespace cvx
