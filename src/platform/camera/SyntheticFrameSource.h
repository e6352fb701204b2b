#pragma once
// The studio scene as a camera: pictures 0, 1, 2, ... at the requested size
// and rate.
#include "platform/camera/FrameSource.h"

namespace cvx {

class SyntheticFrameSource final : public FrameSource {
public:
    // Sizes are clamped to 16..4096; a rate of 0 or less counts as 30.
    SyntheticFrameSource(int width, int height, int fps);

    bool Open(std::string& error) override;
    Result Next(Picture& into, std::string& error) override;
    std::string description() const override;

private:
    int m_width;
    int m_height;
    int m_fps;
    int64_t m_next = 0;
    FramePacer m_pacer;
};

}  // namespace cvx
