/*
 * Passes pictures between two threads by swapping three preallocated buffers under one mutex, with
 * a flag telling whether the ready one is new.
 */
#include "platform/camera/PictureExchange.h"

#include <utility>

namespace cvx {

PictureExchange::PictureExchange()
    : m_back(CreatePicture(16, 16, PixelFormat::RGB24, false)),
      m_ready(CreatePicture(16, 16, PixelFormat::RGB24, false)),
      m_front(CreatePicture(16, 16, PixelFormat::RGB24, false)) {}

bool PictureExchange::Publish(int64_t sequence) {
    std::lock_guard lock(m_mutex);
    const bool replaced = m_fresh;
    // The back buffer now holds an older picture, so the writer must fill it completely before
    // publishing again.
    std::swap(m_back, m_ready);
    m_readySequence = sequence;
    m_fresh = true;
    return replaced;
}

bool PictureExchange::Take() {
    std::lock_guard lock(m_mutex);
    if (!m_fresh) return false;
    std::swap(m_ready, m_front);
    m_frontSequence = m_readySequence;
    m_fresh = false;
    return true;
}

void PictureExchange::DropReady() {
    std::lock_guard lock(m_mutex);
    m_fresh = false;
}

}  // namespace cvx
