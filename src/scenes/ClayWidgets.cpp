/*
 * Builds the clay look's widgets from nested rectangles, a few sliced white sprites and tints.
 * Card is the base: it lays a shadow and then a face inside a rectangle, and the buttons, slider
 * knob and popup card put their content on or around that face. Button components sit on the outer
 * object and take the face as their target graphic, with ImageButton beside them holding the
 * pointers callers need. Icons are drawn for the screen scale at the moment they are built, while
 * the rounded shapes stretch one shared picture. MakePopupFrame builds a window's tree, and
 * ConfigurePanel then hands its parts to the panel that animates it.
 */
#include "scenes/ClayWidgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/i18n/FontLocator.h"
#include "platform/ui/Screen.h"
#include "scenes/ClaySprites.h"
#include "ui/IconTitleRow.h"

namespace cvx::layout {

// Averages the two ratios as logarithms, which gives their geometric mean: a 3840×1080 screen has
// ratios 2 and 1, so the logs 1 and 0 average to 0.5 and the scale is about 1.41.
float UiScale() {
    // A size of zero would make log2 minus infinity, so each side counts as at least one pixel.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    return std::clamp(std::exp2(0.5f * std::log2(w / 1920.0f) + 0.5f * std::log2(h / 1080.0f)), 0.25f, 4.0f);
}

// The multiplier shrinks the sprite's 96-pixel border to the wanted corner: 48 units give 96 / 48
// = 2. The corner is a divisor, so it must be above zero.
Image* Rounded(RectTransform& rt, Color color, float corner, bool raycastTarget) {
    Image* image = ColorImage(rt, color, raycastTarget);
    image->setSprite(RoundedRectSprite());
    image->setType(Image::Type::Sliced);
    image->setPixelsPerUnitMultiplier(static_cast<float>(kRoundCornerPixels) / corner);
    return image;
}

Image* SoftShadow(GameObject& parent, float corner, float drop, Color color) {
    // The shadow's blur grows with the corner, as the sliced picture has it.
    const float multiplier = static_cast<float>(kRoundCornerPixels) / corner;
    // Works out to half the corner: 36 units give a multiplier of 2.67 and a blur of 18. The
    // rectangle has to grow by exactly this much for the shadow's shape to match the face above
    // it.
    const float blur = static_cast<float>(kShadowBlurPixels) / multiplier;
    RectTransform* shadow = Fill(parent, "Shadow");
    // The drop is taken from both offsets, so the shadow moves down without changing size. With
    // blur 18 and drop 8 it reaches 26 below the parent and 10 above.
    shadow->setOffsetMin({-blur, -blur - drop});
    shadow->setOffsetMax({blur, blur - drop});
    Image* s = ColorImage(*shadow, color, false);
    s->setSprite(SoftShadowSprite());
    s->setType(Image::Type::Sliced);
    s->setPixelsPerUnitMultiplier(multiplier);
    return s;
}

// The shadow is created before the face because later siblings draw on top. The face catches
// presses, so callers who use a card as plain decoration switch its raycast target off. A lift of
// zero or less leaves the shadow out.
Image* Card(RectTransform& rt, Color face, float radius, float lift) {
    if (lift > 0) SoftShadow(rt.gameObject(), radius, lift, kShadow);
    return Rounded(*Fill(rt.gameObject(), "Face"), face, radius, true);
}

// Turns layout units into whole pixels: 48 units on a 2560×1440 screen, at scale 1.33, ask for 64
// pixels. At least one pixel is requested however small the size.
Sprite IconOf(const std::string& icon, float size) {
    return IconSprite(icon.c_str(), std::max(1, static_cast<int>(std::lround(size * UiScale()))));
}

// The image takes no raycasts, so a press on the icon reaches the face behind it.
Image* Icon(GameObject& parent, const std::string& name, const std::string& icon, float size, Color tint, Vec2 at) {
    RectTransform* rt = Rect(parent, name, {size, size});
    rt->setAnchoredPosition(at);
    Image* image = ColorImage(*rt, tint, false);
    image->setSprite(IconOf(icon, size));
    image->setPreserveAspect(true);
    return image;
}

Text* TermLabel(RectTransform& rt, const std::string& term, float fontSize, Color color, TextAnchor alignment) {
    Text* text = Label(rt, "", fontSize, color);
    text->setTerm(term);
    text->setAlignment(alignment);
    return text;
}

// The tints go to the face alone, so an icon or title over it keeps its own colour. The normal
// colour stays at the ColorBlock's default.
void StyleButton(Selectable& button, Graphic& face) {
    button.setTargetGraphic(&face);
    ColorBlock colors;
    colors.highlightedColor = {0.97f, 0.97f, 0.97f, 1};
    colors.pressedColor = {0.86f, 0.86f, 0.86f, 1};
    colors.selectedColor = {1, 1, 1, 1};
    colors.disabledColor = {0.8f, 0.8f, 0.8f, 0.5f};
    button.setColors(colors);
}

// The title has three layouts: inset by 24 units without an icon, stacked under an icon, or left
// full size for IconTitleRow to arrange beside one. The row needs both the icon and the label, so
// it is set up after the label exists.
ImageButton* ClayButton(GameObject& parent, const std::string& name, Vec2 size, const std::string& titleTerm,
                        const ButtonLook& look) {
    RectTransform* rt = Rect(parent, name, size);
    Image* face = Card(*rt, look.face, look.radius, look.lift);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *face);

