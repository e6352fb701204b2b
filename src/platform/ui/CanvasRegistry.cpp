/*
 * Keeps the enabled canvases and a cached back-to-front list of those that start a draw list.
 * Canvases add and remove themselves as they are enabled and disabled. Changes only set a dirty
 * flag, and SortedCanvases rebuilds the list when next asked.
 */
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace cvx {

std::vector<Canvas*> CanvasRegistry::s_sorted;
bool CanvasRegistry::s_orderDirty = true;
uint64_t CanvasRegistry::s_serial = 0;

std::vector<Canvas*>& CanvasRegistry::Enabled() {
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<Canvas*> enabled;
    return enabled;
}

void CanvasRegistry::Add(Canvas* canvas) {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
    s_orderDirty = true;
}

void CanvasRegistry::Remove(Canvas* canvas) {
    std::erase(Enabled(), canvas);
    // The cached list is purged too, so no pointer to the removed canvas waits there for the next
    // rebuild.
    std::erase(s_sorted, canvas);
    s_orderDirty = true;
}

namespace {
// Every canvas from this one up is enabled, and the object is active.
bool Drawn(const Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return false;
    for (const GameObject* o = canvas.gameObject().parent(); o; o = o->parent())
        if (const Canvas* above = o->GetComponent<Canvas>(); above && !above->enabled()) return false;
    return true;
}
}  // namespace

const std::vector<Canvas*>& CanvasRegistry::SortedCanvases() {
    if (!s_orderDirty) return s_sorted;
    s_orderDirty = false;
    s_sorted.clear();
    for (Canvas* c : Enabled())
        if (c->isSortingCanvas() && Drawn(*c)) s_sorted.push_back(c);
    // Insertion sort: a handful of canvases, and no buffer to allocate.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        // Serials only grow, so of two equal orders the one raised last is drawn on top.
        return a->m_raiseSerial < b->m_raiseSerial;
    };
    for (size_t i = 1; i < s_sorted.size(); ++i)
        for (size_t j = i; j > 0 && before(s_sorted[j], s_sorted[j - 1]); --j) std::swap(s_sorted[j], s_sorted[j - 1]);
    return s_sorted;
}

void CanvasRegistry::OnScreenChanged() {
    auto& list = Enabled();
    for (size_t i = 0; i < list.size(); ++i) list[i]->ApplyScreen();
}

}  // namespace cvx
