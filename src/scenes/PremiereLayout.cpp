/*
 * Lays out the premiere screen and connects its parts to the Premiere component. The film comes
 * first, then the top bar, the title card and the controls, each on a panel that can slide off the
 * screen, and last the exporter. The component receives the buttons, the title field, the player
 * and the list of panels through its members, and playing and exporting are driven from there.
 */
#include "scenes/PremiereLayout.h"

#include <string>

#include "scenes/ClayWidgets.h"
#include "scenes/EditorLayoutKit.h"
#include "scenes/LayoutKit.h"
#include "scenes/ProjectExporterLayout.h"
#include "scenes/ProjectPlayerLayout.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// The title field on its card: the typed text, or the hint while empty.
InputField* BuildTitleField(GameObject& parent) {
    // The field is inset by 100 on the left and 40 on the right, which leaves 860 of the card's
    // 1000 units. The pencil, centred 60 from the left edge, ends at 82 and so stays clear of it.
    RectTransform* card = Anchored(parent, "TitleCard", {0.5f, 1}, {0.5f, 1}, {0, -150}, {1000, 110});
    Card(*card, kCard, 55, 8);
    Icon(card->gameObject(), "Icon", "pencil", 44, kSoftInk, {-440, 0});
    RectTransform* fieldRt = Fill(card->gameObject(), "Title");
    fieldRt->setOffsetMin({100, 10});
    fieldRt->setOffsetMax({-40, -10});
    // An invisible image over the whole field, so that a press anywhere on it counts and not just
    // one on the letters.
    Image* hit = ColorImage(*fieldRt, {0, 0, 0, 0});
    auto* field = fieldRt->gameObject().AddComponent<InputField>();
    field->setTargetGraphic(hit);
    RectTransform* textRt = Fill(fieldRt->gameObject(), "Text");
    Text* text = Label(*textRt, "", 48, kInk);
    text->setAlignment(TextAnchor::MiddleCenter);
    RectTransform* hintRt = Fill(fieldRt->gameObject(), "Placeholder");
    Text* hint = TermLabel(*hintRt, "TITLE_INPUT_PLACEHOLDER", 44, kSoftInk);
    field->setTextComponent(text);
    field->setPlaceholder(hint);
    field->setCharacterLimit(kTitleLimit);
    field->setCaretColor(kAccent);
    field->setCaretWidth(3);
    return field;
}

}  // namespace

Premiere* BuildPremiere(GameObject& root, EditSceneNavigator* navigator) {
    RectTransform* rt = Fill(root, "Premiere");
    GameObject& go = rt->gameObject();
    auto* premiere = go.AddComponent<Premiere>();
    premiere->_navigator = navigator;

    // The film, as large as the screen allows between the title and the controls.
    ProjectPlayerLook look;
    // Without the indicator the player's range member is left unset by the builder.
    look.rangeIndicator = false;
    ProjectPlayer* player = BuildProjectPlayer(go, "Player", {1020, 580}, look);
    // On a screen 1080 high the film spans 274 to 854 from the top. The title card ends at 260 and
    // the controls begin at 890, so a larger film or a different shift soon touches one of them.
    RectTransform::Of(player->gameObject())->setAnchoredPosition({0, -24});
    premiere->m_player = player;

    RectTransform* top = Anchored(go, "TopBar", {0.5f, 1}, {0.5f, 1}, {0, -24}, {1800, 110});
    // Each hide offset must exceed the distance from the screen's edge to the panel's far side:
    // 134 for this bar, 260 for the title card and 190 for the controls.
    HideablePanel* topPanel = Hideable(*top, {0, 200});
    ImageButton* back = RoundIconButton(top->gameObject(), "Back", 100, "back", kCard, kInk);
    PlaceInRow(back, 60, {0, 0.5f});
    ButtonLook finishLook;
    finishLook.face = kSage;
    finishLook.ink = kCard;
    finishLook.radius = 50;
    finishLook.icon = "check";
    finishLook.iconSize = 50;
    ImageButton* finish = ClayButton(top->gameObject(), "Finish", {130, 100}, "", finishLook);
    PlaceInRow(finish, -80, {1, 0.5f});

    InputField* title = BuildTitleField(go);
    // The field's parent is the card, and it is the card that has to slide, taking the pencil and
    // the text along.
    HideablePanel* titlePanel = Hideable(*RectTransform::Of(title->gameObject())->parentRect(), {0, 300});

    RectTransform* controls = Anchored(go, "Controls", {0.5f, 0}, {0.5f, 0}, {0, 40}, {900, 150});
    HideablePanel* controlsPanel = Hideable(*controls, {0, -260});
    ImageButton* play = RoundIconButton(controls->gameObject(), "Play", 140, "play", kAccent, kCard);
    PlaceInRow(play, 0, {0.5f, 0.5f});
    ButtonLook exportLook;
    exportLook.radius = 44;
    exportLook.fontSize = 38;
    exportLook.icon = "share";
    exportLook.iconSize = 44;
    ImageButton* exportButton = ClayButton(controls->gameObject(), "Export", {300, 100}, "EXPORT", exportLook);
    // The play button reaches 70 from the middle and the export button covers 130 to 430, within
    // the bar's half width of 450.
    PlaceInRow(exportButton, 280, {0.5f, 0.5f});

    premiere->m_projectExporter = AddProjectExporter(go);
    premiere->m_playButton = play;
    premiere->m_backButton = back;
    premiere->m_finishedButton = finish;
    premiere->m_exportButton = exportButton;
    premiere->m_inputField = title;
    premiere->m_panelsToHideWhenPlaying = {topPanel, titlePanel, controlsPanel};
    return premiere;
}

}  // namespace cvx::layouts