    GameObject& inner = face->gameObject();
    RectTransform* title = Fill(inner, "Title");
    if (!look.icon.empty()) {
        if (look.iconAbove) {
            // Icon and title stacked as one block in the middle.
            const float titleHeight = look.fontSize * 1.4f;
            const float block = look.iconSize + 20 + titleHeight;
            // Both parts are placed from the block's middle. With icon 48 and font 36 the title is
            // 50.4 high and the block 118.4, so the icon's centre is at 35.2 and the title's at
            // -34, which leaves the 20-unit gap between them.
            Icon(inner, "Icon", look.icon, look.iconSize, look.ink, {0, block * 0.5f - look.iconSize * 0.5f});
            title->setAnchors({0, 0.5f}, {1, 0.5f});
            title->setSizeDelta({-48, titleHeight});
            title->setAnchoredPosition({0, -block * 0.5f + titleHeight * 0.5f});
        }
    } else {
        title->setOffsetMin({24, 0});
        title->setOffsetMax({-24, 0});
    }
    Text* label = TermLabel(*title, titleTerm, look.fontSize, look.ink);
    label->setAlignment(TextAnchor::MiddleCenter);
    if (!look.icon.empty() && !look.iconAbove) {
        // Icon and title centred as one group, however long the translation.
        Image* icon = Icon(inner, "Icon", look.icon, look.iconSize, look.ink, {0, 0});
        // The radius is passed on capped at 32: a radius of 20 stays 20, while 36 becomes 32.
        inner.AddComponent<IconTitleRow>()->Configure(*icon->rectTransform(), *label, 16,
                                                        std::min(look.radius, 32.0f));
    }

    auto* imageButton = rt->gameObject().AddComponent<ImageButton>();
    imageButton->m_button = button;
    imageButton->m_text = label;
    return imageButton;
}

// A card whose radius is half its side is a circle, and the icon gets half the diameter: 104 gives
// a 52-unit icon. There is no title, so m_text is left unset.
ImageButton* RoundIconButton(GameObject& parent, const std::string& name, float diameter, const std::string& icon,
                             Color face, Color ink) {
    RectTransform* rt = Rect(parent, name, {diameter, diameter});
    Image* faceImage = Card(*rt, face, diameter * 0.5f, 6);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *faceImage);
    Icon(faceImage->gameObject(), "Icon", icon, diameter * 0.5f, ink);
    auto* imageButton = rt->gameObject().AddComponent<ImageButton>();
    imageButton->m_button = button;
    return imageButton;
}

Slider* SlimSlider(RectTransform& rt, float trackHeight, float handleSize, Color trackColor) {
    // Fully transparent, but it gives presses beside the thin track something to hit.
    ColorImage(rt, {1, 1, 1, 0});
    // The track is shorter by one handle so the knob stays inside at both ends: width 400 and
    // handle 40 give a track of 360. The width is read from sizeDelta, so the rectangle needs a
    // fixed width set before this call.
    RectTransform* track = Rect(rt.gameObject(), "Track", {rt.sizeDelta().x - handleSize, trackHeight});
    Rounded(*track, trackColor, trackHeight * 0.5f, false);
    RectTransform* fillArea = Fill(track->gameObject(), "FillArea");
    RectTransform* fill = Fill(fillArea->gameObject(), "Fill");
    Rounded(*fill, kAccent, trackHeight * 0.5f, false);
    RectTransform* handleArea = Fill(track->gameObject(), "HandleArea");
    // The height is what the handle has beyond the track, since it stretches over the track's
    // height: with track 12 and handle 40, 12 + 28 makes it 40 high and therefore round.
    RectTransform* handle = Rect(handleArea->gameObject(), "Handle", {handleSize, handleSize - trackHeight});
    Image* knob = Card(*handle, kCard, handleSize * 0.5f, 4);
    auto* slider = rt.gameObject().AddComponent<Slider>();
    slider->setFillRect(fill);
    slider->setHandleRect(handle);
    StyleButton(*slider, *knob);
    return slider;
}

