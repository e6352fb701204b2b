/*
 * Builds the dialog's object tree under the given root and wires its parts into a Dialog
 * component. The message, the detail text and the action buttons form a column that sets the
 * card's height, while the shadow, card face, badge and close button opt out of the column and are
 * placed by anchors. Background pieces are created before the texts so they lie behind them. The
 * Dialog component comes last because it takes pointers to everything built before it.
 */
#include "scenes/DialogLayout.h"

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "scenes/ClaySprites.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/Dialog.h"

namespace cvx::layouts {

namespace {

constexpr float kCardWidth = 860;
constexpr float kCardCorner = 44;
constexpr float kButtonHeight = 112;  // a generous touch target at every screen size
constexpr Color kScrim{0.16f, 0.11f, 0.08f, 0.55f};
// Separate from layout::kShadow and denser, with an alpha of 0.30 against 0.22.
constexpr Color kShadow{0.25f, 0.14f, 0.08f, 0.30f};
constexpr Color kDestructive{0.70f, 0.19f, 0.16f, 1.0f};  // a deeper, redder clay
constexpr Color kQuiet{0.90f, 0.85f, 0.78f, 1.0f};        // the ground, one shade darker
constexpr Color kDetailInk{0.23f, 0.18f, 0.15f, 0.72f};

using layout::Rounded;

// A soft shadow under a rounded shape filling `parent`, outside its layout.
void ShadowUnder(GameObject& parent, float corner, float drop, Color color) {
    // Without this flag the parent's layout group would treat the shadow as one more row and move
    // the real content.
    layout::SoftShadow(parent, corner, drop, color)->gameObject().AddComponent<LayoutElement>()->setIgnoreLayout(true);
}

// A wide pill button with a soft shadow and a white title.
ImageButton* PillButton(GameObject& parent, const std::string& name, Color face) {
    GameObject* object = parent.CreateChild(name);
    object->AddComponent<RectTransform>();
    auto* element = object->AddComponent<LayoutElement>();
    // Equal minimum and preferred heights stop the stack from squeezing the button when space is
    // short.
    element->setMinHeight(kButtonHeight);
    element->setPreferredHeight(kButtonHeight);
    ShadowUnder(*object, kButtonHeight / 2, 6, kShadow);
    RectTransform* faceRt = layout::Fill(*object, "Face");
    // Half the height as the corner, 56 units, gives fully round ends.
    Image* faceImage = Rounded(*faceRt, face, kButtonHeight / 2, true);
    // The title is a sibling of the face, made after it so that it lies on top. Its side margins
    // keep the text away from the round ends.
    RectTransform* titleRt = layout::Fill(*object, "Title");
    titleRt->setOffsetMin({32, 0});
    titleRt->setOffsetMax({-32, 0});
    Text* title = layout::Label(*titleRt, "", 42, Color{1, 1, 1, 1});
    // The pill has a fixed height, so the title stays on one line.
    title->setWrap(false);

    auto* button = object->AddComponent<Button>();
    button->setTargetGraphic(faceImage);
    auto* imageButton = object->AddComponent<ImageButton>();
    imageButton->m_button = button;
    imageButton->m_text = title;
    return imageButton;
}

// The round close button in the card's upper right corner.
ImageButton* CloseButton(GameObject& card) {
    RectTransform* rt = layout::Rect(card, "Cancel", {104, 104});
    rt->setAnchors({1, 1}, {1, 1});
    // With the pivot in the same corner as the anchors, the offset below is simply a gap of 24
    // units from the card's top and right edges.
    rt->setPivot({1, 1});
    rt->setAnchoredPosition({-24, -24});
    rt->gameObject().AddComponent<LayoutElement>()->setIgnoreLayout(true);
    Image* face = Rounded(*rt, kQuiet, 52, true);
    RectTransform* iconRt = layout::Rect(rt->gameObject(), "Icon", {52, 52});
    Image* icon = layout::ColorImage(*iconRt, layout::kInk, false);
    // Drawn at 104 pixels for 52 units, so the icon has enough pixels up to a UI scale of 2. The
    // size is fixed and does not depend on the screen.
    icon->setSprite(layout::IconSprite("close", 104));
    auto* button = rt->gameObject().AddComponent<Button>();
    button->setTargetGraphic(face);
    auto* imageButton = rt->gameObject().AddComponent<ImageButton>();
    imageButton->m_button = button;
    return imageButton;
}

// The clay badge that sits on the card's top edge.
void Badge(GameObject& card) {
    RectTransform* ring = layout::Rect(card, "Badge", {168, 168});
    ring->setAnchors({0.5f, 1}, {0.5f, 1});
    // No offset from the top edge, so half of the ring, 84 units, stands above the card. The
    // column's top padding of 136 keeps the message clear of the lower half.
    ring->setAnchoredPosition({0, 0});
    ring->gameObject().AddComponent<LayoutElement>()->setIgnoreLayout(true);
    Rounded(*ring, layout::kGround, 84, false);
    // The disc is 32 units smaller than the ring, which leaves a rim 16 units wide in the card's
    // own colour.
    RectTransform* disc = layout::Rect(ring->gameObject(), "Disc", {136, 136});
    Rounded(*disc, layout::kAccent, 68, false);
    RectTransform* mascot = layout::Rect(disc->gameObject(), "Mascot", {92, 92});
    Image* icon = layout::ColorImage(*mascot, layout::kGround, false);
    icon->setSprite(layout::IconSprite("mascot", 184));
}

Text* WrappedLabel(GameObject& parent, const std::string& name, float fontSize, Color color, float height) {
    // The width can be zero because the column controls its children's widths and stretches them.
    RectTransform* rt = layout::Rect(parent, name, {0, height});
    Text* text = layout::Label(*rt, "", fontSize, color);
    text->setWrap(true);
    auto* element = rt->gameObject().AddComponent<LayoutElement>();
    // The row keeps this height however long the text is, so a longer message does not make the
    // card grow.
    element->setMinHeight(height);
    element->setPreferredHeight(height);
    return text;
}

// The scale starts at 0.86, peaks at 1.03 after 0.6 of the run and ends at 1. Each call makes a
// new holder.
std::shared_ptr<const AnimationCurveHolder> ScaleUpCurve() {
    // From a little small to a touch past full size, settling at 1.
    return std::make_shared<AnimationCurveHolder>(AnimationCurve({{0, 0.86f, 0, 0.6f}, {0.6f, 1.03f, 0, 0}, {1, 1, 0, 0}}));
}

}  // namespace

void BuildDialog(GameObject& root) {
    // Must run before the Dialog is wired, which fetches the Canvas from this same root.
    layout::RootCanvas(root, kDialogSortingOrder);
    auto* group = root.AddComponent<CanvasGroup>();
    // The dialog is built fully transparent, so it does not flash on screen before it is shown.
    group->setAlpha(0);

    // The scrim dims the screen and keeps every touch from it while the dialog shows.
    layout::ColorImage(*layout::Fill(root, "Scrim"), kScrim);

    // The height of 400 is only a start value; the size fitter below replaces it with the column's
    // preferred height.
    RectTransform* content = layout::Rect(root, "Content", {kCardWidth, 400});
    auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    // The side padding of 72 leaves 860 - 144 = 716 units for the texts and buttons.
    column->setPadding({72, 72, 136, 64});
    column->setSpacing(28);
    column->setChildControlWidth(true);
    column->setChildControlHeight(true);
    column->setChildForceExpandWidth(true);
    column->setChildForceExpandHeight(false);
    column->setChildAlignment(TextAnchor::UpperCenter);
    // With both buttons present the height is 200 of padding, 118 and 126 for the texts, 260 for
    // the actions and two gaps of 28, 760 in all.
    content->gameObject().AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    ShadowUnder(content->gameObject(), kCardCorner, 14, kShadow);
    RectTransform* card = layout::Fill(content->gameObject(), "Card");
    // The face fills the column's rectangle and follows its height, but must not count as a row of
    // it.
    card->gameObject().AddComponent<LayoutElement>()->setIgnoreLayout(true);
    Rounded(*card, layout::kGround, kCardCorner, true);
    Badge(content->gameObject());

    Text* message = WrappedLabel(content->gameObject(), "Message", 46, layout::kInk, 118);
    Text* detail = WrappedLabel(content->gameObject(), "Detail", 34, kDetailInk, 126);

    // A nested column gives the buttons their own spacing of 24 and 12 extra units above them,
    // apart from the gaps between the texts.
    GameObject* actions = content->gameObject().CreateChild("Actions");
    actions->AddComponent<RectTransform>();
    auto* stack = actions->AddComponent<VerticalLayoutGroup>();
    stack->setPadding({0, 0, 12, 0});
    stack->setSpacing(24);
    stack->setChildControlWidth(true);
    stack->setChildControlHeight(true);
    stack->setChildForceExpandWidth(true);
    stack->setChildForceExpandHeight(false);
    ImageButton* confirm = PillButton(*actions, "Confirm", layout::kAccent);
    // Both action buttons are always built, and the Dialog receives each in its own field.
    ImageButton* destruct = PillButton(*actions, "Destruct", kDestructive);
    ImageButton* cancel = CloseButton(content->gameObject());

    auto* dialog = root.AddComponent<Dialog>();
    // The fields are filled right after the component is added; the titles and texts are still
    // empty at this point and are reached through these pointers.
    dialog->m_canvas = root.GetComponent<Canvas>();
    dialog->m_group = group;
    dialog->m_message = message;
    dialog->m_detailMessage = detail;
    dialog->m_cancelButton = cancel;
    dialog->m_confirmButton = confirm;
    dialog->m_destructButton = destruct;
    dialog->m_scaleUpAnimation = ScaleUpCurve();
    dialog->_content = content;
}

}  // namespace cvx::layouts
