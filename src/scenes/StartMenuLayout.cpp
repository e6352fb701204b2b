/*
 * Builds the home screen from the back to the front: ground, seasonal flakes, brand, round
 * buttons, the three main cards, and then the popup windows over them. Small helpers make the
 * repeated pieces and return the buttons, which BuildStartMenuScene collects. At the end it
 * creates the StartMenu component and fills in its references, so nearly all behaviour lives
 * there; only the community button is wired here. Objects that depend on the edition are put under
 * a BuildTypeObjectSwitcher.
 */
#include "scenes/StartMenuLayout.h"

#include <memory>
#include <string>

#include "model/BuildTypeObjectSwitcher.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "scenes/SettingsWindowLayout.h"
#include "scenes/StoreWindowLayout.h"
#include "scenes/WhatsNewWindowLayout.h"
#include "shell/ChristmasEnabler.h"
#include "shell/DeveloperNote.h"
#include "shell/StartMenu.h"
#include "shell/VersionUI.h"
#include "ui/NoiseScaleUp.h"
#include "ui/SineFly.h"
#include "ui/SineRotate.h"
#include "ui/WrappingRow.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// Soft clay blobs in the corners of the ground, breathing slowly.
void Ground(GameObject& root) {
    ColorImage(*Fill(root, "Ground"), kGround);
    // The anchor names a corner of the screen and the offset is counted from it, so the blobs keep
    // to their corners at any window size.
    struct Blob {
        const char* name;
        Vec2 anchor, at;
        float size;
        Color color;
    };
    const Blob blobs[] = {
        {"BlobTopRight", {1, 1}, {-40, 10}, 760, {0.89f, 0.42f, 0.23f, 0.10f}},
        {"BlobBottomLeft", {0, 0}, {60, -40}, 640, {0.47f, 0.62f, 0.49f, 0.13f}},
        {"BlobBottomRight", {1, 0}, {-180, 60}, 260, {0.93f, 0.70f, 0.36f, 0.16f}},
    };
    for (const Blob& b : blobs) {
        RectTransform* rt = layout::Rect(root, b.name, {b.size, b.size});
        rt->setAnchors(b.anchor, b.anchor);
        rt->setAnchoredPosition(b.at);
        // A corner radius of half the side turns the square into a circle.
        Rounded(*rt, b.color, b.size * 0.5f, false);
        auto* breath = rt->gameObject().AddComponent<NoiseScaleUp>();
        breath->speed = 0.15f;
        breath->scaleIncrement = 0.06f;
    }
}

// The brand in the upper left: the mascot on a tilted clay badge and the name.
void Brand(GameObject& root) {
    RectTransform* brand = layout::Rect(root, "Brand", {900, 200});
    brand->setAnchors({0, 1}, {0, 1});
    brand->setPivot({0, 1});
    brand->setAnchoredPosition({96, -64});

    RectTransform* badge = layout::Rect(brand->gameObject(), "Badge", {150, 150});
    badge->setAnchors({0, 0.5f}, {0, 0.5f});
    // Half the badge's width of 150, so that its left edge lies on the brand's left edge before
    // the tilt. The name starts at 196, which leaves 46 between them.
    badge->setAnchoredPosition({75, 0});
    badge->setLocalRotation(-8);
    Card(*badge, kAccent, 44, 10);
    Icon(badge->gameObject(), "Mascot", "mascot", 100, kCard);
    auto* wobble = badge->gameObject().AddComponent<SineRotate>();
    wobble->speed = 1.2f;
    wobble->rotIncrement = 10;

    RectTransform* name = layout::Rect(brand->gameObject(), "Name", {700, 170});
    name->setAnchors({0, 0.5f}, {0, 0.5f});
    name->setPivot({0, 0.5f});
    name->setAnchoredPosition({196, 6});
    Text* title = Label(*name, "Clayvoxen", 128, kInk);
    title->setAlignment(TextAnchor::MiddleLeft);
    title->setFont(TitleFontPath());

    // The Education edition says so under the name.
    RectTransform* edu = layout::Rect(brand->gameObject(), "EducationBadge", {230, 48});
    edu->setAnchors({0, 0}, {0, 0});
    edu->setPivot({0, 0.5f});
    edu->setAnchoredPosition({206, -8});
    Rounded(*edu, kSage, 24, false);
    Label(*Fill(edu->gameObject(), "Text"), "Education", 28, kCard);
    // The switcher sits on the brand rather than on the badge it governs, so switching the badge
    // off does not switch off the switcher.
    auto* eduOnly = brand->gameObject().AddComponent<BuildTypeObjectSwitcher>();
    eduOnly->supportedTypes = {EBuildType::Education};
    eduOnly->objects = {&edu->gameObject()};
}

