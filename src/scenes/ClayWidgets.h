#pragma once
// The pieces the clay-toned screens are made of: soft-shadowed cards,
// rounded buttons with an icon and a title, round icon buttons, markers,
// and the frame of a popup window. Sizes are layout units of the
// 1920×1080 reference screen.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/ClayvoxenUIPanel.h"
#include "scenes/LayoutKit.h"
#include "ui/ImageButton.h"

namespace cvx::layout {

// More colours of the look.
inline constexpr Color kCard{1.0f, 0.985f, 0.965f, 1.0f};       // warm white
inline constexpr Color kSoftInk{0.23f, 0.18f, 0.15f, 0.62f};    // secondary text
inline constexpr Color kShadow{0.36f, 0.22f, 0.12f, 0.22f};     // warm brown shadow
inline constexpr Color kAccentSoft{0.89f, 0.42f, 0.23f, 0.14f}; // accent wash
inline constexpr Color kSage{0.47f, 0.62f, 0.49f, 1.0f};        // second clay tone
inline constexpr Color kMarker{0.86f, 0.2f, 0.24f, 1.0f};       // "new" dot
inline constexpr Color kBackdrop{0.18f, 0.12f, 0.09f, 0.45f};   // behind popups

// The scale a 1920×1080 layout gets on the current screen (width and
// height matched half and half), clamped to 0.25..4: icons are drawn for it.
float UiScale();
// A rounded shape over the whole rectangle (sliced: any size, corners of
// `corner` units; half the shorter side makes a pill or a circle).
Image* Rounded(RectTransform& rt, Color color, float corner, bool raycastTarget);
// A soft shadow filling `parent`, under a rounded shape of `corner` units,
// dropped `drop` units.
Image* SoftShadow(GameObject& parent, float corner, float drop, Color color);
// A rounded face with a soft shadow dropped `lift` units under it; returns the face.
Image* Card(RectTransform& rt, Color face, float radius, float lift = 10);
// An icon of assets/icons drawn for `size` units at the screen's scale.
Sprite IconOf(const std::string& icon, float size);
// An icon from assets/icons, tinted, `size` units square, centred at `at`.
Image* Icon(GameObject& parent, const std::string& name, const std::string& icon, float size, Color tint,
            Vec2 at = {0, 0});
// A label showing the text of `term`, wrapping inside its rectangle.
Text* TermLabel(RectTransform& rt, const std::string& term, float fontSize, Color color,
                TextAnchor alignment = TextAnchor::MiddleCenter);

// The press look every clay button shares.
void StyleButton(Selectable& button, Graphic& face);

// A rounded button: a face of `faceColor` with an optional icon to the left
// of its title (or above it with `iconAbove`). The button sits on the
// returned object, its title in `m_text`.
struct ButtonLook {
    Color face = kCard;
    Color ink = kInk;
    float radius = 36;
    float fontSize = 36;
    std::string icon;
    float iconSize = 48;
    bool iconAbove = false;
    float lift = 8;
};
ImageButton* ClayButton(GameObject& parent, const std::string& name, Vec2 size, const std::string& titleTerm,
                        const ButtonLook& look);
// A round button holding only an icon.
ImageButton* RoundIconButton(GameObject& parent, const std::string& name, float diameter, const std::string& icon,
                             Color face, Color ink);
// A slim slider inside `rt` (which catches presses over its whole area): a
// rounded track of `trackColor`, an accent fill and a round handle, named
// Track, FillArea/Fill and HandleArea/Handle.
Slider* SlimSlider(RectTransform& rt, float trackHeight, float handleSize, Color trackColor);
// A small red dot at the upper right of a round button: the "new" marker.
GameObject* Marker(GameObject& button, float buttonDiameter);

// The frame of a popup window over the whole screen: a dimmed backdrop that
// closes it, a card with a header (icon and title) and a round close button.
struct PopupFrame {
    RectTransform* root = nullptr;      // covers the screen
    CanvasGroup* group = nullptr;       // the whole window
    RectTransform* content = nullptr;   // the card, scaled in and out
    CanvasGroup* contentGroup = nullptr;
    RectTransform* body = nullptr;      // below the header, inside the card's margins
    std::vector<Button*> closeButtons;  // the backdrop and the close button
};
PopupFrame MakePopupFrame(GameObject& parent, const std::string& name, Vec2 cardSize, const std::string& icon,
                          const std::string& titleTerm);
// Gives a window the look of the app's panels: the curves and parts it animates.
void ConfigurePanel(ClayvoxenUIPanel& panel, const PopupFrame& frame);

// The brush-script face of the brand title (Latin only); empty when missing.
std::string TitleFontPath();

}  // namespace cvx::layout
