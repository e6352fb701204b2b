#include "scenes/TransitionLayout.h"

#include "platform/ui/CanvasGroup.h"
#include "scenes/ClaySprites.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/Transition.h"

namespace cvx::layouts {

void BuildTransition(GameObject& root) {
    layout::RootCanvas(root, 30000);  // above every screen and dialog
    auto* group = root.AddComponent<CanvasGroup>();

    // The fill catches every touch while the overlay is up.
    layout::ColorImage(*layout::Fill(root, "Fill"), layout::kGround);

    // The mascot on a clay disc above the app's name.
    RectTransform* logo = layout::Rect(root, "Logo", {520, 300});
    RectTransform* badge = layout::Rect(logo->gameObject(), "Badge", {200, 200});
    badge->setAnchoredPosition({0, 50});
    layout::Rounded(*badge, layout::kAccent, 100, false);
    RectTransform* mascot = layout::Rect(badge->gameObject(), "Mascot", {136, 136});
    layout::ColorImage(*mascot, layout::kGround, false)->setSprite(layout::IconSprite("mascot", 272));
    RectTransform* name = layout::Rect(logo->gameObject(), "Name", {520, 80});
    name->setAnchoredPosition({0, -110});
    layout::Label(*name, "Clayvoxen", 64, layout::kInk);

    auto* transition = root.AddComponent<Transition>();
    transition->m_group = group;
    transition->m_canvas = root.GetComponent<Canvas>();
    transition->m_logo = logo;
}

}  // namespace cvx::layouts