// A big card that leads somewhere: an icon on a round wash, a title, and
// what it holds below.
ImageButton* MainCard(GameObject& parent, const std::string& name, Vec2 size, float x, const std::string& icon,
                      const std::string& term, bool accent) {
    // The accent variant swaps the two colours, so that text and icon stay readable on the strong
    // face.
    const Color face = accent ? kAccent : kCard;
    const Color ink = accent ? kCard : kInk;
    RectTransform* rt = layout::Rect(parent, name, size);
    rt->setAnchoredPosition({x, 0});
    // The button belongs to the outer object but is styled through the face. Icon and title are
    // made children of the face, so that they stay with it if it moves.
    Image* faceImage = Card(*rt, face, 64, 16);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *faceImage);
    GameObject& inner = faceImage->gameObject();

    const float circle = accent ? 230 : 190;
    RectTransform* wash = layout::Rect(inner, "IconWash", {circle, circle});
    wash->setAnchoredPosition({0, 60});
    Rounded(*wash, accent ? Color{1, 1, 1, 0.18f} : kAccentSoft, circle * 0.5f, false);
    // The icon takes half the circle: 115 of 230 on the accent card, 95 of 190 on a plain one.
    Icon(wash->gameObject(), "Icon", icon, circle * 0.5f, accent ? kCard : kAccent);

    RectTransform* title = layout::Rect(inner, "Title", {size.x - 60, 130});
    // Counted from the card's middle: at a height of 560 this is -280 + 110 = -170, so the title
    // keeps its distance from the bottom edge whatever the height.
    title->setAnchoredPosition({0, -size.y * 0.5f + 110});
    Text* label = TermLabel(*title, term, accent ? 60 : 50, ink);

    auto* imageButton = rt->gameObject().AddComponent<ImageButton>();
    imageButton->m_button = button;
    imageButton->m_text = label;
    return imageButton;
}

// The decoration of the season: snowflakes drifting round the edges.
void Seasonal(GameObject& root) {
    RectTransform* season = Fill(root, "Seasonal");
    season->gameObject().AddComponent<DeveloperNote>();
    struct Flake {
        Vec2 anchor, at;
        float size;
    };
    // The anchors lie on the four edges of the screen, which leaves the middle clear for the
    // cards.
    const Flake flakes[] = {
        {{0.5f, 1}, {-120, -90}, 54}, {{0.62f, 1}, {0, -170}, 36},  {{0.4f, 0}, {0, 36}, 44},
        {{0, 0.5f}, {70, 150}, 40},   {{0, 0.5f}, {110, -260}, 60}, {{1, 0.5f}, {-80, 180}, 48},
        {{1, 0.5f}, {-130, -250}, 34}, {{0.3f, 0}, {0, 70}, 42},    {{0.55f, 0}, {0, 52}, 30},
        {{0.8f, 0}, {0, 90}, 52},
    };
    const Color ice{0.45f, 0.62f, 0.80f, 0.55f};
    int i = 0;
    for (const Flake& f : flakes) {
        // The counter is raised here, inside the name, so the speed below already sees the next
        // number. The flakes are named 0 to 9 and their speeds run from 0.57 to 1.20, which keeps
        // them out of step with each other.
        Image* flake = Icon(season->gameObject(), "Snowflake" + std::to_string(i++), "snowflake", f.size, ice);
        RectTransform* rt = flake->rectTransform();
        rt->setAnchors(f.anchor, f.anchor);
        rt->setAnchoredPosition(f.at);
        auto* fly = rt->gameObject().AddComponent<SineFly>();
        // The drift grows with the flake: one of size 60 gets 7.2 across and 15 up, one of size 30
        // half as much.
        fly->_offset = {f.size * 0.12f, f.size * 0.25f};
        fly->_speed = 0.5f + 0.07f * static_cast<float>(i);
        auto* turn = rt->gameObject().AddComponent<SineRotate>();
        turn->speed = 0.6f;
        turn->rotIncrement = 40;
    }
    // Placed on the parent of all the flakes, so the decoration can be handled as one object.
    season->gameObject().AddComponent<ChristmasEnabler>();
}

}  // namespace

