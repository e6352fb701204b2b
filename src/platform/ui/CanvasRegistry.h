#pragma once
// The enabled canvases and the draw order of their lists.
//
// Draw order: by sorting order; equal orders by when a canvas was raised
// (enabled, or given its own sorting), where a nested canvas counts as
// raised whenever a sorting canvas above it is; what is still equal goes by
// the tree (parents first, then sibling order). So a nested canvas with its
// own sorting never falls behind its parent's list, however often the
// parent is disabled and enabled again.
#include <cstdint>
#include <vector>

namespace cvx {

class Canvas;

class CanvasRegistry {
public:
    static void Add(Canvas* canvas);
    static void Remove(Canvas* canvas);
    // Something that the order depends on changed (a canvas moved, its
    // sorting changed); the order is worked out again when next asked for.
    static void MarkOrderDirty() { s_orderDirty = true; }
    // The canvases that start a draw list, back to front: top-level ones
    // and nested ones with their own sorting, every canvas above them
    // enabled and their objects active.
    static const std::vector<Canvas*>& SortedCanvases();
    // Top-level canvases fit themselves to the new screen.
    static void OnScreenChanged();
    static uint64_t NextRaiseSerial() { return ++s_serial; }

private:
    static std::vector<Canvas*>& Enabled();
    static std::vector<Canvas*> s_sorted;
    static bool s_orderDirty;
    static uint64_t s_serial;
};

}  // namespace cvx
