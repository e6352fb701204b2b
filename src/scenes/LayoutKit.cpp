/*
 * Builds the basic pieces of a UI tree: each helper creates a child or adds components to an
 * existing object, sets them up and returns the pointer for further tuning. Rect and Fill make the
 * rectangles, and ColorImage and Label then put a graphic on one.
 */
#include "scenes/LayoutKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace cvx::layout {

RectTransform* Rect(GameObject& parent, const std::string& name, Vec2 size) {
    auto* rt = parent.CreateChild(name)->AddComponent<RectTransform>();
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setSizeDelta(size);
    return rt;
}

RectTransform* Fill(GameObject& parent, const std::string& name) {
    auto* rt = parent.CreateChild(name)->AddComponent<RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    // A zero delta over fully stretched anchors keeps the child at its parent's size; callers
    // inset it afterwards through the offsets.
    rt->setSizeDelta({0, 0});
    return rt;
}

RectTransform* RootCanvas(GameObject& object, int sortingOrder) {
    auto* rt = object.GetComponent<RectTransform>();
    // An existing rectangle is reused, so an object that already has one does not get a second.
    if (!rt) rt = object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>()->setSortingOrder(sortingOrder);
    auto* scaler = object.AddComponent<CanvasScaler>();
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1920, 1080});
    scaler->setScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->setMatchWidthOrHeight(0.5f);
    return rt;
}

Image* ColorImage(RectTransform& rt, Color color, bool raycastTarget) {
    auto* image = rt.gameObject().AddComponent<Image>();
    image->setColor(color);
    image->setRaycastTarget(raycastTarget);
    return image;
}

Text* Label(RectTransform& rt, const std::string& content, float fontSize, Color color) {
    auto* text = rt.gameObject().AddComponent<Text>();
    text->setText(content);
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    return text;
}

}  // namespace cvx::layout
