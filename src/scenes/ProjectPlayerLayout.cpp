/*
 * Builds a film player as a dark card with a clipped view, a picture fitted inside it and, if the
 * look asks for them, a range badge and a close button. The player component drives the picture
 * through the image and the fitter it is given here. The root is returned switched off, so nothing
 * shows until it is activated.
 */
#include "scenes/ProjectPlayerLayout.h"

#include "platform/ui/RectMask2D.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"

namespace cvx::layouts {

namespace {
constexpr Color kScreen{0.13f, 0.10f, 0.08f, 1.0f};  // a dark, warm movie ground
}

ProjectPlayer* BuildProjectPlayer(GameObject& parent, const std::string& name, Vec2 size,
                                  const ProjectPlayerLook& look) {
    RectTransform* root = layout::Rect(parent, name, size);
    layout::Card(*root, kScreen, look.corner, 8);
    // The dark face shows as a bezel around the picture.
    RectTransform* view = layout::Fill(root->gameObject(), "View");
    // Insetting the view by the bezel on all four sides makes each dimension of the picture area
    // smaller than the given size by twice the bezel.
    view->setOffsetMin({look.bezel, look.bezel});
    view->setOffsetMax({-look.bezel, -look.bezel});
    view->gameObject().AddComponent<RectMask2D>();

    RectTransform* pictureRt = layout::Fill(view->gameObject(), "Picture");
    auto* picture = pictureRt->gameObject().AddComponent<RawImage>();
    picture->setRaycastTarget(false);
    auto* fitter = pictureRt->gameObject().AddComponent<AspectRatioFitter>();
    // The whole frame stays visible, and where its shape differs from the view the dark card shows
    // at two sides. The 16:9 set below is the starting ratio.
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->setAspectRatio(16.0f / 9.0f);

    auto* player = root->gameObject().AddComponent<ProjectPlayer>();
    player->m_image = picture;
    player->m_aspectFitter = fitter;

    // The badge and the close button are optional, and the player's member for either is assigned
    // only when it is built. Both start hidden on their own, so activating the root does not bring
    // them up.
    if (look.rangeIndicator) {
        RectTransform* range = layout::Rect(root->gameObject(), "Range", {300, 64});
        range->setAnchors({0, 1}, {0, 1});
        range->setPivot({0, 1});
        range->setAnchoredPosition({20, -20});
        layout::Rounded(*range, layout::kAccent, 32, false);
        RectTransform* label = layout::Fill(range->gameObject(), "Label");
        label->setOffsetMin({16, 0});
        label->setOffsetMax({-16, 0});
        layout::TermLabel(*label, "PLAYING_RANGE", 30, layout::kCard);
        range->gameObject().SetActive(false);
        player->m_rangeIndicator = &range->gameObject();
    }
    if (look.closeButton) {
        ImageButton* close = layout::RoundIconButton(root->gameObject(), "Close", 88, "close", layout::kCard,
                                                     layout::kInk);
        RectTransform* rt = RectTransform::Of(close->gameObject());
        rt->setAnchors({1, 1}, {1, 1});
        rt->setPivot({1, 1});
        rt->setAnchoredPosition({-20, -20});
        close->gameObject().SetActive(false);
        player->m_hideButton = close;
    }
    // Idle until a screen plays something.
    root->gameObject().SetActive(false);
    return player;
}

}  // namespace cvx::layouts