void BuildStartMenuScene(Scene& scene) {
    GameObject* root = scene.CreateGameObject("StartMenu");
    RootCanvas(*root, 0);
    // Order matters from here on: what is made later lies over what was made earlier, so the
    // ground has to come first.
    Ground(*root);
    Seasonal(*root);
    Brand(*root);

    // The small round buttons in the upper right.
    RectTransform* corner = layout::Rect(*root, "TopButtons", {600, 120});
    corner->setAnchors({1, 1}, {1, 1});
    corner->setPivot({1, 1});
    corner->setAnchoredPosition({-80, -76});
    constexpr float kRound = 104;
    const auto round = [&](const char* name, const char* icon, int slot) {
        ImageButton* b = RoundIconButton(corner->gameObject(), name, kRound, icon, kCard, kInk);
        RectTransform* rt = RectTransform::Of(b->gameObject());
        rt->setAnchors({1, 0.5f}, {1, 0.5f});
        // Slots count from the right edge in steps of 104 + 28 = 132: slot 0 is centred at -52 and
        // slot 3 at -448. The row then takes 500 of the 600 available, so there is no room for a
        // fifth button.
        rt->setAnchoredPosition({-kRound * 0.5f - static_cast<float>(slot) * (kRound + 28), 0});
        return b;
    };
    ImageButton* settings = round("Settings", "settings", 0);
    ImageButton* community = round("Community", "community", 1);
    ImageButton* store = round("Store", "shop", 2);
    ImageButton* whatsNew = round("WhatsNew", "sparkle", 3);
    // The markers are children of their buttons and move with them; the menu gets them below as
    // its two indicators.
    GameObject* whatsNewMarker = Marker(whatsNew->gameObject(), kRound);
    GameObject* storeMarker = Marker(store->gameObject(), kRound);
    // The community lives on the web: not offered in the Education edition.
    auto* communitySwitch = corner->gameObject().AddComponent<BuildTypeObjectSwitcher>();
    communitySwitch->supportedTypes = {EBuildType::Normal};
    communitySwitch->objects = {&community->gameObject()};

    // The three ways on, side by side.
    RectTransform* cards = layout::Rect(*root, "Cards", {1640, 560});
    cards->setAnchoredPosition({0, -70});
    // The three centres are worked out by hand: widths 600, 470 and 470 with gaps of 50 fill the
    // 1640 exactly, as -820 to -220, -170 to 300 and 350 to 820. Changing one width means moving
    // the other cards and resizing the row.
    ImageButton* newProject = MainCard(cards->gameObject(), "NewProject", {600, 560}, -520, "plus", "NEW_FILM", true);
    ImageButton* projects = MainCard(cards->gameObject(), "Projects", {470, 560}, 65, "film", "MY_PROJECTS", false);
    ImageButton* tutorials =
        MainCard(cards->gameObject(), "Tutorials", {470, 560}, 585, "tutorial", "TUTORIALS", false);
    // In a window too narrow for the row (portrait), the cards wrap to two
    // rows and the round buttons step down below the title to make way.
    auto* row = root->AddComponent<WrappingRow>();
    row->Configure({RectTransform::Of(newProject->gameObject()), RectTransform::Of(projects->gameObject()),
                    RectTransform::Of(tutorials->gameObject())},
                   {0, 0}, {0, -110}, 50, 60, 2);
    // The corner group is moved as a whole, so the round buttons keep their spacing among
    // themselves.
    row->MoveWhenWrapped(*corner, {0, -190});

    // The number of projects on a pill in the corner of their card.
    RectTransform* count = layout::Rect(projects->gameObject(), "Count", {120, 76});
    count->setAnchors({1, 1}, {1, 1});
    count->setAnchoredPosition({-76, -62});
    Rounded(*count, kAccent, 38, false);
    Text* amount = Label(*Fill(count->gameObject(), "Amount"), "0", 40, kCard);

    RectTransform* version = layout::Rect(*root, "Version", {600, 50});
    version->setAnchors({0, 0}, {0, 0});
    version->setPivot({0, 0});
    version->setAnchoredPosition({40, 28});
    // The label starts empty, and VersionUI is added to the very object that carries it.
    Label(*version, "", 26, kSoftInk)->setAlignment(TextAnchor::MiddleLeft);
    version->gameObject().AddComponent<VersionUI>();

    // The windows lie above the screen, in the order they may overlap.
    BasePupupWindow* whatsNewWindow = BuildWhatsNewWindow(*root);
    BasePupupWindow* storeWindow = BuildStoreWindow(*root);
    BasePupupWindow* settingsWindow = BuildSettingsWindow(*root);
    // Only these two are switched off here; the settings window keeps the state its builder gave
    // it.
    whatsNewWindow->gameObject().SetActive(false);
    storeWindow->gameObject().SetActive(false);

    // Last, so that everything it points at has woken.
    auto* menu = root->CreateChild("Menu")->AddComponent<StartMenu>();
    menu->_newProjectButton = newProject;
    menu->_projectsButton = projects;
    menu->_tutorialsButton = tutorials;
    menu->_settingsButton = settings;
    menu->_whatsNewButton = whatsNew;
    menu->_storeButton = store;
    menu->_whatsNewIndicator = whatsNewMarker;
    menu->_storeNewIndicator = storeMarker;
    menu->amountOfProjects = amount;
    menu->_settingsWindow = settingsWindow;
    menu->_whatsNewWindow = whatsNewWindow;
    menu->_storeWindow = storeWindow;
    Ref<StartMenu> self = menu;
    // The menu has no field for this button, so its click is forwarded here. The reference is
    // tested first, and a click after the menu is gone does nothing.
    community->onClick().Add([self] {
        if (self) self->OpenCommunity();
    });
}

}  // namespace cvx::layouts
