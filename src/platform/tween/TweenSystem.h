#pragma once
// Tweens: values that move from where they are to a target over a duration,
// or punch out and spring back, advanced once per frame by the frame loop.
//
// How a tween runs:
// - It reads its start value when it begins to move (after its delay), not
//   when it is started, and writes through its setter once per frame.
// - A tween started before a frame's `Update` moves by that frame's time in
//   it; one started during `Update` (from a completion callback, a setter)
//   waits for the next frame. A zero duration lands on the end value at the
//   next `Update`.
// - On the frame its time is up it writes the exact end value (a punch: its
//   start value), then calls its completion callback once.
// - Tweens advance in the order they were started, so when two tweens
//   drive one value the later one has the last word (and, on its first
//   frame, begins from what the earlier one has just written).
// - Each tween runs on game time (scaled) or real time (unscaled).
//
// Stopping: `Kill(handle, false)` leaves the value where it is and calls
// nothing; `Kill(handle, true)` writes the end value and calls the
// completion callback before it returns. A tween whose target died stops
// silently either way.
//
// Re-entrancy: callbacks, getters, setters and liveness checks may start
// and kill any tween, their own included; a killed tween's functions are
// destroyed only once no call of this system is running any more.
//
// Budgets: an idle frame allocates nothing; a running tween allocates
// nothing per frame. Slots are reused; storage grows only when more tweens
// run at once than ever before. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/tween/TweenBinding.h"
#include "platform/tween/TweenCurves.h"

namespace cvx {

enum class TweenClock : std::int32_t {
    Game = 0,  // the scaled frame time
    Real = 1,  // unscaled: keeps its pace when the game slows or pauses
};

// One component of a 2-vector.
enum class VecAxis : std::int32_t { X = 0, Y = 1 };

struct TweenOptions {
    Ease ease = Ease::OutQuad;  // a punch has its own shape and ignores it
    float delay = 0.0f;         // seconds on the tween's clock
    TweenClock clock = TweenClock::Game;
    std::function<void()> onComplete{};  // may be empty
};

// Names one started tween. Stale once the tween has ended; then every call
// with it does nothing. A default handle names no tween.
class TweenHandle {
public:
    TweenHandle() = default;
    friend bool operator==(TweenHandle, TweenHandle) = default;

private:
    friend class TweenSystem;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Moves a value to `to` over `duration` seconds. A property without a
    // getter or setter starts nothing and gives a default handle.
    TweenHandle To(TweenTarget target, FloatProperty property, float to, float duration, TweenOptions options = {});
    TweenHandle To(TweenTarget target, Vec2Property property, Vec2 to, float duration, TweenOptions options = {});
    // Moves one component of a vector; the other is read fresh every frame
    // and written back unchanged, so something else may drive it meanwhile.
    TweenHandle AxisTo(TweenTarget target, Vec2Property property, VecAxis axis, float to, float duration,
                       TweenOptions options = {});
    // Pushes the value by `strength` and lets it spring back to where it
    // started (see PunchOffset). On completion it is exactly the start value.
    TweenHandle Punch(TweenTarget target, Vec2Property property, Vec2 strength, float duration, int vibrato,
                      float elasticity, TweenOptions options = {});

    // Advances every tween by its clock's time. Negative or NaN times count
    // as 0. The engine calls it once per frame; a call from inside a tween's
    // own callback does nothing.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Stops one tween; false when the handle names no running tween.
    bool Kill(TweenHandle handle, bool complete = false);
    // Stops every tween running for `key` when the call is made; returns
    // how many. Tweens that their completions start survive.
    int KillAll(TweenKey key, bool complete = false);

    bool IsActive(TweenHandle handle) const;
    bool IsTweening(TweenKey key) const;
    size_t activeCount() const { return m_activeCount; }

private:
    enum class Kind : std::uint8_t;
    enum class State : std::uint8_t;
    struct Slot;
    class Scope;

    std::uint32_t Acquire(Kind kind, TweenTarget& target, float duration, TweenOptions& options);
    Slot& At(std::uint32_t index) const;
    void Step(std::uint32_t index, float deltaTime, float unscaledDeltaTime);
    void Stop(Slot& slot, bool complete);
    void Finish(Slot& slot);
    bool Alive(Slot& slot);
    void MarkDead(Slot& slot);
    Vec2 Read(Slot& slot);
    void Write(Slot& slot, Vec2 value);
    void Leave();
    void Release();
    void Grow();

    std::vector<std::unique_ptr<Slot[]>> m_chunks;  // slots never move
    std::vector<std::uint32_t> m_order;    // running and dead slots, by start
    std::vector<std::uint32_t> m_free;     // reusable slots
    std::vector<std::uint32_t> m_release;  // dead slots being released
    size_t m_slotCount = 0;
    size_t m_activeCount = 0;
    size_t m_deadCount = 0;
    int m_depth = 0;  // calls of this system in progress
    bool m_updating = false;
    bool m_closing = false;  // being destroyed: starts nothing
};

}  // namespace cvx
