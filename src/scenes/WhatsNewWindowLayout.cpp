/*
 * Builds the popup that presents a version: a pill with the version, a text, three feature tiles
 * and an OK button. The text's length depends on the language, so a RoomForText component watches
 * over it and reports the extra height through a callback, which enlarges card and body and shifts
 * the header. The BasePupupWindow component is added at the end and gets every button that closes
 * the window.
 */
#include "scenes/WhatsNewWindowLayout.h"

#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/VersionUI.h"
#include "shell/WhatsNewUI.h"
#include "ui/RoomForText.h"

namespace cvx::layouts {

using namespace layout;

BasePupupWindow* BuildWhatsNewWindow(GameObject& parent) {
    constexpr Vec2 kCardSize{1080, 800};
    constexpr float kWidth = 940;
    PopupFrame frame = MakePopupFrame(parent, "WhatsNewWindow", kCardSize, "sparkle", "WHATSNEW");
    GameObject& body = frame.body->gameObject();
    body.AddComponent<WhatsNewUI>();

    // The version this is about, on a small pill.
    RectTransform* version = layout::Rect(body, "Version", {300, 52});
    version->setAnchors({0, 1}, {0, 1});
    version->setPivot({0, 0.5f});
    version->setAnchoredPosition({0, -20});
    Rounded(*version, kAccentSoft, 26, false);
    Label(*Fill(version->gameObject(), "Text"), "", 28, kAccent);
    // The component has to sit on the object with the label, so the name given to Find must match
    // the child made just above.
    version->gameObject().Find("Text")->AddComponent<VersionUI>();

    RectTransform* text = layout::Rect(body, "Content", {kWidth, 150});
    text->setAnchors({0.5f, 1}, {0.5f, 1});
    // Tight by design: the box covers 65 to 215 below the body's top and the tiles begin at 218,
    // so a longer text needs the room made further down.
    text->setAnchoredPosition({0, -140});
    Text* content = TermLabel(*text, "WHATSNEW_CONTENT", 34, kInk, TextAnchor::UpperLeft);
    std::vector<RectTransform*> tiles;

    // What the version brings, one tile each.
    struct Feature {
        const char* name;
        const char* icon;
        const char* term;
        Color tone;
    };
    const Feature features[] = {
        {"Greenscreen", "greenscreen", "GREENSCREEN", kSage},
        {"Gif", "gif", "GIF", kAccent},
        {"FullProject", "archive", "FULL_PROJECT", {0.93f, 0.66f, 0.30f, 1}},
    };
    // Three tiles and two gaps make 3 * 290 + 2 * 35 = 940, the width of the text above.
    constexpr float kTile = 290, kGap = 35;
    for (int i = 0; i < 3; ++i) {
        const Feature& f = features[i];
        RectTransform* tile = layout::Rect(body, f.name, {kTile, 200});
        tile->setAnchors({0.5f, 1}, {0.5f, 1});
        // Subtracting 1 centres the row: the tiles land at -325, 0 and 325. This and the loop's
        // bound hold for three features only.
        tile->setAnchoredPosition({(static_cast<float>(i) - 1) * (kTile + kGap), -318});
        Image* face = Card(*tile, kCard, 36, 6);
        RectTransform* dot = layout::Rect(face->gameObject(), "IconWash", {96, 96});
        dot->setAnchoredPosition({0, 36});
        Rounded(*dot, f.tone, 48, false);
        Icon(dot->gameObject(), "Icon", f.icon, 54, kCard);
        RectTransform* title = layout::Rect(face->gameObject(), "Title", {kTile - 30, 60});
        title->setAnchoredPosition({0, -60});
        TermLabel(*title, f.term, 32, kInk);
        tiles.push_back(tile);
    }
    // A translation longer than the box pushes the tiles down and grows the
    // card (about its middle: the header rises by half as much).
    auto* room = text->gameObject().AddComponent<RoomForText>();
    room->Configure(*content, tiles, 20);
    RectTransform* card = frame.content;
    // The resting positions are stored with the parts, so each call starts from them and repeated
    // calls do not add up. A part that is not found is left out.
    std::vector<std::pair<Ref<RectTransform>, Vec2>> header;
    for (const char* part : {"Badge", "Title", "Close"})
        if (GameObject* o = card->gameObject().Find(part))
            if (RectTransform* rt = RectTransform::Of(*o)) header.emplace_back(rt, rt->anchoredPosition());
    const Vec2 cardSize = card->sizeDelta(), bodySize = frame.body->sizeDelta();
    room->onExtra = [card = Ref<RectTransform>(card), bodyRect = Ref<RectTransform>(frame.body), header, cardSize,
                     bodySize](float extra) {
        // With an extra of 100 the card grows from 800 to 900, its top edge rises by 50, and the
        // header parts follow by the same 50. An extra of 0 restores the original layout.
        if (card) card->setSizeDelta({cardSize.x, cardSize.y + extra});
        if (bodyRect) bodyRect->setSizeDelta({bodySize.x, bodySize.y + extra});
        for (const auto& [rt, at] : header)
            if (rt) rt->setAnchoredPosition({at.x, at.y + extra * 0.5f});
    };

    ImageButton* ok = ClayButton(body, "Ok", {320, 96}, "OK", {.face = kAccent, .ink = kCard, .radius = 48, .fontSize = 38, .icon = "check", .iconSize = 44});
    RectTransform* okRt = RectTransform::Of(ok->gameObject());
    // Anchored to the body's bottom edge, so the button moves down by itself when the body grows.
    okRt->setAnchors({0.5f, 0}, {0.5f, 0});
    okRt->setAnchoredPosition({0, 40});

    auto* window = frame.root->gameObject().AddComponent<BasePupupWindow>();
    ConfigurePanel(*window, frame);
    // The assignment replaces the whole list, so OK has to be appended after it.
    window->_closeButtons.assign(frame.closeButtons.begin(), frame.closeButtons.end());
    window->_closeButtons.push_back(ok->m_button);
    return window;
}

}  // namespace cvx::layouts
