/*
 * Queues the layouts that need work and runs the layout passes over them. A mark climbs to the
 * outermost group and is queued once; the layout stage then takes the queue in rounds and rebuilds
 * each live entry. For each axis, Calculate gathers sizes from the leaves up and Control applies
 * them from the root down. The queues hold weak references, so a rectangle destroyed while it
 * waits is skipped.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

std::vector<Ref<RectTransform>> LayoutRebuilder::s_dirty;
std::vector<Ref<RectTransform>> LayoutRebuilder::s_working;
bool LayoutRebuilder::s_rebuilding = false;

namespace {

// Enabled on an object known to be active (the passes walk active objects only).
bool Works(const Component& c) { return c.enabled() && !c.isDestroyRequested(); }

template <class I>
bool HasActive(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<const I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// An object without such a component ends the walk there: nothing below it is visited, even if a
// layout group sits deeper down. That group needs a mark of its own.
bool TakesPart(const GameObject& go) {
    for (const auto& c : go.components())
        if (Works(*c) && (dynamic_cast<const ILayoutElement*>(c.get()) || dynamic_cast<const ILayoutController*>(c.get())))
            return true;
    return false;
}

// Both passes visit the same objects: those with a layout element or
// controller, reached through such objects only.
// Controllers change sizes, and size handlers may destroy objects at once:
// both passes re-check the object they walk after each call.
void Calculate(RectTransform& rect, Axis axis) {
    const Ref<RectTransform> alive(&rect);
    GameObject& go = rect.gameObject();
    if (!TakesPart(go)) return;
    // Children go first because a group's own sizes are sums or maxima of what its children
    // report. `alive` is tested before `go` on each turn, since the object goes away together with
    // its rectangle.
    for (size_t i = 0; alive && i < go.childCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (!child->activeSelf()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) Calculate(*rt, axis);
    }
    const auto& comps = go.components();
    for (size_t i = 0; alive && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!Works(*c)) continue;
        if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
            if (axis == Axis::Horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    }
}

void Control(RectTransform& rect, Axis axis) {
    const Ref<RectTransform> alive(&rect);
    GameObject& go = rect.gameObject();
    if (!TakesPart(go)) return;
    const auto& comps = go.components();
    // Self controllers size the object before its groups place the children.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; alive && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!Works(*c)) continue;
            auto* controller = dynamic_cast<ILayoutController*>(c);
            if (!controller) continue;
            const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            // Round 0 lets only the self controllers through and round 1 only the others, whatever
            // order the components have on the object.
            if (self != (round == 0)) continue;
            if (axis == Axis::Horizontal)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        }
    }
    // The children come last, so that controllers on them work with the size this object's group
    // has just given them.
    for (size_t i = 0; alive && i < go.childCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (!child->activeSelf()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) Control(*rt, axis);
    }
}

int Depth(const RectTransform& rect) {
    int depth = 0;
    for (const GameObject* o = rect.gameObject().parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (;;) {
        // For a label in a row that sits in a column, both being active groups, the climb passes
        // the row and stops at the column. A parent whose group is disabled ends the climb.
        RectTransform* parent = root->parentRect();
        if (!parent || !HasActive<ILayoutGroup>(parent->gameObject())) break;
        root = parent;
    }
    // No group places this rectangle and nothing on it controls a layout, so a rebuild would have
    // nothing to set.
    if (root == &rect && !HasActive<ILayoutController>(rect.gameObject())) return;
    for (const auto& queued : s_dirty)
        if (queued.get() == root) return;
    s_dirty.emplace_back(root);
}

size_t LayoutRebuilder::pendingCount() {
    // Counts only what is still queued; the entries of a round in progress sit in s_working and
    // are left out.
    size_t live = 0;
    for (const auto& queued : s_dirty)
        if (queued) ++live;
    return live;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // An inactive root is skipped and its mark is used up; RectTransform::OnEnable marks it again
    // when it comes back.
    if (!root.gameObject().activeInHierarchy()) return;
    const Ref<RectTransform> alive(&root);
    Calculate(root, Axis::Horizontal);
    if (alive) Control(root, Axis::Horizontal);
    if (alive) Calculate(root, Axis::Vertical);
    if (alive) Control(root, Axis::Vertical);
}

void LayoutRebuilder::RebuildDirtyLayouts() {
    // A layout callback that calls back into the stage returns here, because a nested run would
    // swap the lists under the loop below.
    if (s_rebuilding) return;
    s_rebuilding = true;
    for (int round = 0; round < 4 && !s_dirty.empty(); ++round) {
        // Marks made during the round go into the list just swapped in, which is empty, so
        // s_working does not change while it is sorted and walked.
        std::swap(s_dirty, s_working);
        // Outer layouts first: they size the inner ones.
        std::stable_sort(s_working.begin(), s_working.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
            // A destroyed rectangle counts as depth 0, which keeps the order consistent for the
            // sort; the loop below then skips it.
            const RectTransform* ra = a.get();
            const RectTransform* rb = b.get();
            return (ra ? Depth(*ra) : 0) < (rb ? Depth(*rb) : 0);
        });
        for (size_t i = 0; i < s_working.size(); ++i)
            if (RectTransform* rt = s_working[i].get()) ForceRebuildLayoutImmediate(*rt);
        s_working.clear();
    }
    s_rebuilding = false;
}

}  // namespace cvx
