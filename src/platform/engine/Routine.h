#pragma once
// Routines: work that runs across frames, written as C++20 coroutines.
//
//     Routine FadeCR() {
//         co_await Seconds(0.25f);   // game time
//         co_await NextFrame();
//         co_await Until([&] { return ready; });
//         co_await OtherCR();        // waits until that routine has finished
//     }
//     RoutineHandle h = component->StartCoroutine(FadeCR());
//
// A started routine runs at once up to its first wait. It belongs to the
// component that started it and is stopped when that component is destroyed
// or its object becomes inactive. A routine may be stopped from inside
// itself or from a callback it is running: it is marked cancelled and freed
// once it has suspended or returned.
//
// A routine started on an owner that is inactive, destroyed or being
// destroyed never runs; nor does one awaited (`co_await child()`) by a
// cancelled routine or after the owner stopped: the awaiting parent then
// stops at that wait. A routine whose owner is no longer fit to run is
// stopped at its next resume, whatever path it took. A cancelled routine
// may still start routines on a live, active owner through
// StartCoroutine (a player restarting itself from its own completion).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/ObjectRegistry.h"

namespace cvx {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

    // `co_await OtherCR()` inside a routine: starts it under the same owner
    // and waits until it has finished.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Names a started routine; reads as finished once it has ended or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return !m_state.expired(); }
    void reset() { m_state.reset(); }
    std::shared_ptr<RoutineState> lock() const { return m_state.lock(); }

    struct Awaiter;
    // `co_await handle`: waits until that routine has finished.
    Awaiter operator co_await() const;

private:
    std::weak_ptr<RoutineState> m_state;
};

enum class RoutineWait : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, Routine };

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    ObjectHandle owner;
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    uint64_t notBeforeFrame = 0;  // a wait lasts at least until the next frame
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> awaited;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

// Awaitables.
struct WaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame, 0, {}}; }
inline WaitAwaiter Seconds(double gameSeconds) { return {RoutineWait::GameTime, gameSeconds, {}}; }
inline WaitAwaiter RealSeconds(double realSeconds) { return {RoutineWait::RealTime, realSeconds, {}}; }
// GCC 12 may destroy the temporaries of a co_await operand twice: give the
// condition captures that are trivially destructible (references, plain
// pointers), or build it as a named local first.
inline WaitAwaiter Until(std::function<bool()> condition) { return {RoutineWait::Until, 0, std::move(condition)}; }

struct Routine::Awaiter {
    Routine routine;
    std::weak_ptr<RoutineState> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
    std::weak_ptr<RoutineState> target;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// The engine's side: runs the routines of all components.
class RoutineScheduler {
public:
    static RoutineHandle Start(Routine routine, ObjectHandle owner);
    static void Stop(const RoutineHandle& handle);
    static void StopAllOf(ObjectHandle owner);
    // Frame step 4: resumes routines whose wait is over (not end-of-frame ones).
    static void ResumeDue();
    // Frame step 10.
    static void ResumeEndOfFrame();
    static size_t Count();
    // How many times routines have been resumed since the start (a
    // frame that resumed none moved nothing through them).
    static uint64_t ResumeCount();
    // Tests: drop every routine.
    static void Reset();
};

}  // namespace cvx
