/*
 * Turns paths into objects and objects into the screen area a pointer could hit. Lookups try the
 * active scene before the persistent one. The visible area starts as the bounding box of the
 * object's corners and shrinks on the way up through its parents.
 */
#include "app/script/ScriptTargets.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace cvx::script {

std::vector<GameObject*> AllRoots() {
    Engine& engine = Engine::Instance();
    std::vector<GameObject*> roots = engine.activeScene().GetRootGameObjects();
    for (GameObject* o : engine.persistentScene().GetRootGameObjects()) roots.push_back(o);
    return roots;
}

// When both scenes have an object at the path, the active scene's wins.
GameObject* FindObject(const std::string& path) {
    Engine& engine = Engine::Instance();
    if (GameObject* o = engine.activeScene().FindPath(path)) return o;
    return engine.persistentScene().FindPath(path);
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    // Climbs to the root and puts each parent's name in front: "Start", "Menu/Start",
    // "Canvas/Menu/Start".
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::optional<Rect> ScreenRect(const GameObject& object) {
    const auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    Vec2 c[4];
    rt->GetWorldCorners(c);
    Vec2 lo = c[0], hi = c[0];
    // Takes the extremes of all four corners, so a rotated object gets its upright bounding box.
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

namespace {
std::optional<Rect> Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch share nothing: x 0 to 10 against 10 to 20 gives no result.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::optional<Rect> VisibleRect(const GameObject& object) {
    std::optional<Rect> rect = ScreenRect(object);
    if (!rect) return std::nullopt;
    rect = Intersect(*rect, Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    bool underCanvas = false;
    // Stops early once nothing is left to show.
    for (const GameObject* o = &object; o && rect; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Canvas>()) {
            if (!canvas->enabled()) return std::nullopt;
            underCanvas = true;
        }
        // An object's own mask doesn't clip the object itself, only what lies below it; its own
        // canvas has already been counted above.
        if (o == &object) continue;
        if (const auto* mask = o->GetComponent<RectMask2D>(); mask && mask->enabled()) {
            if (auto clip = ScreenRect(*o)) rect = Intersect(*rect, *clip);
        }
    }
    // Without a canvas on the object or above it, a rectangle alone doesn't count as visible.
    if (!underCanvas) return std::nullopt;
    return rect;
}

}  // namespace cvx::script