GameObject* Marker(GameObject& button, float buttonDiameter) {
    // The marker is 30% of the button but never under 24 units, a floor that applies to buttons
    // smaller than 80.
    const float d = std::max(24.0f, buttonDiameter * 0.3f);
    RectTransform* rt = Rect(button, "NewMarker", {d, d});
    rt->setAnchors({1, 1}, {1, 1});
    rt->setAnchoredPosition({-d * 0.3f, -d * 0.3f});
    // A white ring sets the dot off from any face.
    Rounded(*rt, kCard, d * 0.5f, false);
    // Eight units less than the ring leave a 4-unit white rim all round.
    RectTransform* dot = Rect(rt->gameObject(), "Dot", {d - 8, d - 8});
    Rounded(*dot, kMarker, (d - 8) * 0.5f, false);
    return &rt->gameObject();
}

PopupFrame MakePopupFrame(GameObject& parent, const std::string& name, Vec2 cardSize, const std::string& icon,
                          const std::string& titleTerm) {
    PopupFrame frame;
    frame.root = Fill(parent, name);
    frame.group = frame.root->gameObject().AddComponent<CanvasGroup>();

    // Made before the card so it lies beneath it. The card's face catches presses of its own, so
    // the backdrop gets those that land outside the card.
    RectTransform* backdrop = Fill(frame.root->gameObject(), "Backdrop");
    Image* dim = ColorImage(*backdrop, kBackdrop);
    auto* backdropButton = backdrop->gameObject().AddComponent<Button>();
    backdropButton->setTransition(Selectable::Transition::None);
    backdropButton->setTargetGraphic(dim);
    frame.closeButtons.push_back(backdropButton);

    frame.content = Rect(frame.root->gameObject(), "Card", cardSize);
    frame.contentGroup = frame.content->gameObject().AddComponent<CanvasGroup>();
    Card(*frame.content, kGround, 48, 18);

    GameObject& card = frame.content->gameObject();
    const float top = cardSize.y * 0.5f;
    RectTransform* badge = Rect(card, "Badge", {96, 96});
    badge->setAnchoredPosition({-cardSize.x * 0.5f + 56 + 48, top - 56 - 48});
    Rounded(*badge, kAccent, 48, false);
    Icon(badge->gameObject(), "Icon", icon, 56, kCard);

    RectTransform* title = Rect(card, "Title", {cardSize.x - 56 - 96 - 32 - 160, 96});
    // On a 1200-wide card the title is 856 wide and runs from -420 to 436; the close button starts
    // at 464, so the two stay 28 units apart.
    title->setAnchoredPosition({-cardSize.x * 0.5f + 56 + 96 + 28 + title->sizeDelta().x * 0.5f, top - 56 - 48});
    TermLabel(*title, titleTerm, 52, kInk, TextAnchor::MiddleLeft);

    ImageButton* close = RoundIconButton(card, "Close", 88, "close", kCard, kInk);
    RectTransform::Of(close->gameObject())->setAnchoredPosition({cardSize.x * 0.5f - 48 - 44, top - 56 - 48});
    close->m_clickSound = ESound::BUTTON;
    frame.closeButtons.push_back(close->m_button.get());

    frame.body = Rect(card, "Body", {cardSize.x - 112, cardSize.y - 56 - 96 - 40 - 56});
    // The shift makes up for the header: on an 800-high card the body is 552 high and centred at
    // -68, so it starts 192 below the top (56 + 96 + 40) and ends 56 above the bottom.
    frame.body->setAnchoredPosition({0, -(96 + 40) * 0.5f});
    return frame;
}

// The curves are created on the first call and shared by every panel configured here, so changing
// one through a panel would change them all.
void ConfigurePanel(ClayvoxenUIPanel& panel, const PopupFrame& frame) {
    panel._canvasGroup = frame.group;
    panel._contentToScale = frame.content;
    panel._contentToFade = frame.contentGroup;
    // A little overshoot on the way in, a quick settle on the way out.
    static const auto up = std::make_shared<AnimationCurveHolder>(AnimationCurve({
        {0.0f, 0.86f, 0, 0.9f}, {0.65f, 1.03f, 0, 0}, {1.0f, 1.0f, 0, 0}}));
    static const auto down = std::make_shared<AnimationCurveHolder>(AnimationCurve::EaseInOut(0, 1, 1, 0.9f));
    panel._scaleCurve = up;
    panel._scaleCurveDown = down;
}

std::string TitleFontPath() { return FontLocator::Find("KaushanScript-Regular.otf").string(); }

}  // namespace cvx::layout
