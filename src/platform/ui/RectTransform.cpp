/*
 * Works out where a UI rectangle lies from its anchors, pivot, size delta, anchored position,
 * rotation and scale. Sizes and matrices are derived from the parent's whenever they are asked
 * for, so moving a parent needs no update of its children. Size changes are the exception:
 * PropagateSize compares the new size with the last known one and carries a difference down the
 * tree to the listeners. The lookups of the parent rectangle and of the UI components are cached
 * and checked against the live objects at each use.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiRuntime.h"

namespace cvx {

RectTransform::RectTransform() { UiRuntime::RectTransformCreated(); }
RectTransform::~RectTransform() { UiRuntime::RectTransformDestroyed(); }

void RectTransform::setAnchorMin(Vec2 v) {
    m_anchorMin = v;
    SizeMayHaveChanged();
}

void RectTransform::setAnchorMax(Vec2 v) {
    m_anchorMax = v;
    SizeMayHaveChanged();
}

// Sets both anchors before the one size check; setting them one by one could show listeners a size
// that is only half way there.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    SizeMayHaveChanged();
}

void RectTransform::setSizeDelta(Vec2 v) {
    m_sizeDelta = v;
    SizeMayHaveChanged();
}

// The offsets are the distances of the lower-left and upper-right corners from their anchors. With
// position 10, size delta 100 and pivot 0.5 on an axis, they are -40 and 60.
Vec2 RectTransform::offsetMin() const { return m_anchoredPosition - Scale(m_sizeDelta, m_pivot); }

Vec2 RectTransform::offsetMax() const { return m_anchoredPosition + Scale(m_sizeDelta, Vec2{1, 1} - m_pivot); }

// Moves one corner and leaves the other in place. Raising an offset of -40 to -20 in the example
// above shrinks the size delta to 80 and moves the position to 20, so the far offset is still 60.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 shift = v - offsetMin();
    m_sizeDelta -= shift;
    m_anchoredPosition += Scale(shift, Vec2{1, 1} - m_pivot);
    SizeMayHaveChanged();
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 shift = v - offsetMax();
    m_sizeDelta += shift;
    m_anchoredPosition += Scale(shift, m_pivot);
    SizeMayHaveChanged();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    if (!parent) return nullptr;
    // The cached rectangle holds only for the same parent object. A null is not taken as an
    // answer, so a parent that gains its rectangle later is still found.
    if (m_parentObject.get() == parent)
        if (RectTransform* cached = m_parentRect.get()) return cached;
    RectTransform* found = parent->GetComponent<RectTransform>();
    m_parentObject = parent;
    m_parentRect = found;
    return found;
}

RectTransform* RectTransform::Of(const GameObject& object) {
    const auto& comps = object.components();
    if (!comps.empty()) {
        Component* first = comps.front().get();
        // The exact type test makes the static cast valid and avoids the full search when the
        // rectangle is the first component.
        if (typeid(*first) == typeid(RectTransform)) return static_cast<RectTransform*>(first);
    }
    return object.GetComponent<RectTransform>();
}

const RectTransform::UiParts& RectTransform::uiParts() const {
    const auto& comps = gameObject().components();
    const ObjectHandle last = comps.empty() ? ObjectHandle{} : comps.back()->handle();
    // The count and the last handle together stand for the component list: taking one component
    // off and appending another leaves the count alone but changes the handle.
    if (comps.size() == m_partsCount && last == m_partsLast) return m_parts;
    m_parts = {};
    for (const auto& c : comps) {
        auto* ui = dynamic_cast<UIBehaviour*>(c.get());
        if (!ui) continue;
        // The casts below rely on the role, so a class may only return a role if it derives from
        // the matching type. The first component of each role wins, and disabled ones are
        // included, so callers must check that themselves.
        switch (ui->uiRole()) {
            case UiRole::Canvas:
                if (!m_parts.canvas) m_parts.canvas = static_cast<Canvas*>(ui);
                break;
            case UiRole::CanvasGroup:
                if (!m_parts.group) m_parts.group = static_cast<CanvasGroup*>(ui);
                break;
            case UiRole::RectMask2D:
                if (!m_parts.mask) m_parts.mask = static_cast<RectMask2D*>(ui);
                break;
            case UiRole::Graphic:
                if (!m_parts.graphic) m_parts.graphic = static_cast<Graphic*>(ui);
                break;
            case UiRole::RectTransform:
            case UiRole::Other:
                break;
        }
    }
    m_partsCount = comps.size();
    m_partsLast = last;
    return m_parts;
}

RectTransform* RectTransform::GetChild(size_t index) const {
    return gameObject().GetChild(index)->GetComponent<RectTransform>();
}

// Under a parent 400 wide, anchors at 0 and 1 with a size delta of -20 give 380. When the anchors
// coincide, the size delta is the whole size.
Vec2 RectTransform::ComputeSize(Vec2 parentSize) const {
    return Scale(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
}

// Without a parent rectangle the parent size is zero, so the anchors add nothing and the size
// delta alone counts.
Vec2 RectTransform::ParentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->size() : Vec2{};
}

Rect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// The pivot is the local origin: a width of 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

// The point the anchored position is measured from, in the parent's space: it lies between the two
// anchors, at the pivot's fraction. With anchors 0.25 and 0.75 and pivot 0.5 this is the middle of
// the parent.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vec2 anchor = m_anchorMin + Scale(m_anchorMax - m_anchorMin, m_pivot);
    return parent.min() + Scale(parent.size(), anchor);
}

// Gives what rect() gives, but from a parent rectangle the caller already has, which saves the
// walk up the tree.
Rect RectTransform::RectFor(const Rect& parentRect) const {
    const Vec2 s = ComputeSize(parentRect.size());
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Affine2 RectTransform::LocalToParentMatrixFor(const Rect& parentRect) const {
    return Affine2::TRS(AnchorReference(parentRect) + m_anchoredPosition, m_localRotation, m_localScale);
}

Vec2 RectTransform::localPosition() const { return AnchorReference(ParentRectOrEmpty()) + m_anchoredPosition; }

void RectTransform::setLocalPosition(Vec2 p) { m_anchoredPosition = p - AnchorReference(ParentRectOrEmpty()); }

Vec2 RectTransform::position() const {
    const RectTransform* p = parentRect();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

// If the parent's matrix cannot be inverted, no local position matches the point and the rectangle
// stays where it is.
void RectTransform::setPosition(Vec2 world) {
    Vec2 local = world;
    if (const RectTransform* p = parentRect())
        if (!p->InverseTransformPoint(world, local)) return;
    setLocalPosition(local);
}

Affine2 RectTransform::localToParentMatrix() const {
    return Affine2::TRS(localPosition(), m_localRotation, m_localScale);
}

// The local matrix applies first and then the parent's, so it stands on the right. The chain ends
// at the first parent without a rectangle, whose space counts as the world.
Affine2 RectTransform::localToWorldMatrix() const {
    const RectTransform* p = parentRect();
    return p ? p->localToWorldMatrix() * localToParentMatrix() : localToParentMatrix();
}

bool RectTransform::worldToLocalMatrix(Affine2& out) const { return localToWorldMatrix().Invert(out); }

bool RectTransform::InverseTransformPoint(Vec2 world, Vec2& local) const {
    Affine2 inv;
    // `local` is written only on success; callers must not read it after a false.
    if (!worldToLocalMatrix(inv)) return false;
    local = inv.Apply(world);
    return true;
}

void RectTransform::GetLocalCorners(Vec2 (&corners)[4]) const {
    const Rect r = rect();
    // The corners run clockwise from the lower left, with y up.
    corners[0] = {r.xMin(), r.yMin()};
    corners[1] = {r.xMin(), r.yMax()};
    corners[2] = {r.xMax(), r.yMax()};
    corners[3] = {r.xMax(), r.yMin()};
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Affine2 m = localToWorldMatrix();
    for (Vec2& c : corners) c = m.Apply(c);
}

void RectTransform::SetParent(RectTransform* newParent, bool worldPositionStays) {
    SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

void RectTransform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == gameObject().parent()) {
        gameObject().SetParent(newParent);  // only becomes the last child
        return;
    }
    // Taken before the move, because the matrix depends on the chain of parents.
    const Affine2 world = localToWorldMatrix();
    gameObject().SetParent(newParent);
    // The parent is read back in case the object did not end up under the one asked for; the local
    // values then stay as they are.
    if (!worldPositionStays || gameObject().parent() != newParent) return;
    Affine2 parentInverse;  // identity for a root
    if (const RectTransform* p = parentRect())
        if (!p->worldToLocalMatrix(parentInverse)) return;  // a collapsed parent: keep the local values
    // World is parent times local, so the inverse of the new parent gives the local matrix that
    // keeps the object in place.
    const Affine2 m = parentInverse * world;
    // Split the local matrix into rotation and scale; a mirrored or skewed
    // result keeps its x axis exact and puts the rest into the y scale.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    // With an x axis of length zero there is no direction to read, so the old rotation is kept and
    // used to find the y scale.
    float degrees = m_localRotation;
    float cs = 1, sn = 0;
    if (sx > 0) {
        cs = m.a / sx;
        sn = m.b / sx;
        degrees = static_cast<float>(std::atan2(static_cast<double>(sn), static_cast<double>(cs)) * 180.0 /
                                     std::numbers::pi);
    } else {
        const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    // The length of the y axis along the normal of the x axis, with its sign. A picture mirrored
    // in x comes out as a rotation of 180 degrees with a y scale of -1.
    const float sy = cs * m.d - sn * m.c;
    m_localRotation = degrees;
    m_localScale = {sx, sy};
    // Only the position, rotation and scale are fitted. The anchors and size delta stay, so a
    // stretched rectangle takes a new size from its new parent.
    setLocalPosition({m.tx, m.ty});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // ComputeSize solved for the size delta: for a size of 300 under a parent of 400 with anchors
    // 0.25 and 0.75, it is 300 - 200 = 100. A stretched rectangle still follows later changes of
    // the parent.
    m_sizeDelta[i] = size - ParentSize()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SizeMayHaveChanged();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    // At the far edge the inset counts inwards, hence the minus signs: inset 10, size 50 and pivot
    // 0.5 give -35 there and 35 at the near edge. The other axis is not touched.
    m_anchoredPosition[i] = farEdge ? -inset - size * (1 - m_pivot[i]) : inset + size * m_pivot[i];
    SizeMayHaveChanged();
}

void RectTransform::PropagateSize(Vec2 newSize) {
    // An unchanged size ends the walk for the whole subtree, since the children's sizes depend on
    // this one. The new size is stored before any listener runs, so a nested call with the same
    // size stops here too.
    if (newSize == m_knownSize) return;
    m_knownSize = newSize;
    // A listener may destroy this object, a sibling or a child at once:
    // look again through weak references after each callback.
    const Ref<RectTransform> self(this);
    GameObject& go = gameObject();
    // The component list is fetched again on each turn because a listener may add or remove
    // components.
    for (size_t i = 0; self && i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c->m_enabledCalled && !c->m_destroyRequested) c->OnRectTransformDimensionsChange();
    }
    if (!self) return;
    // A listener may have resized this rectangle again and propagated that
    // already; the children follow the size as it is now.
    const Vec2 current = m_knownSize;
    for (size_t i = 0; self && i < go.childCount(); ++i)
        if (RectTransform* child = go.GetChild(i)->GetComponent<RectTransform>())
            child->PropagateSize(child->ComputeSize(current));
}

void RectTransform::OnEnable() {
    // Records the starting size without telling anyone, so that later changes are compared with a
    // real value.
    m_knownSize = size();
    // A canvas enabled before its rectangle existed fits it now.
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->ApplyScreen();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

// An active group above takes the mark and places the remaining children again without this one.
void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnTransformParentChanged() {
    // The move changes the draw order, and with anchors set apart also the size, which depends on
    // the new parent.
    CanvasRegistry::MarkOrderDirty();
    SizeMayHaveChanged();
}

}  // namespace cvx
