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

namespace {
// The canvases above this one that start draw lists of their own, nearest
// first, into a fixed buffer (deeper nesting than that counts as top level).
constexpr int kMaxNesting = 16;
int SortingAncestors(const Canvas& canvas, const Canvas* (&out)[kMaxNesting]) {
    int n = 0;
    for (const GameObject* o = canvas.gameObject().parent(); o && n < kMaxNesting; o = o->parent())
        if (const Canvas* above = o->GetComponent<Canvas>(); above && above->isSortingCanvas()) out[n++] = above;
    return n;
}

// The tree order of two objects: depth first, parents before children.
bool TreeBefore(const GameObject* a, const GameObject* b) {
    constexpr int kMaxDepth = 64;
    const GameObject* pa[kMaxDepth];
    const GameObject* pb[kMaxDepth];
    int na = 0, nb = 0;
    for (const GameObject* o = a; o && na < kMaxDepth; o = o->parent()) pa[na++] = o;
    for (const GameObject* o = b; o && nb < kMaxDepth; o = o->parent()) pb[nb++] = o;
    // From the roots down to where the paths part.
    while (na > 0 && nb > 0 && pa[na - 1] == pb[nb - 1]) {
        --na;
        --nb;
    }
    if (na == 0 || nb == 0) return na == 0 && nb > 0;  // an ancestor comes first
    return pa[na - 1]->GetSiblingIndex() < pb[nb - 1]->GetSiblingIndex();
}
}  // namespace

const std::vector<Canvas*>& CanvasRegistry::SortedCanvases() {
    if (!s_orderDirty) return s_sorted;
    s_orderDirty = false;
    s_sorted.clear();
    for (Canvas* c : Enabled())
        if (c->isSortingCanvas() && Drawn(*c)) s_sorted.push_back(c);
    // A nested canvas is raised whenever a canvas above it is: it counts as
    // raised as late as the latest of them, and ties go by the tree, so it
    // never falls behind its parent's list when that is enabled again.
    auto raised = [](const Canvas* c) {
        const Canvas* above[kMaxNesting];
        uint64_t serial = c->m_raiseSerial;
        for (int i = 0, n = SortingAncestors(*c, above); i < n; ++i) serial = std::max(serial, above[i]->m_raiseSerial);
        return serial;
    };
    auto before = [&](const Canvas* a, const Canvas* b) {
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        const uint64_t ra = raised(a), rb = raised(b);
        if (ra != rb) return ra < rb;
        return TreeBefore(&a->gameObject(), &b->gameObject());
    };
    // Insertion sort: a handful of canvases, and no buffer to allocate.
    for (size_t i = 1; i < s_sorted.size(); ++i)
        for (size_t j = i; j > 0 && before(s_sorted[j], s_sorted[j - 1]); --j) std::swap(s_sorted[j], s_sorted[j - 1]);
    return s_sorted;
}

void CanvasRegistry::OnScreenChanged() {
    auto& list = Enabled();
    for (size_t i = 0; i < list.size(); ++i) list[i]->ApplyScreen();
}

}  // namespace cvx
