#pragma once
// Checking the motion before the next photo: the last frames before the
// insertion point played at the film's speed, then the live picture again.
// Also the flip: the last frame shown in place of the live picture while a
// key or button is held. What to show goes to `onShow` (none: live).
#include <functional>
#include <memory>
#include <vector>

#include "model/Frame.h"
#include "platform/engine/Component.h"

namespace cvx {

class LastFramesLoop : public Component {
public:
    static constexpr int LOOP_FRAMES = 6;

    std::function<void(const std::shared_ptr<Frame>&)> onShow;

    // Plays up to 6 frames before `insertIndex` of `strip` at `fps`
    // (clamped to 1..12), each for one frame's time, then shows live. A
    // second call restarts; nothing to play shows live at once.
    void Play(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int fps);
    // Shows the frame before `insertIndex` (the flip) until Live.
    void Flip(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex);
    // Back to the live picture at once.
    void Live();

    bool isShowingFrames() const { return m_showing; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Show(const std::shared_ptr<Frame>& frame);

    std::vector<std::shared_ptr<Frame>> m_loop;
    size_t m_next = 0;
    double m_period = 0;
    double m_untilNext = 0;
    bool m_showing = false;
};

}  // namespace cvx
