#include "platform/tween/TweenSystem.h"

#include <utility>

#include "platform/os/Log.h"

namespace cvx {

namespace {
constexpr size_t kChunkSize = 32;
// Time sums drift by float rounding; a tween within a microsecond of its
// end ends on this frame rather than the next.
constexpr double kTimeEpsilon = 1e-6;

float NonNegative(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }  // also NaN
}  // namespace

enum class TweenSystem::Kind : std::uint8_t { Float, Vector, AxisX, AxisY, Punch };

// Free → Active → (Finishing →) Dead → Free. A Dead slot keeps its
// functions until no call of the system is running, since one of them may
// be the caller.
enum class TweenSystem::State : std::uint8_t { Free, Active, Finishing, Dead };

struct TweenSystem::Slot {
    std::function<bool()> isAlive;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec2()> getVec2;
    std::function<void(Vec2)> setVec2;
    std::function<void()> onComplete;
    TweenKey key = 0;
    Vec2 from;
    Vec2 to;  // a punch's strength
    double elapsed = 0.0;
    float delay = 0.0f;
    float duration = 0.0f;
    float elasticity = 0.0f;
    int vibrato = 0;
    Ease ease = Ease::OutQuad;
    TweenClock clock = TweenClock::Game;
    Kind kind = Kind::Float;
    State state = State::Free;
    bool begun = false;
    std::uint32_t generation = 1;
};

// Marks a call of the system in progress; the outermost one releases the
// slots of tweens that ended meanwhile.
class TweenSystem::Scope {
public:
    explicit Scope(TweenSystem& system) : m_system(system) { ++m_system.m_depth; }
    ~Scope() { m_system.Leave(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TweenSystem& m_system;
};

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
    // Captured state is destroyed while the system is still whole, in case
    // a destructor calls back in.
    m_closing = true;
    ++m_depth;
    for (std::uint32_t index : m_order) {
        Slot& slot = At(index);
        if (slot.state == State::Active) MarkDead(slot);
    }
    --m_depth;
    Release();
}

TweenSystem::Slot& TweenSystem::At(std::uint32_t index) const { return m_chunks[index / kChunkSize][index % kChunkSize]; }

void TweenSystem::Grow() {
    m_chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
    size_t grown = m_slotCount + kChunkSize;
    // Every list holds at most one entry per slot, so none grows until the
    // slots do.
    m_order.reserve(grown);
    m_free.reserve(grown);
    m_release.reserve(grown);
    for (size_t index = grown; index-- > m_slotCount;) m_free.push_back(static_cast<std::uint32_t>(index));
    m_slotCount = grown;
}

std::uint32_t TweenSystem::Acquire(Kind kind, TweenTarget& target, float duration, TweenOptions& options) {
    if (m_free.empty()) Grow();
    std::uint32_t index = m_free.back();
    m_free.pop_back();
    Slot& slot = At(index);
    slot.kind = kind;
    slot.key = target.key;
    slot.isAlive = std::move(target.isAlive);
    slot.onComplete = std::move(options.onComplete);
    slot.ease = options.ease;
    slot.clock = options.clock;
    slot.delay = NonNegative(options.delay);
    slot.duration = NonNegative(duration);
    slot.elapsed = 0.0;
    slot.begun = false;
    slot.from = {};
    slot.to = {};
    slot.vibrato = 0;
    slot.elasticity = 0.0f;
    slot.state = State::Active;
    m_order.push_back(index);
    ++m_activeCount;
    return index;
}

TweenHandle TweenSystem::To(TweenTarget target, FloatProperty property, float to, float duration,
                            TweenOptions options) {
    if (m_closing || !property.get || !property.set) {
        if (!m_closing) Log::Warning("Tween not started: its property lacks a getter or a setter");
        return {};
    }
    std::uint32_t index = Acquire(Kind::Float, target, duration, options);
    Slot& slot = At(index);
    slot.getFloat = std::move(property.get);
    slot.setFloat = std::move(property.set);
    slot.to = {to, 0.0f};
    return {index, slot.generation};
}

TweenHandle TweenSystem::To(TweenTarget target, Vec2Property property, Vec2 to, float duration,
                            TweenOptions options) {
    if (m_closing || !property.get || !property.set) {
        if (!m_closing) Log::Warning("Tween not started: its property lacks a getter or a setter");
        return {};
    }
    std::uint32_t index = Acquire(Kind::Vector, target, duration, options);
    Slot& slot = At(index);
    slot.getVec2 = std::move(property.get);
    slot.setVec2 = std::move(property.set);
    slot.to = to;
    return {index, slot.generation};
}

TweenHandle TweenSystem::AxisTo(TweenTarget target, Vec2Property property, VecAxis axis, float to, float duration,
                                TweenOptions options) {
    if (m_closing || !property.get || !property.set) {
        if (!m_closing) Log::Warning("Tween not started: its property lacks a getter or a setter");
        return {};
    }
    std::uint32_t index = Acquire(axis == VecAxis::X ? Kind::AxisX : Kind::AxisY, target, duration, options);
    Slot& slot = At(index);
    slot.getVec2 = std::move(property.get);
    slot.setVec2 = std::move(property.set);
    slot.to = {to, to};
    return {index, slot.generation};
}

TweenHandle TweenSystem::Punch(TweenTarget target, Vec2Property property, Vec2 strength, float duration,
                               int vibrato, float elasticity, TweenOptions options) {
    if (m_closing || !property.get || !property.set) {
        if (!m_closing) Log::Warning("Tween not started: its property lacks a getter or a setter");
        return {};
    }
    std::uint32_t index = Acquire(Kind::Punch, target, duration, options);
    Slot& slot = At(index);
    slot.getVec2 = std::move(property.get);
    slot.setVec2 = std::move(property.set);
    slot.to = strength;
    slot.vibrato = vibrato;
    slot.elasticity = elasticity;
    return {index, slot.generation};
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    if (m_updating) return;
    if (!(deltaTime > 0.0f)) deltaTime = 0.0f;
    if (!(unscaledDeltaTime > 0.0f)) unscaledDeltaTime = 0.0f;
    Scope scope(*this);
    m_updating = true;
    // Tweens started from here on wait for the next frame: they are
    // appended past this count, and nothing is removed while updating.
    const size_t count = m_order.size();
    for (size_t k = 0; k < count; ++k) Step(m_order[k], deltaTime, unscaledDeltaTime);
    m_updating = false;
}

// `slot` stays valid across user calls (slots never move and are not
// reused while a call is in progress), but its state must be read again
// after each of them.
void TweenSystem::Step(std::uint32_t index, float deltaTime, float unscaledDeltaTime) {
    Slot& slot = At(index);
    if (slot.state != State::Active) return;
    slot.elapsed += static_cast<double>(slot.clock == TweenClock::Real ? unscaledDeltaTime : deltaTime);
    if (!Alive(slot)) return;
    if (slot.elapsed + kTimeEpsilon < static_cast<double>(slot.delay)) return;
    if (!slot.begun) {
        Vec2 from = Read(slot);
        if (slot.state != State::Active) return;
        slot.from = from;
        slot.begun = true;
    }
    double moving = slot.elapsed - static_cast<double>(slot.delay);
    if (moving + kTimeEpsilon >= static_cast<double>(slot.duration)) {
        Finish(slot);
        return;
    }
    float t = static_cast<float>(moving / static_cast<double>(slot.duration));
    Vec2 value = slot.kind == Kind::Punch ? slot.from + slot.to * PunchOffset(t, slot.vibrato, slot.elasticity)
                                          : slot.from + (slot.to - slot.from) * Eased(slot.ease, t);
    Write(slot, value);
}

bool TweenSystem::Alive(Slot& slot) {
    if (!slot.isAlive) return true;
    bool alive = slot.isAlive();
    if (slot.state != State::Active) return false;
    if (!alive) MarkDead(slot);
    return alive;
}

void TweenSystem::MarkDead(Slot& slot) {
    if (slot.state == State::Active) --m_activeCount;
    if (slot.state == State::Active || slot.state == State::Finishing) {
        slot.state = State::Dead;
        ++m_deadCount;
    }
}

void TweenSystem::Finish(Slot& slot) {
    --m_activeCount;
    slot.state = State::Finishing;  // a Kill from the setter is now a no-op
    // A punch that never began has not moved the value: nothing to restore.
    if (slot.kind != Kind::Punch || slot.begun) Write(slot, slot.kind == Kind::Punch ? slot.from : slot.to);
    MarkDead(slot);
    std::function<void()> onComplete = std::move(slot.onComplete);
    slot.onComplete = nullptr;
    if (onComplete) onComplete();
}

void TweenSystem::Stop(Slot& slot, bool complete) {
    if (!complete) {
        MarkDead(slot);
        return;
    }
    if (Alive(slot)) Finish(slot);
}

Vec2 TweenSystem::Read(Slot& slot) {
    if (slot.kind == Kind::Float) return {slot.getFloat(), 0.0f};
    return slot.getVec2();
}

void TweenSystem::Write(Slot& slot, Vec2 value) {
    switch (slot.kind) {
        case Kind::Float: slot.setFloat(value.x); return;
        case Kind::Vector:
        case Kind::Punch: slot.setVec2(value); return;
        case Kind::AxisX:
        case Kind::AxisY: {
            Vec2 current = slot.getVec2();
            if (slot.state == State::Dead) return;  // killed from its own getter
            if (slot.kind == Kind::AxisX) {
                current.x = value.x;
            } else {
                current.y = value.y;
            }
            slot.setVec2(current);
            return;
        }
    }
}

bool TweenSystem::Kill(TweenHandle handle, bool complete) {
    if (!IsActive(handle)) return false;
    Scope scope(*this);
    Stop(At(handle.m_index), complete);
    return true;
}

int TweenSystem::KillAll(TweenKey key, bool complete) {
    if (key == 0) return 0;
    Scope scope(*this);
    int stopped = 0;
    const size_t count = m_order.size();
    for (size_t k = 0; k < count; ++k) {
        Slot& slot = At(m_order[k]);
        if (slot.state != State::Active || slot.key != key) continue;
        Stop(slot, complete);
        ++stopped;
    }
    return stopped;
}

bool TweenSystem::IsActive(TweenHandle handle) const {
    if (handle.m_generation == 0 || handle.m_index >= m_slotCount) return false;
    const Slot& slot = At(handle.m_index);
    return slot.generation == handle.m_generation && slot.state == State::Active;
}

bool TweenSystem::IsTweening(TweenKey key) const {
    if (key == 0) return false;
    for (std::uint32_t index : m_order) {
        const Slot& slot = At(index);
        if (slot.state == State::Active && slot.key == key) return true;
    }
    return false;
}

void TweenSystem::Leave() {
    if (--m_depth == 0 && m_deadCount > 0) Release();
}

void TweenSystem::Release() {
    // Destroying captured state runs user destructors, which may call back
    // in; they see a consistent list and leave the freeing to this loop.
    ++m_depth;
    while (m_deadCount > 0) {
        size_t kept = 0;
        for (size_t k = 0; k < m_order.size(); ++k) {
            std::uint32_t index = m_order[k];
            if (At(index).state == State::Dead) {
                m_release.push_back(index);
            } else {
                m_order[kept++] = index;
            }
        }
        m_order.resize(kept);
        m_deadCount = 0;
        for (size_t k = 0; k < m_release.size(); ++k) {
            Slot& slot = At(m_release[k]);
            slot.isAlive = nullptr;
            slot.getFloat = nullptr;
            slot.setFloat = nullptr;
            slot.getVec2 = nullptr;
            slot.setVec2 = nullptr;
            slot.onComplete = nullptr;
            slot.state = State::Free;
            if (++slot.generation == 0) slot.generation = 1;  // 0 is the default handle's
            m_free.push_back(m_release[k]);
        }
        m_release.clear();
    }
    --m_depth;
}

}  // namespace cvx
