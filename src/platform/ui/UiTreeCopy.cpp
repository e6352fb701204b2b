/*
 * Copies a UI tree in two passes. The first creates objects and components top down and records
 * each original with its copy; the second uses those pairs to point references at the copies,
 * which can only be done once all of them exist. Both passes run between the engine's BeginBuild
 * and EndBuild.
 */
#include "platform/ui/UiTreeCopy.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cvx {

namespace {

void CopyRect(const RectTransform& from, RectTransform& to) {
    to.setAnchors(from.anchorMin(), from.anchorMax());
    to.setPivot(from.pivot());
    to.setSizeDelta(from.sizeDelta());
    to.setAnchoredPosition(from.anchoredPosition());
    to.setLocalScale(from.localScale());
    to.setLocalRotation(from.localRotation());
}

// The part shared by images, raw images and labels; their own copy functions call it first.
void CopyGraphic(const Graphic& from, Graphic& to) {
    to.setColor(from.color());
    to.setTint(from.tint());
    to.setRaycastTarget(from.raycastTarget());
    to.setMaterial(from.material());
}

void CopyImage(const Image& from, Image& to) {
    CopyGraphic(from, to);
    to.setSprite(from.sprite());
    to.setType(from.type());
    to.setPreserveAspect(from.preserveAspect());
    to.setFillMethod(from.fillMethod());
    to.setFillOrigin(from.fillOrigin());
    to.setFillAmount(from.fillAmount());
    to.setPixelsPerUnitMultiplier(from.pixelsPerUnitMultiplier());
}

void CopyRawImage(const RawImage& from, RawImage& to) {
    CopyGraphic(from, to);
    to.setTexture(from.texture());
    to.setUvRect(from.uvRect());
}

void CopyText(const Text& from, Text& to) {
    CopyGraphic(from, to);
    to.setText(from.text());
    to.setTerm(from.term());
    to.setFontSize(from.fontSize());
    to.setAlignment(from.alignment());
    to.setFont(from.font());
    to.setWrap(from.wrap());
}

void CopyGroup(const CanvasGroup& from, CanvasGroup& to) {
    to.setAlpha(from.alpha());
    to.setInteractable(from.interactable());
    to.setBlocksRaycasts(from.blocksRaycasts());
    to.setIgnoreParentGroups(from.ignoreParentGroups());
}

void CopyLayoutElement(const LayoutElement& from, LayoutElement& to) {
    to.setIgnoreLayout(from.ignoreLayout());
    to.setMinWidth(from.minWidth());
    to.setMinHeight(from.minHeight());
    to.setPreferredWidth(from.preferredWidth());
    to.setPreferredHeight(from.preferredHeight());
    to.setFlexibleWidth(from.flexibleWidth());
    to.setFlexibleHeight(from.flexibleHeight());
    to.setLayoutPriority(from.layoutPriority());
}

// The target graphic is left to Relink, since it may sit on a child that has not been copied yet.
void CopySelectable(const Selectable& from, Selectable& to) {
    to.setInteractable(from.interactable());
    to.setTransition(from.transition());
    to.setColors(from.colors());
}

// A new component like `c` on `to`, its plain settings copied; null for
// kinds that are not copied.
Component* AddLike(const Component& c, GameObject& to) {
    // The casts also match derived classes, so a component derived from one of these kinds is
    // copied as the plain kind. A new kind needs a branch here, and one in Relink if it refers to
    // other components.
    if (const auto* x = dynamic_cast<const RectTransform*>(&c)) {
        auto* y = to.AddComponent<RectTransform>();
        CopyRect(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const Image*>(&c)) {
        auto* y = to.AddComponent<Image>();
        CopyImage(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const RawImage*>(&c)) {
        auto* y = to.AddComponent<RawImage>();
        CopyRawImage(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const Text*>(&c)) {
        auto* y = to.AddComponent<Text>();
        CopyText(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const CanvasGroup*>(&c)) {
        auto* y = to.AddComponent<CanvasGroup>();
        CopyGroup(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const LayoutElement*>(&c)) {
        auto* y = to.AddComponent<LayoutElement>();
        CopyLayoutElement(*x, *y);
        return y;
    }
    if (const auto* x = dynamic_cast<const Toggle*>(&c)) {
        auto* y = to.AddComponent<Toggle>();
        CopySelectable(*x, *y);
        // Set without notifying, and before the toggle has a group; it joins one only in Relink.
        y->SetIsOnWithoutNotify(x->isOn());
        return y;
    }
    if (const auto* x = dynamic_cast<const Button*>(&c)) {
        auto* y = to.AddComponent<Button>();
        CopySelectable(*x, *y);
        return y;
    }
    return nullptr;
}

void CopySubtree(const GameObject& from, GameObject& to, UiTreeCopy& out) {
    to.SetActive(from.activeSelf());
    for (const auto& c : from.components()) {
        // A component about to be destroyed gets no copy and no pair, so a reference to it is
        // treated in Relink like one that leads outside the tree.
        if (c->isDestroyRequested()) continue;
        if (Component* made = AddLike(*c, to)) {
            // AddLike copies settings only; the enabled flag is common to all kinds and is carried
            // over here.
            made->setEnabled(c->enabled());
            out.copies.emplace_back(c.get(), made);
        }
    }
    // Children are created in the original's order, which is also their draw order.
    for (size_t i = 0; i < from.childCount(); ++i) {
        const GameObject& child = *from.GetChild(i);
        CopySubtree(child, *to.CreateChild(child.name()), out);
    }
}

template <class T>
T* Mapped(const UiTreeCopy& copy, const T* original) {
    // A null reference stays null; without this test it would still fall through to the last line,
    // but only after searching all pairs.
    if (!original) return nullptr;
    if (T* inside = copy.CopyOf(original)) return inside;
    return const_cast<T*>(original);  // outside the copied tree: shared
}

void Relink(UiTreeCopy& copy) {
    for (const auto& [from, to] : copy.copies) {
        // The pairs are held as plain components, so the casts pick out the buttons and toggles
        // and skip the rest.
        const auto* source = dynamic_cast<const Selectable*>(from);
        auto* target = dynamic_cast<Selectable*>(to);
        if (!source || !target) continue;
        // A target that is just the graphic on the widget's own object is not set explicitly. Any
        // other value is passed on: a child's graphic becomes the copied child's, one outside the
        // tree stays shared, and null stays null.
        if (Graphic* g = source->targetGraphic(); g != source->GetComponent<Graphic>())
            target->setTargetGraphic(Mapped(copy, g));
        if (const auto* t = dynamic_cast<const Toggle*>(source)) {
            // The static cast holds because AddLike makes a Toggle for every Toggle it copies.
            auto* u = static_cast<Toggle*>(target);
            u->setGraphic(Mapped(copy, t->graphic()));
            // The group is not mapped: groups are not among the copied kinds, so even one inside
            // the copied tree has no counterpart and the original is joined.
            u->setGroup(t->group());
        }
    }
}

}  // namespace

UiTreeCopy CopyUiTree(const GameObject& original, GameObject& parent) {
    UiTreeCopy copy;
    Engine& engine = Engine::Instance();
    // The build must be open before the root is created and closed only after Relink, so that the
    // components wake with their references already in place. A return added in between would have
    // to close it too.
    engine.BeginBuild();
    copy.root = parent.CreateChild(original.name());
    CopySubtree(original, *copy.root, copy);
    Relink(copy);
    engine.EndBuild(copy.root);
    return copy;
}

}  // namespace cvx
