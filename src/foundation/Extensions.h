#pragma once
// Small helpers several parts of the app share.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/image/Picture.h"

namespace cvx {

namespace ColorExtensions {
inline Color ColorWithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}
}  // namespace ColorExtensions

// Stops the routine when there is one; always gives back an empty handle,
// which the caller stores into its own.
inline RoutineHandle StopRoutineSafely(Component& owner, RoutineHandle& routine) {
    if (routine) owner.StopCoroutine(routine);
    return {};
}

namespace TransformExtensions {
// Every child object goes at the end of the frame.
void DestroyAllChildren(GameObject& element);
}  // namespace TransformExtensions

namespace TextureExtensions {
// Width over height in pixels; 0 for a missing or empty picture.
float GetAspectRatio(const Picture& texture);
}  // namespace TextureExtensions

namespace SpriteAspect {
// The sprite's rectangle width over its height; 0 when there is none.
float GetAspectRatio(const Sprite& sprite);
}  // namespace SpriteAspect

namespace StringExtensions {
inline bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
}  // namespace StringExtensions

namespace DictionaryExtensions {
template <class Map, class Key, class Value>
Value GetValueOrDefault(const Map& map, const Key& key, Value fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace DictionaryExtensions

}  // namespace cvx
