/*
 * Renders the studio scene at a steady pace, using one counter both as the frame number and as the
 * time slot, so picture n always shows frame n, however late it is delivered.
 */
#include "platform/camera/SyntheticFrameSource.h"

#include <algorithm>

#include "platform/camera/SyntheticStudio.h"

namespace cvx {

namespace {
int SideOrDefault(int side, int fallback) { return side > 0 ? std::clamp(side, 16, 4096) : fallback; }
}  // namespace

SyntheticFrameSource::SyntheticFrameSource(int width, int height, int fps)
    : m_width(SideOrDefault(width, 640)),
      m_height(SideOrDefault(height, 480)),
      m_fps(fps > 0 ? std::min(fps, 240) : 30),
      m_pacer(m_fps) {}

bool SyntheticFrameSource::Open(std::string&) { return true; }

FrameSource::Result SyntheticFrameSource::Next(Picture& into, std::string&) {
    if (!SleepUntil(m_pacer.DueAtIndex(m_next))) return Result::Stopped;
    // Rendering takes its size and format from the picture, so both must be set first.
    into->Reinitialize(m_width, m_height, PixelFormat::RGB24, false);
    SyntheticStudio::Render(m_next, *into);
    ++m_next;
    return Result::Delivered;
}

std::string SyntheticFrameSource::description() const {
    return "studio scene " + std::to_string(m_width) + "x" + std::to_string(m_height) + " at " +
           std::to_string(m_fps) + " fps";
}

}  // namespace cvx
