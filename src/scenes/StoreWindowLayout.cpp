/*
 * Builds the store popup under a given parent: two edition tiles side by side, a pill for what is
 * to come and a button that opens the store link. The running edition is read once while building,
 * so the check mark on its tile is fixed from then on. The window component on the frame's root is
 * set up last and returned.
 */
#include "scenes/StoreWindowLayout.h"

#include "model/ClayvoxenRuntimeConfig.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/StartMenu.h"
#include "shell/StoreUI.h"
#include "ui/TextLinkButton.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// One edition: its name, an icon, and a check when it is the one running.
void EditionTile(GameObject& body, const char* name, const char* title, const char* icon, Color tone, float x,
                 bool current) {
    RectTransform* tile = layout::Rect(body, name, {440, 300});
    tile->setAnchors({0.5f, 1}, {0.5f, 1});
    // The tile is placed by its centre, so with a height of 300 it covers 30 to 330 units below
    // the body's top.
    tile->setAnchoredPosition({x, -180});
    Image* face = Card(*tile, kCard, 40, 8);
    RectTransform* wash = layout::Rect(face->gameObject(), "IconWash", {120, 120});
    wash->setAnchoredPosition({0, 50});
    Rounded(*wash, tone, 60, false);
    Icon(wash->gameObject(), "Icon", icon, 66, kCard);
    RectTransform* label = layout::Rect(face->gameObject(), "Title", {400, 70});
    label->setAnchoredPosition({0, -80});
    Label(*label, title, 34, kInk);
    if (current) {
        RectTransform* check = layout::Rect(face->gameObject(), "Current", {64, 64});
        check->setAnchors({1, 1}, {1, 1});
        // The round mark is 64 across, so its edge stays 12 units inside the card's corner on both
        // sides.
        check->setAnchoredPosition({-44, -44});
        Rounded(*check, kAccent, 32, false);
        Icon(check->gameObject(), "Icon", "check", 40, kCard);
    }
}

}  // namespace

BasePupupWindow* BuildStoreWindow(GameObject& parent) {
    constexpr Vec2 kCardSize{1080, 800};
    PopupFrame frame = MakePopupFrame(parent, "StoreWindow", kCardSize, "shop", "Clayvoxen");
    GameObject& body = frame.body->gameObject();
    body.AddComponent<StoreUI>();

    const bool education = ClayvoxenRuntimeConfig::isEducation();
    // The two tiles get opposite values of the same flag, so exactly one of them shows the check.
    // At 440 wide and 240 from the middle they leave a gap of 40.
    EditionTile(body, "Normal", "Clayvoxen", "film", kAccent, -240, !education);
    EditionTile(body, "Education", "Clayvoxen Education", "star", kSage, 240, education);

    // More is on the way: the maker's pages tell what.
    RectTransform* soon = layout::Rect(body, "ComingSoon", {360, 60});
    soon->setAnchors({0.5f, 1}, {0.5f, 1});
    // The pill's top edge is at 355, which is 25 units below the tiles.
    soon->setAnchoredPosition({0, -385});
    Rounded(*soon, kAccentSoft, 30, false);
    TermLabel(*Fill(soon->gameObject(), "Text"), "COMING_SOON", 30, kAccent);

    ImageButton* open = ClayButton(body, "Open", {400, 96}, "OPEN",
                                   {.face = kAccent, .ink = kCard, .radius = 48, .fontSize = 38, .icon = "shop", .iconSize = 44});
    RectTransform* openRt = RectTransform::Of(open->gameObject());
    openRt->setAnchors({0.5f, 0}, {0.5f, 0});
    openRt->setAnchoredPosition({0, 44});
    // The store's pages open like any of the maker's links.
    auto* link = open->gameObject().AddComponent<TextLinkButton>();
    // The link uses the button that ClayButton already made, so no second one is added to the
    // object.
    link->m_button = open->m_button;
    link->_linkURLType = ELinkURL::Store;
    link->m_clickSound = ESound::NONE;  // the button plays its own

    auto* window = frame.root->gameObject().AddComponent<BasePupupWindow>();
    ConfigurePanel(*window, frame);
    // The buttons are copied because the frame is gone when this function returns.
    window->_closeButtons.assign(frame.closeButtons.begin(), frame.closeButtons.end());
    return window;
}

}  // namespace cvx::layouts
