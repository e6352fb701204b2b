#pragma once
// Frame time, game time (scaled, clamped per frame), real time (unscaled)
// and the frame counter, fed once per frame by a clock: the real clock in
// the app, a manual clock that tests step.
#include <cstdint>
#include <functional>
#include <memory>

namespace cvx {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since some fixed start; never goes back.
    virtual double Now() const = 0;
};

class RealClock final : public FrameClock {
public:
    double Now() const override;
};

class ManualClock final : public FrameClock {
public:
    double Now() const override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }
    void Set(double seconds) { m_now = seconds; }

private:
    double m_now = 0;
};

class Time {
public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static double time() { return s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static double realtimeSinceStartup();
    static uint64_t frameCount() { return s.frameCount; }
    static float timeScale() { return s.timeScale; }
    static void setTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    // One frame's game time is clamped to this, so a stall does not jump animations.
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void setMaximumDeltaTime(float v) { s.maximumDeltaTime = v; }
    static int targetFrameRate() { return s.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s.targetFrameRate = fps; }

    // The engine: start a new frame at the clock's current time.
    static void BeginFrame();
    static void SetClock(std::shared_ptr<FrameClock> clock);
    static FrameClock& clock();
    // Back to the start state (tests).
    static void Reset(std::shared_ptr<FrameClock> clock);

private:
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0;
        uint64_t frameCount = 0;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        int targetFrameRate = 60;
        double startedAt = 0, lastFrameAt = 0;
        bool begun = false;
        std::shared_ptr<FrameClock> clock;
    };
    static State s;
};

}  // namespace cvx
