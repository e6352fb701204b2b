/*
 * Reduces the layout elements on one object to a min, preferred and flexible size. GetLayoutSizes
 * runs three independent votes in a single walk, so one element can decide the min while another
 * decides the preferred size. Nothing is cached: each query reads the components again.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/LayoutInterfaces.h"

namespace cvx::LayoutUtility {

namespace {

// One size: the highest priority with an opinion (a finite value >= 0)
// wins, the largest value among equal priorities.
struct Vote {
    float value;
    int best = INT_MIN;
    explicit Vote(float fallback) : value(fallback) {}
    void Offer(float v, int priority) {
        // The negated test also rejects NaN, which fails the comparison. Offers of 10 at priority
        // 0, then 5 and 8 at priority 1 end at 8, and a later 20 at priority 0 is ignored.
        if (!(v >= 0) || !std::isfinite(v) || priority < best) return;
        value = priority > best ? v : std::max(value, v);
        best = priority;
    }
};

// The layout elements of an active object, in component order.
template <class F>
void ForEachElement(const RectTransform& rect, F&& f) {
    for (const auto& c : rect.gameObject().components()) {
        if (!c->enabled() || c->isDestroyRequested()) continue;
        if (const auto* element = dynamic_cast<const ILayoutElement*>(c.get())) f(*element);
    }
}

}  // namespace

LayoutSizes GetLayoutSizes(const RectTransform& rect, Axis axis) {
    Vote min(0), preferred(0), flexible(0);
    const bool horizontal = axis == Axis::Horizontal;
    ForEachElement(rect, [&](const ILayoutElement& e) {
        const int priority = e.layoutPriority();
        min.Offer(horizontal ? e.minWidth() : e.minHeight(), priority);
        preferred.Offer(horizontal ? e.preferredWidth() : e.preferredHeight(), priority);
        flexible.Offer(horizontal ? e.flexibleWidth() : e.flexibleHeight(), priority);
    });
    // A min of 50 with a preferred of 30 reports 50 for both.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float GetMinSize(const RectTransform& rect, Axis axis) { return GetLayoutSizes(rect, axis).min; }
float GetPreferredSize(const RectTransform& rect, Axis axis) { return GetLayoutSizes(rect, axis).preferred; }
float GetFlexibleSize(const RectTransform& rect, Axis axis) { return GetLayoutSizes(rect, axis).flexible; }

// One enabled ignorer answering yes decides; the others cannot veto it.
bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject().components()) {
        if (!c->enabled() || c->isDestroyRequested()) continue;
        if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c.get()); ignorer && ignorer->ignoreLayout())
            return true;
    }
    return false;
}

}  // namespace cvx::LayoutUtility
