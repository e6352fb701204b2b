/*
 * A bounded producer and consumer queue. Workers claim picture indices in order, decode without
 * the lock and store each result in the slot of its index, so frames may finish out of order while
 * Next still hands them out in order. One mutex guards slots and counters, and one condition
 * variable serves both sides.
 */
#include "platform/video/DecodeAheadQueue.h"

#include <algorithm>

#include "platform/video/JpegFrameDecoder.h"

namespace cvx {

DecodeAheadQueue::DecodeAheadQueue(std::vector<std::filesystem::path> paths, int movieWidth,
                                   int movieHeight, int workers, int window)
    : m_paths(std::move(paths)), m_window(static_cast<size_t>(std::max(1, window))),
      m_slots(m_paths.size()) {
    // Eight workers for three pictures become three; an empty list still gets one, which returns
    // at once.
    const int count = std::clamp(workers, 1, static_cast<int>(std::max<size_t>(1, m_paths.size())));
    m_workers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this, movieWidth, movieHeight] { Work(movieWidth, movieHeight); });
}

DecodeAheadQueue::~DecodeAheadQueue() {
    {
        // Set under the mutex so that a worker between its test and its sleep cannot miss the
        // wake-up.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (auto& t : m_workers) t.join();
}

void DecodeAheadQueue::Work(int movieWidth, int movieHeight) {
    // One decoder per worker, since its buffers are used outside the lock.
    JpegFrameDecoder decoder(movieWidth, movieHeight);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            // With window 3 and picture 5 next to hand out, pictures 5, 6 and 7 may be decoded and
            // 8 waits.
            return m_stopping || m_nextToDecode >= m_paths.size() ||
                   m_nextToDecode < m_nextToHand + m_window;
        });
        if (m_stopping || m_nextToDecode >= m_paths.size()) return;
        // Claimed under the lock, so no two workers decode the same picture.
        const size_t index = m_nextToDecode++;
        lock.unlock();
        Slot result;
        result.frame = decoder.Decode(m_paths[index], &result.error);
        result.ready = true;
        lock.lock();
        m_slots[index] = std::move(result);
        m_changed.notify_all();
    }
}

ff::FramePtr DecodeAheadQueue::Next(std::string* error) {
    std::unique_lock lock(m_mutex);
    if (m_nextToHand >= m_paths.size()) {
        *error = "no more pictures";
        return nullptr;
    }
    // Expects one caller at a time: the index is read before the wait and advanced after it.
    const size_t index = m_nextToHand;
    m_changed.wait(lock, [&] { return m_slots[index].ready; });
    Slot slot = std::move(m_slots[index]);
    ++m_nextToHand;
    lock.unlock();
    m_changed.notify_all();
    if (!slot.frame) *error = slot.error;
    return std::move(slot.frame);
}

}  // namespace cvx
