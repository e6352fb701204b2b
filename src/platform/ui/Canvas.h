#pragma once
// The root of a UI tree, drawn over the screen. A top-level canvas covers
// the whole screen: its rectangle is the screen divided by its scale factor
// (set by a CanvasScaler on the same object, 1 otherwise), so layouts work
// in reference units. A canvas inside another is part of that canvas's
// draw list unless it overrides the sorting: then it starts a draw list of
// its own, ranked by `sortingOrder` among all lists (equal orders: the one
// raised last draws on top). A disabled canvas draws nothing and catches no
// pointer, nested canvases included.
#include <cstdint>

#include "platform/ui/UIBehaviour.h"

namespace cvx {

class RectTransform;

class Canvas : public UIBehaviour {
public:
    UiRole uiRole() const override { return UiRole::Canvas; }

    bool overrideSorting() const { return m_overrideSorting; }
    void setOverrideSorting(bool value);
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order);

    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // The top-level canvas of this tree (this one when it is top-level).
    Canvas* rootCanvas() const;
    // Starts a draw list: top-level, or nested with its own sorting.
    bool isSortingCanvas() const { return m_overrideSorting || isRootCanvas(); }
    // Screen pixels per layout unit, from the top-level canvas.
    float scaleFactor() const;
    // Used when no CanvasScaler sets it.
    void setScaleFactor(float factor);
    // The rank of this canvas's draw list (0 is drawn first), -1 when it
    // draws no list of its own or nothing at all.
    int renderOrder() const;

    // Rebuilds the layouts marked dirty now instead of at the layout stage.
    static void ForceUpdateCanvases();

    // A top-level canvas: fit the rectangle to the screen.
    void ApplyScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class CanvasRegistry;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1;
    float m_appliedScale = 1;
    uint64_t m_raiseSerial = 0;  // orders equal sorting orders
};

}  // namespace cvx
