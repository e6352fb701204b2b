/*
 * Reads the clock once per BeginFrame and derives the frame's real and game times from it, so
 * these stay fixed until the next frame; realtimeSinceStartup reads the clock afresh.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>

namespace cvx {

Time::State Time::s;

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

FrameClock& Time::clock() {
    if (!s.clock) s.clock = std::make_shared<RealClock>();
    return *s.clock;
}

void Time::SetClock(std::shared_ptr<FrameClock> clock) {
    s.clock = std::move(clock);
    // Another clock may count from another start, so the next BeginFrame takes a new base and
    // yields a zero delta.
    s.begun = false;
}

void Time::Reset(std::shared_ptr<FrameClock> clock) {
    s = State{};
    s.clock = std::move(clock);
}

double Time::realtimeSinceStartup() {
    if (!s.begun) return 0;
    return clock().Now() - s.startedAt;
}

void Time::BeginFrame() {
    const double now = clock().Now();
    if (!s.begun) {
        s.begun = true;
        s.startedAt = now;
        s.lastFrameAt = now;
    }
    const double real = std::max(0.0, now - s.lastFrameAt);
    s.lastFrameAt = now;
    ++s.frameCount;
    s.unscaledDeltaTime = static_cast<float>(real);
    s.unscaledTime += real;
    // A 2 s stall at scale 0.5 adds 2 s unscaled but, with the default maximum, only 1/6 s of game
    // time.
    const float clamped = std::min(s.unscaledDeltaTime, s.maximumDeltaTime);
    s.deltaTime = clamped * s.timeScale;
    s.time += static_cast<double>(s.deltaTime);
}

}  // namespace cvx
