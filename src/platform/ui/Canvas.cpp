/*
 * Keeps a canvas's place in the draw order and fits a top-level canvas to the screen. Changes of
 * sorting or parent only mark the order in CanvasRegistry dirty; renderOrder reads it back, which
 * sorts again if needed. Scale changes go through ApplyScreen, which stores the applied scale that
 * nested canvases read from their root.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace cvx {

void Canvas::setOverrideSorting(bool value) {
    if (m_overrideSorting == value) return;
    m_overrideSorting = value;
    // A fresh serial puts this canvas above others of equal sorting order.
    if (value) m_raiseSerial = CanvasRegistry::NextRaiseSerial();
    CanvasRegistry::MarkOrderDirty();
}

void Canvas::setSortingOrder(int order) {
    if (m_sortingOrder == order) return;
    m_sortingOrder = order;
    CanvasRegistry::MarkOrderDirty();
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

float Canvas::scaleFactor() const {
    const Canvas* top = rootCanvas();
    return top->m_appliedScale;
}

void Canvas::setScaleFactor(float factor) {
    // ApplyScreen divides by this factor, so zero must not get in.
    if (!std::isfinite(factor) || factor <= 0) return;
    m_scaleFactor = factor;
    ApplyScreen();
}

int Canvas::renderOrder() const {
    const auto& sorted = CanvasRegistry::SortedCanvases();
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] == this) return static_cast<int>(i);
    return -1;
}

void Canvas::ForceUpdateCanvases() { LayoutRebuilder::RebuildDirtyLayouts(); }

void Canvas::ApplyScreen() {
    if (!isRootCanvas()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float scale = m_scaleFactor;
    // The last applied scale goes in as the fallback for a screen or reference without a size.
    if (scaler && scaler->isActiveAndEnabled()) scale = scaler->ComputeScaleFactor(w, h, m_appliedScale);
    m_appliedScale = scale;
    if (!rt) return;
    rt->setLocalRotation(0);
    rt->setLocalScale({scale, scale});
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchors({0, 0}, {0, 0});
    // The scale multiplies this back to screen size: 1920 pixels at scale 2 make 960 units.
    rt->setSizeDelta({w / scale, h / scale});
    rt->setPosition({w * 0.5f, h * 0.5f});
}

void Canvas::OnEnable() {
    m_raiseSerial = CanvasRegistry::NextRaiseSerial();
    CanvasRegistry::Add(this);
    ApplyScreen();
}

void Canvas::OnDisable() { CanvasRegistry::Remove(this); }

void Canvas::OnTransformParentChanged() {
    // A new parent can make a top-level canvas nested or the reverse.
    CanvasRegistry::MarkOrderDirty();
    ApplyScreen();
}

}  // namespace cvx
