/*
 * Builds the projects list screen and the cell that stands for one project in it.
 * BuildProjectsListScene makes the header, the scrolling column, the panel for an empty list and
 * the export and import helpers, then hands pointers to them to a ProjectsList, which is created
 * last. BuildProjectCell works the same way on a smaller scale: it fills a given root and wires
 * the parts into a ProjectCell. The two meet in kProjectCellTemplate, the name the list receives,
 * and in kCellWidth, which the column's side padding is fitted to.
 */
#include "scenes/ProjectsListLayout.h"

#include "export/ProjectImporter.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "scenes/ProjectExporterLayout.h"
#include "shell/ProjectCell.h"
#include "shell/ProjectsList.h"

namespace cvx::layouts {

using namespace layout;

namespace {

constexpr float kCellWidth = 1500, kCellHeight = 230, kHeaderHeight = 200, kRound = 104;

// Places a round button at the right edge of the card, with slots counting leftwards from 0. Slot
// 0 has its centre at -40 - 52 = -92 and each further slot lies 104 + 24 = 128 to the left, so
// slot 3 is at -476 and its left side at -528, which is 972 from the left of the 1500 wide card.
// The title ends at 920, so a fifth button would run into it.
ImageButton* CellButton(GameObject& parent, const char* name, const char* icon, int slot, Color face, Color ink) {
    ImageButton* b = RoundIconButton(parent, name, kRound, icon, face, ink);
    RectTransform* rt = RectTransform::Of(b->gameObject());
    rt->setAnchors({1, 0.5f}, {1, 0.5f});
    rt->setAnchoredPosition({-40 - kRound * 0.5f - static_cast<float>(slot) * (kRound + 24), 0});
    return b;
}

}  // namespace

void BuildProjectCell(GameObject& root) {
    RectTransform* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->setSizeDelta({kCellWidth, kCellHeight});
    auto* element = root.AddComponent<LayoutElement>();
    element->setPreferredWidth(kCellWidth);
    element->setPreferredHeight(kCellHeight);

    // The focus: an accent rim around the card.
    RectTransform* focus = Fill(root, "Focus");
    // Reaches 8 units beyond the root on every side. Neighbouring cells are 32 apart, so two rims
    // would still leave 16 between them.
    focus->setOffsetMin({-8, -8});
    focus->setOffsetMax({8, 8});
    Rounded(*focus, kAccent, 48, false);
    focus->gameObject().SetActive(false);

    RectTransform* card = Fill(root, "Card");
    Card(*card, kCard, 40, 8);

    // The thumbnail keeps the picture's shape inside its box.
    RectTransform* box = layout::Rect(card->gameObject(), "Thumb", {300, 190});
    box->setAnchors({0, 0.5f}, {0, 0.5f});
    box->setPivot({0, 0.5f});
    box->setAnchoredPosition({24, 0});
    Rounded(*box, kAccentSoft, 24, false);
    RectTransform* picture = Fill(box->gameObject(), "Picture");
    // Switched off until there is a picture to show; till then the soft colour of the box is seen.
    auto* image = picture->gameObject().AddComponent<Image>();
    image->setRaycastTarget(false);
    image->setEnabled(false);
    auto* fitter = picture->gameObject().AddComponent<AspectRatioFitter>();
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    // A starting ratio: the fitter is handed to the cell below, so it can be changed to suit the
    // picture. 4:3 in the 300 by 190 box gives about 253 by 190.
    fitter->setAspectRatio(4.0f / 3.0f);

    RectTransform* title = layout::Rect(card->gameObject(), "Title", {560, 120});
    title->setAnchors({0, 0.5f}, {0, 0.5f});
    title->setPivot({0, 0.5f});
    title->setAnchoredPosition({360, 0});
    Text* label = Label(*title, "", 44, kInk);
    label->setAlignment(TextAnchor::MiddleLeft);

    auto* cell = root.AddComponent<ProjectCell>();
    // From left to right the row reads Play, Edit, Export, Delete. The fields are named
    // differently from the objects: m_movieButton is the pencil button "Edit" and m_gifButton the
    // button "Export".
    cell->m_deleteButton = CellButton(card->gameObject(), "Delete", "trash", 0, kCard, kMarker);
    cell->m_gifButton = CellButton(card->gameObject(), "Export", "share", 1, kCard, kInk);
    cell->m_movieButton = CellButton(card->gameObject(), "Edit", "pencil", 2, kCard, kInk);
    cell->m_openButton = CellButton(card->gameObject(), "Play", "play", 3, kAccent, kCard);
    cell->m_image = image;
    cell->m_fitter = fitter;
    cell->m_title = label;
    cell->m_focusMark = &focus->gameObject();
    cell->m_body = &card->gameObject();
}

void BuildProjectsListScene(Scene& scene) {
    GameObject* root = scene.CreateGameObject("ProjectsList");
    RootCanvas(*root, 0);
    ColorImage(*Fill(*root, "Ground"), kGround);

    RectTransform* header = layout::Rect(*root, "Header", {1920, kHeaderHeight});
    header->setAnchors({0, 1}, {1, 1});
    header->setPivot({0.5f, 1});
    // With anchors stretched from left to right the width counts as an addition to the parent's,
    // so the 1920 given above has to go back to 0.
    header->setSizeDelta({0, kHeaderHeight});
    ImageButton* back = RoundIconButton(header->gameObject(), "Back", kRound, "back", kCard, kInk);
    RectTransform* backRt = RectTransform::Of(back->gameObject());
    backRt->setAnchors({0, 0.5f}, {0, 0.5f});
    backRt->setAnchoredPosition({80 + kRound * 0.5f, 0});
    RectTransform* heading = layout::Rect(header->gameObject(), "Heading", {700, 120});
    heading->setAnchors({0, 0.5f}, {0, 0.5f});
    heading->setPivot({0, 0.5f});
    heading->setAnchoredPosition({230, 0});
    // The language's own face: the brush script of the brand is Latin only.
    TermLabel(*heading, "MY_PROJECTS", 64, kInk, TextAnchor::MiddleLeft);

    ButtonLook look;
    look.icon = "import";
    // Wide enough for the longest translation on one line, in the wide
    // Japanese faces too.
    ImageButton* import = ClayButton(header->gameObject(), "Import", {600, 110}, "IMPORT_PROJECT", look);
    RectTransform* importRt = RectTransform::Of(import->gameObject());
    importRt->setAnchors({1, 0.5f}, {1, 0.5f});
    // From the right: the margin of 80, NewProject's 400, a gap of 32, then half of this button's
    // 600, which puts the centre at -812. A new width for either button has to be carried over
    // here.
    importRt->setAnchoredPosition({-80 - 400 - 32 - 300, 0});
    look.icon = "plus";
    look.face = kAccent;
    look.ink = kCard;
    ImageButton* newProject = ClayButton(header->gameObject(), "NewProject", {400, 110}, "NEW_FILM", look);
    RectTransform* newRt = RectTransform::Of(newProject->gameObject());
    newRt->setAnchors({1, 0.5f}, {1, 0.5f});
    newRt->setAnchoredPosition({-80 - 200, 0});

    // The list scrolls under the header.
    RectTransform* scroll = Fill(*root, "Scroll");
    scroll->setOffsetMax({0, -kHeaderHeight});
    auto* scrollRect = scroll->gameObject().AddComponent<ScrollRect>();
    RectTransform* viewport = Fill(scroll->gameObject(), "Viewport");
    ColorImage(*viewport, {0, 0, 0, 0});  // catches drags and the wheel between cells
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = layout::Rect(viewport->gameObject(), "Content", {1920, 0});
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 0});
    auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    // 210 on both sides leaves 1920 - 420 = 1500, exactly kCellWidth.
    column->setPadding(RectOffset{210, 210, 20, 60});
    column->setSpacing(32);
    column->setChildAlignment(TextAnchor::UpperCenter);
    // The cells keep the size BuildProjectCell gave them. Three of them need 20 + 3 * 230 + 2 * 32
    // + 60 = 834 units, which the ContentSizeFitter below makes the content's height.
    column->setChildControlWidth(false);
    column->setChildControlHeight(false);
    column->setChildForceExpandWidth(false);
    column->setChildForceExpandHeight(false);
    content->gameObject().AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->setContent(content);
    scrollRect->setViewport(viewport);
    scrollRect->setHorizontal(false);
    scrollRect->setVertical(true);

    RectTransform* empty = layout::Rect(*root, "Empty", {900, 420});
    empty->setAnchoredPosition({0, -60});
    Card(*empty, kCard, 48, 10);
    Icon(empty->gameObject(), "Icon", "film", 120, kAccent, {0, 70});
    RectTransform* emptyText = layout::Rect(empty->gameObject(), "Text", {760, 120});
    emptyText->setAnchoredPosition({0, -90});
    TermLabel(*emptyText, "START_FIRST_PROJECT", 48, kInk);

    ProjectExporter* exporter = AddProjectExporter(*root);
    auto* importer = root->CreateChild("Importer")->AddComponent<ProjectImporter>();

    // Last, so that everything it points at has woken.
    auto* list = root->CreateChild("List")->AddComponent<ProjectsList>();
    list->m_backButton = back;
    list->m_newProjectButton = newProject;
    list->m_importProjectButton = import;
    list->m_itemPanel = content;
    list->m_emptyPanel = &empty->gameObject();
    // Has to be the name RegisterScenes registers BuildProjectCell under.
    list->m_cellTemplate = kProjectCellTemplate;
    list->m_scrollRect = scrollRect;
    list->m_projectExporter = exporter;
    list->m_projectImporter = importer;
}

}  // namespace cvx::layouts
