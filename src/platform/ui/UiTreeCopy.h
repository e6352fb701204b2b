#pragma once
// Copies a UI object and its subtree under a new parent (as its last
// child): the objects with their names and active flags, and the
// components of this layer's UI kinds (rectangles, images, raw images,
// labels, canvas groups, layout elements, buttons, toggles). Other
// components are left out, and so are listeners. References between the
// copied parts (a widget's target graphic, a toggle's check mark) point into
// the copy; a toggle joins the group of its original (one copied while on
// turns the others of the group off, as any toggle would).
//
// The copy is built in one go: its components wake together at the end.
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"

namespace cvx {

struct UiTreeCopy {
    GameObject* root = nullptr;
    // Each copied component, by the component it was copied from.
    std::vector<std::pair<const Component*, Component*>> copies;

    // The copy of `original`, or null when it was not copied.
    template <class T>
    T* CopyOf(const T* original) const {
        for (const auto& [from, to] : copies)
            if (from == original) return static_cast<T*>(to);
        return nullptr;
    }
};

UiTreeCopy CopyUiTree(const GameObject& original, GameObject& parent);

}  // namespace cvx
