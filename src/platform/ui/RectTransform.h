#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// Coordinates: y points up everywhere. An object's local space has its
// origin at its pivot; `rect` is its rectangle in that space. The anchors
// are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1
// its upper-right); the rectangle's size is the anchors' span over the
// parent plus `sizeDelta`, and its pivot sits at `anchoredPosition` from
// the anchors' reference point (the point between the anchors that the
// pivot picks). Scale and rotation (degrees, counter-clockwise about z)
// turn local space about the pivot. World space is the screen in pixels,
// origin at the lower-left corner (see Screen.h). An object whose parent has
// no RectTransform is placed in world space directly.
#include "platform/engine/GameObject.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class Canvas;
class CanvasGroup;
class RectMask2D;
class Graphic;

class RectTransform final : public UIBehaviour {
public:
    // The UI components on this object that the tree walks look at (the
    // first of each kind, enabled or not).
    struct UiParts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        Graphic* graphic = nullptr;
    };

    RectTransform();
    ~RectTransform() override;
    UiRole uiRole() const override { return UiRole::RectTransform; }

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    Vec2 localScale() const { return m_localScale; }
    // Degrees, counter-clockwise about the screen axis.
    float localRotation() const { return m_localRotation; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v) { m_pivot = v; }
    void setAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
    void setAnchoredPositionX(float x) { m_anchoredPosition.x = x; }
    void setAnchoredPositionY(float y) { m_anchoredPosition.y = y; }
    void setSizeDelta(Vec2 v);
    void setLocalScale(Vec2 v) { m_localScale = v; }
    void setLocalRotation(float degrees) { m_localRotation = degrees; }
    // The lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // The rectangle in local space.
    Rect rect() const;
    Vec2 size() const { return ComputeSize(ParentSize()); }
    // The rectangle of the parent the anchors refer to (empty without one).
    RectTransform* parentRect() const;

    // The pivot in the parent's local space, and in world space.
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p);
    Vec2 position() const;
    void setPosition(Vec2 world);

    Affine2 localToParentMatrix() const;
    Affine2 localToWorldMatrix() const;
    // False when the object or a parent is scaled to nothing.
    bool worldToLocalMatrix(Affine2& out) const;
    Vec2 TransformPoint(Vec2 local) const { return localToWorldMatrix().Apply(local); }
    bool InverseTransformPoint(Vec2 world, Vec2& local) const;

    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vec2 (&corners)[4]) const;
    void GetWorldCorners(Vec2 (&corners)[4]) const;

    // Moves the object under another parent (none: a root of its scene) as
    // its last child. With `worldPositionStays` the pivot, rotation and
    // scale stay where they are on screen (the size still follows the
    // anchors); otherwise the local values are kept.
    void SetParent(RectTransform* newParent, bool worldPositionStays = true);
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Sibling order is the game object's; these forward to it.
    int GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
    void SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
    void SetAsLastSibling() { gameObject().SetAsLastSibling(); }
    void SetAsFirstSibling() { gameObject().SetAsFirstSibling(); }
    size_t childCount() const { return gameObject().childCount(); }
    // The RectTransform of a child, or null when it has none.
    RectTransform* GetChild(size_t index) const;

    // The RectTransform of an object, or null; quick when it is the first
    // component, as objects made for the UI have it.
    static RectTransform* Of(const GameObject& object);
    // Looked up again only when the object's components changed.
    const UiParts& uiParts() const;

    // The size follows from the parent's size this way.
    Vec2 ComputeSize(Vec2 parentSize) const;
    // rect and localToParentMatrix for a known parent rectangle (tree walks
    // pass it down instead of asking up the chain).
    Rect RectFor(const Rect& parentRect) const;
    Affine2 LocalToParentMatrixFor(const Rect& parentRect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    Vec2 ParentSize() const;
    Rect ParentRectOrEmpty() const;
    Vec2 AnchorReference(const Rect& parent) const;
    // The size may have changed: tell the components of this object and
    // go on with the children.
    void SizeMayHaveChanged() { PropagateSize(size()); }
    void PropagateSize(Vec2 newSize);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100, 100};
    Vec2 m_localScale{1, 1};
    float m_localRotation = 0;

    Vec2 m_knownSize;  // the size the components last heard of
    // The components seen when m_parts was filled: their number and the last
    // one (components are only appended or removed, so these change with any change).
    mutable UiParts m_parts;
    mutable size_t m_partsCount = static_cast<size_t>(-1);
    mutable ObjectHandle m_partsLast;
    mutable Ref<GameObject> m_parentObject;
    mutable Ref<RectTransform> m_parentRect;
};

}  // namespace cvx
