#pragma once
// What a tween animates, as the UI binds it: a target that groups tweens
// and may die, and a value reached only through a getter and a setter. The
// tween library knows no object or widget type.
#include <cstdint>
#include <functional>

#include "platform/core/Vec2.h"

namespace cvx {

// Names the object a tween belongs to, for killing or querying all of its
// tweens at once: an object id, or an address turned into a number. 0
// names nothing; such tweens are reached only through their handles.
using TweenKey = std::uint64_t;

struct TweenTarget {
    TweenKey key = 0;
    // Asked every frame before the value is touched; once it answers false
    // the tween stops silently (no value written, no completion). Empty:
    // the target lives as long as the tween.
    std::function<bool()> isAlive{};
};

struct FloatProperty {
    std::function<float()> get{};
    std::function<void(float)> set{};
};

struct Vec2Property {
    std::function<Vec2()> get{};
    std::function<void(Vec2)> set{};
};

}  // namespace cvx
