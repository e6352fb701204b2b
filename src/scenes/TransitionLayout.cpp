#include "scenes/TransitionLayout.h"

#include "platform/ui/CanvasGroup.h"
#include "scenes/LayoutKit.h"
#include "shell/Transition.h"

namespace cvx::layouts {

void BuildTransition(GameObject& root) {
    layout::RootCanvas(root, 30000);  // above every screen and dialog
    auto* group = root.AddComponent<CanvasGroup>();

    // The fill catches every touch while the overlay is up.
    layout::ColorImage(*layout::Fill(root, "Fill"), layout::kGround);

    RectTransform* logo = layout::Rect(root, "Logo", {520, 220});
    RectTransform* badge = layout::Rect(logo->gameObject(), "Badge", {160, 160});
    badge->setAnchoredPosition({0, 40});
    badge->setLocalRotation(-8);
    layout::ColorImage(*badge, layout::kAccent, false);
    RectTransform* name = layout::Rect(logo->gameObject(), "Name", {520, 80});
    name->setAnchoredPosition({0, -90});
    layout::Label(*name, "Clayvoxen", 64, layout::kInk);

    auto* transition = root.AddComponent<Transition>();
    transition->m_group = group;
    transition->m_canvas = root.GetComponent<Canvas>();
    transition->m_logo = logo;
}

}  // namespace cvx::layouts
