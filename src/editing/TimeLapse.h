#pragma once
// Time-lapse shooting: a photo every N seconds (1 to 600) until stopped,
// each an ordinary capture made by whoever started it. Counted on real
// time, so a slowed game clock does not stretch the interval; stopped when
// the screen that runs it goes away.
#include <functional>

#include "platform/engine/Component.h"

namespace cvx {

class TimeLapse : public Component {
public:
    static constexpr int MIN_INTERVAL_SECONDS = 1;
    static constexpr int MAX_INTERVAL_SECONDS = 600;

    // Starts (or restarts) with `intervalSeconds`, clamped to 1..600; the
    // first photo is taken one interval from now.
    void Begin(int intervalSeconds, std::function<void()> takePhoto);
    void End();

    bool isRunning() const { return m_running; }
    int intervalSeconds() const { return m_interval; }
    // How far the wait for the next photo has come, 0..1: the ring on the
    // shutter button.
    float progress() const;
    double secondsToNextPhoto() const;
    int photosTaken() const { return m_taken; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool m_running = false;
    int m_interval = 5;
    double m_elapsed = 0;
    int m_taken = 0;
    std::function<void()> m_takePhoto;
};

}  // namespace cvx
