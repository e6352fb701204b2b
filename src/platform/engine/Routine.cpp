/*
 * Keeps started coroutines in one shared list and resumes them when their waits are over. Start
 * takes the frame out of the Routine, links a RoutineState to its promise and runs the body to its
 * first co_await. The awaiters, called as the body suspends, write into that state what it waits
 * for. ResumeDue and ResumeEndOfFrame walk the list, resume the entries that qualify and then
 * erase the finished ones. The list has no lock, so calls must come from one thread.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {

uint64_t g_resumes = 0;

std::vector<std::shared_ptr<RoutineState>>& All() {
    static std::vector<std::shared_ptr<RoutineState>> all;
    return all;
}

// A routine runs only for an owner that is alive, not being destroyed and
// on an active object; an ownerless one always may.
bool OwnerMayRun(ObjectHandle owner) {
    if (owner.generation == 0) return true;
    // The cast gives null both for a target that is gone and for an object that is not a
    // Component, so either one refuses the run.
    auto* c = dynamic_cast<Component*>(ObjectRegistry::Resolve(owner));
    return c && !c->isDestroyRequested() && !c->isBeingDestroyed() && !c->gameObject().isBeingDestroyed() &&
           c->gameObject().activeInHierarchy();
}

// Frees a finished or cancelled routine's frame unless it is running; a
// running one is freed by Resume once it has suspended or returned.
void FreeIfIdle(RoutineState& s) {
    if (s.running || !s.handle) return;
    s.handle.destroy();
    s.handle = {};
    s.finished = true;
}

void Resume(const std::shared_ptr<RoutineState>& keep) {
    RoutineState& s = *keep;
    if (!s.handle || s.cancelled || s.finished) return;
    if (!OwnerMayRun(s.owner)) {
        s.cancelled = true;
        FreeIfIdle(s);
        return;
    }
    s.wait = RoutineWait::None;
    s.predicate = nullptr;
    s.running = true;
    ++g_resumes;
    s.handle.resume();
    s.running = false;
    // A body that returned or threw is parked at its final suspend point, so its frame stays
    // allocated until destroyed here.
    if (s.handle.done() || s.cancelled) {
        s.handle.destroy();
        s.handle = {};
        s.finished = true;
    }
}

bool Due(const RoutineState& s) {
    if (Time::frameCount() < s.notBeforeFrame) return false;
    switch (s.wait) {
        case RoutineWait::NextFrame: return true;
        case RoutineWait::GameTime: return Time::time() >= s.until;
        case RoutineWait::RealTime: return Time::realtimeSinceStartup() >= s.until;
        case RoutineWait::Until: return !s.predicate || s.predicate();
        case RoutineWait::Routine: {
            // An expired state was finished and erased from the list, so it counts as done.
            auto child = s.awaited.lock();
            return !child || child->finished;
        }
        case RoutineWait::None:
        case RoutineWait::EndOfFrame: return false;
    }
    return false;
}

// Runs after the passes' loops, since erasing inside them would shift the indices. Handles to the
// erased routines then expire.
void Compact() {
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& s) { return s->finished; }), all.end());
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrowing inside the handler recovers the exception's type for the log. The routine then
    // ends as if it had returned, so a parent awaiting it carries on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // Start empties the handle through Release, so a started routine's frame is not destroyed
    // here.
    if (m_handle) m_handle.destroy();
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

bool Routine::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* self = h.promise().state;
    if (self && (self->cancelled || !OwnerMayRun(self->owner))) {
        // A stopped parent, or an owner gone inactive or destroyed under it:
        // the child never starts, and the parent stops at this wait (Resume
        // frees it once suspended).
        self->cancelled = true;
        return true;
    }
    // The child shares the parent's owner, so StopAllOf reaches both. It runs to its first wait
    // inside this call.
    RoutineHandle started = RoutineScheduler::Start(std::move(routine), self ? self->owner : ObjectHandle{});
    auto started_ = started.lock();
    if (!started_ || started_->finished) return false;  // done at once: go on
    child = started_;
    self->wait = RoutineWait::Routine;
    self->awaited = started_;
    self->notBeforeFrame = 0;
    return true;
}

bool RoutineHandle::running() const {
    auto s = m_state.lock();
    return s && !s->finished && !s->cancelled;
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{m_state}; }

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    // Tests finished, not running(): a target cancelled while executing still holds up the waiter
    // until its frame is freed.
    return !s || s->finished;
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* self = h.promise().state;
    self->wait = RoutineWait::Routine;
    self->awaited = target;
    // No frame delay: with the target at index 2 and the waiter at 5, the waiter resumes in the
    // pass that finishes the target; the other way round, in the next pass.
    self->notBeforeFrame = 0;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    // Seconds(0) awaited in frame 10 is over by time at once, but resumes in frame 11 at the
    // earliest.
    s->notBeforeFrame = Time::frameCount() + 1;
    switch (kind) {
        case RoutineWait::GameTime: s->until = Time::time() + seconds; break;
        case RoutineWait::RealTime: s->until = Time::realtimeSinceStartup() + seconds; break;
        case RoutineWait::Until: s->predicate = std::move(predicate); break;
        case RoutineWait::EndOfFrame: s->notBeforeFrame = 0; break;
        default: break;
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectHandle owner) {
    if (!routine.valid() || !OwnerMayRun(owner)) return {};  // the routine's frame goes with it
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    // Must be set before Resume, because the awaiters reach the state through the promise.
    state->handle.promise().state = state.get();
    state->owner = owner;
    All().push_back(state);
    Resume(state);  // runs at once up to its first wait
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s || s->finished) return;
    s->cancelled = true;
    FreeIfIdle(*s);
}

void RoutineScheduler::StopAllOf(ObjectHandle owner) {
    // Indexing: stopping may run nothing, but a routine's locals are freed
    // here, and their destructors must not find the list mid-change.
    auto& all = All();
    for (size_t i = 0; i < all.size(); ++i) {
        auto s = all[i];
        if (s->owner == owner && !s->finished) {
            s->cancelled = true;
            FreeIfIdle(*s);
        }
    }
}

void RoutineScheduler::ResumeDue() {
    auto& all = All();
    const size_t count = all.size();  // routines started meanwhile already ran
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        // A copy, not a reference: the resumed routine may start others, and push_back can
        // reallocate the list.
        auto s = all[i];
        if (!s->finished && !s->cancelled && Due(*s)) Resume(s);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto& all = All();
    const size_t count = all.size();
    for (size_t i = 0; i < count && i < all.size(); ++i) {
        auto s = all[i];
        // A routine that awaits EndOfFrame again when resumed here waits for the next pass, as its
        // index is already behind.
        if (!s->finished && !s->cancelled && s->wait == RoutineWait::EndOfFrame) Resume(s);
    }
    Compact();
}

uint64_t RoutineScheduler::ResumeCount() { return g_resumes; }

size_t RoutineScheduler::Count() {
    // Finished entries can stay in the list until the next Compact, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(All().begin(), All().end(), [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Reset() {
    // Emptied first, so destructors of routine locals that reach the scheduler do not change the
    // list being walked.
    auto all = std::move(All());
    All().clear();
    for (auto& s : all) {
        s->cancelled = true;
        s->running = false;
        FreeIfIdle(*s);
    }
}

}  // namespace cvx
