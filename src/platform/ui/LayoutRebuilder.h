#pragma once
// Layout rebuilds. Changes mark a layout dirty; the frame's layout stage
// rebuilds every dirty layout once, outer layouts first. A mark goes to the
// outermost of the layout groups directly above the changed rectangle, so
// a child that changes re-lays out the group that places it.
#include <cstddef>
#include <vector>

#include "platform/engine/Ref.h"

namespace cvx {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out the tree under `root` now: sizes are asked for children
    // before parents, then set parents before children; widths, then heights.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The layout stage: rebuilds what was marked. Marks made while it runs
    // are taken in further rounds (up to a few); the rest waits for the next frame.
    static void RebuildDirtyLayouts();
    // Layouts waiting for the layout stage (destroyed ones not counted).
    static size_t pendingCount();
    // Forgets every mark (the last rectangle is gone).
    static void Clear() { s_dirty.clear(); }

private:
    static std::vector<Ref<RectTransform>> s_dirty;
    static std::vector<Ref<RectTransform>> s_working;
    static bool s_rebuilding;
};

}  // namespace cvx
