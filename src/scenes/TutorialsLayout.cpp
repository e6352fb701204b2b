/*
 * Builds the tutorials screen as two layers, a list with its grid of cards and a player that
 * covers the whole screen, plus a controller that is given both. No cards are made here: the
 * controller receives TutorialCard as a function, the empty grid to put cards in, and the loaded
 * list of tutorials. The player component gets the screen, the scrub bar and the play button,
 * while the button that closes the video goes to the controller. The controller is created last,
 * once all these parts exist.
 */
#include "scenes/TutorialsLayout.h"

#include <string>

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/TutorialVideoPlayer.h"
#include "shell/TutorialsButton.h"
#include "shell/TutorialsController.h"
#include "ui/NoiseScaleUp.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// The grid's size and the measures inside a card all derive from this, except the thumbnail's
// height, which has to be adjusted by hand: (520 - 40) * 9 / 16 = 270.
constexpr Vec2 kCell{520, 390};
constexpr float kThumbHeight = 270;  // 16:9 over the card's width less its margins
constexpr int kColumns = 3;

void Ground(GameObject& root) {
    ColorImage(*Fill(root, "Ground"), kGround);
    RectTransform* blob = layout::Rect(root, "Blob", {820, 820});
    // Centred near the lower right corner, so only about a quarter of the circle is on the screen.
    blob->setAnchors({1, 0}, {1, 0});
    blob->setAnchoredPosition({-60, 40});
    Rounded(*blob, {0.47f, 0.62f, 0.49f, 0.12f}, 410, false);
    auto* breath = blob->gameObject().AddComponent<NoiseScaleUp>();
    breath->speed = 0.15f;
    breath->scaleIncrement = 0.05f;
}

// One tutorial's card: the thumbnail on a rounded frame above the title.
TutorialsButton* TutorialCard(GameObject& panel, const std::string& name) {
    // Picture and title start out empty, since this function serves as the template for every
    // tutorial; the returned component carries the references needed to fill them.
    RectTransform* rt = layout::Rect(panel, name, kCell);
    Image* face = Card(*rt, kCard, 44, 12);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *face);

    RectTransform* frame = layout::Rect(face->gameObject(), "Frame", {kCell.x - 40, kThumbHeight});
    frame->setAnchors({0.5f, 1}, {0.5f, 1});
    frame->setPivot({0.5f, 1});
    frame->setAnchoredPosition({0, -20});
    Rounded(*frame, kAccentSoft, 28, false);
    // Made before the thumbnail and therefore under it: the film sign shows as long as no picture
    // covers it.
    Icon(frame->gameObject(), "Placeholder", "film", 96, {kAccent.r, kAccent.g, kAccent.b, 0.35f});
    RectTransform* thumbRt = Fill(frame->gameObject(), "Thumbnail");
    auto* thumb = thumbRt->gameObject().AddComponent<Image>();
    // The picture takes no touches of its own and leaves them to the card's button.
    thumb->setRaycastTarget(false);
    auto* fitter = thumbRt->gameObject().AddComponent<AspectRatioFitter>();
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->setAspectRatio(16.0f / 9.0f);
    Icon(frame->gameObject(), "PlayBadge", "play", 64, {1, 1, 1, 0.9f});

    // The height is 390 - 270 - 36 = 84. With 8 below the title and the frame ending 290 from the
    // top, another 8 stays free between the two.
    RectTransform* title = layout::Rect(face->gameObject(), "Title", {kCell.x - 48, kCell.y - kThumbHeight - 36});
    title->setAnchors({0.5f, 0}, {0.5f, 0});
    title->setPivot({0.5f, 0});
    title->setAnchoredPosition({0, 8});
    Text* label = TermLabel(*title, "", 32, kInk);

    auto* card = rt->gameObject().AddComponent<TutorialsButton>();
    card->m_button = button;
    card->m_text = label;
    card->_image = thumb;
    return card;
}

// The scrub bar: a rounded track, an accent fill and a round handle.
Slider* ScrubBar(GameObject& bar, float width) {
    RectTransform* rt = layout::Rect(bar, "Scrub", {width, 80});
    rt->setAnchors({0, 0.5f}, {0, 0.5f});
    rt->setPivot({0, 0.5f});
    // Measured from the bar's left end. The play button ends at 70 + 48 = 118, so the track starts
    // 52 after it.
    rt->setAnchoredPosition({170, 0});
    Slider* slider = SlimSlider(*rt, 18, 56, {1, 1, 1, 0.25f});
    slider->setMinValue(0);
    slider->setMaxValue(1);
    return slider;
}

// Returned as a pair because the two go to the controller separately: closing the video also
// concerns the list, which the player does not know.
struct PlayerParts {
    TutorialVideoPlayer* player = nullptr;
    ImageButton* close = nullptr;
};

PlayerParts Player(GameObject& root) {
    RectTransform* rt = Fill(root, "Player");
    // Opaque, so the list does not show through around the video.
    ColorImage(*rt, {0.08f, 0.06f, 0.05f, 1});
    // The video fits the area above the bar, at its own shape.
    RectTransform* area = Fill(rt->gameObject(), "Area");
    // The bar reaches from 20 to 130 above the bottom edge, so 150 leaves a gap of 20 between it
    // and the video.
    area->setOffsetMin({40, 150});
    area->setOffsetMax({-40, -20});
    RectTransform* screenRt = Fill(area->gameObject(), "Screen");
    auto* screen = screenRt->gameObject().AddComponent<RawImage>();
    screen->setRaycastTarget(false);
    auto* fitter = screenRt->gameObject().AddComponent<AspectRatioFitter>();
    // The picture is scaled to fit inside the area without cropping; any space left over shows the
    // dark ground.
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->setAspectRatio(16.0f / 9.0f);

    RectTransform* bar = layout::Rect(rt->gameObject(), "Bar", {1760, 110});
    bar->setAnchors({0.5f, 0}, {0.5f, 0});
    bar->setPivot({0.5f, 0});
    bar->setAnchoredPosition({0, 20});
    Rounded(*bar, {1, 1, 1, 0.08f}, 55, false);
    // A round button showing the play sign while paused, the pause sign while playing.
    RectTransform* ppRt = layout::Rect(bar->gameObject(), "PlayPause", {96, 96});
    ppRt->setAnchors({0, 0.5f}, {0, 0.5f});
    ppRt->setAnchoredPosition({70, 0});
    Image* ppFace = Card(*ppRt, kAccent, 48, 6);
    auto* playPause = ppRt->gameObject().AddComponent<Button>();
    StyleButton(*playPause, *ppFace);
    // Both signs lie at the same place on the button. The player gets the two objects so that it
    // can show one and hide the other.
    Image* pause = Icon(ppFace->gameObject(), "PauseIcon", "pause", 48, kCard);
    Image* play = Icon(ppFace->gameObject(), "PlayIcon", "play", 48, kCard);
    // The 340 covers both ends: 170 for the play button and 170 for the close button. The track
    // runs from 170 to 1590 and the close button starts at 1646.
    Slider* scrub = ScrubBar(bar->gameObject(), 1760 - 340);
    ImageButton* close = RoundIconButton(bar->gameObject(), "Close", 88, "close", kCard, kInk);
    RectTransform* closeRt = RectTransform::Of(close->gameObject());
    closeRt->setAnchors({1, 0.5f}, {1, 0.5f});
    closeRt->setAnchoredPosition({-70, 0});

    auto* player = rt->gameObject().AddComponent<TutorialVideoPlayer>();
    player->_screen = screen;
    player->_scrubSlider = scrub;
    player->_buttonPlayPause = playPause;
    player->_playIcon = &play->gameObject();
    player->_pauseIcon = &pause->gameObject();
    return {player, close};
}

}  // namespace

void BuildTutorialsScene(Scene& scene) {
    GameObject* root = scene.CreateGameObject("Tutorials");
    RootCanvas(*root, 0);
    Ground(*root);

    // Everything that belongs to the overview hangs from this one object, so the controller can
    // switch it as a whole.
    RectTransform* list = Fill(*root, "List");
    ImageButton* back = RoundIconButton(list->gameObject(), "Back", 104, "back", kCard, kInk);
    RectTransform* backRt = RectTransform::Of(back->gameObject());
    backRt->setAnchors({0, 1}, {0, 1});
    backRt->setAnchoredPosition({120, -120});

    RectTransform* title = layout::Rect(list->gameObject(), "Title", {1200, 120});
    title->setAnchors({0, 1}, {0, 1});
    title->setPivot({0, 0.5f});
    // The pivot is at half height, so the title's middle lies on the same line as the back
    // button's, 120 below the top.
    title->setAnchoredPosition({210, -120});
    TermLabel(*title, "TUTORIALS", 80, kInk, TextAnchor::MiddleLeft);

    // Cards in rows from the upper left, under the title.
    RectTransform* grid = layout::Rect(list->gameObject(), "Grid", {kColumns * kCell.x + (kColumns - 1) * 60, 2 * kCell.y + 50});
    // The size is worked out for two rows of three: 3 * 520 + 2 * 60 = 1680 by 2 * 390 + 50 = 830.
    // The spacing set below repeats the 60 and 50, so change them in both places.
    grid->setAnchoredPosition({0, -80});
    auto* cells = grid->gameObject().AddComponent<GridLayoutGroup>();
    cells->setCellSize(kCell);
    cells->setSpacing({60, 50});
    cells->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    cells->setConstraintCount(kColumns);

    ButtonLook moreLook;
    moreLook.icon = "globe";
    moreLook.fontSize = 34;
    moreLook.iconSize = 40;
    ImageButton* more = ClayButton(list->gameObject(), "MoreTutorials", {520, 96}, "MORE_TUTORIALS", moreLook);
    RectTransform* moreRt = RectTransform::Of(more->gameObject());
    moreRt->setAnchors({1, 1}, {1, 1});
    // Half the button's width is 260, so its right edge ends 80 from the edge of the screen.
    moreRt->setAnchoredPosition({-340, -120});

    // Made after the list, so that it lies over it.
    const PlayerParts player = Player(*root);

    // Last, so that everything it points at has woken.
    auto* controller = root->CreateChild("Controller")->AddComponent<TutorialsController>();
    controller->m_backButton = back;
    controller->_moreTutorialsButton = more;
    controller->_buttonsPanel = &grid->gameObject();
    controller->_list = &list->gameObject();
    controller->_videoPlayer = player.player;
    controller->_closeVideoButton = player.close;
    // A function, not an object: each call with a panel and a name makes a new card in that panel.
    controller->_buttonTemplate = TutorialCard;
    controller->_tutorialsList = TutorialsList::Load();
}

}  // namespace cvx::layouts
