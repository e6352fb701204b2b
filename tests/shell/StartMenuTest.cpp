// The start menu and its settings window, built from the app's own layout
// and worked with injected pointer events on the manual clock.
#include <fstream>
#include <iterator>
#include <string>

#include "app/script/ScriptTargets.h"
#include "common/TempDataDir.h"
#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/i18n/Localization.h"
#include "platform/os/Clock.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SceneLayouts.h"
#include "scenes/StartupObjects.h"
#include "scenes/TransitionLayout.h"
#include "shell/ChristmasEnabler.h"
#include "shell/IBackable.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"
#include "shell/SettingsUI.h"
#include "../platform/ui/UiFixture.h"

namespace cvx {
namespace {

// Paths run from the name of a root object down through its children, separated by slashes.
constexpr const char* kSettings = "StartMenu/SettingsWindow";
constexpr const char* kBody = "StartMenu/SettingsWindow/Card/Body";

// UTC ticks of local noon on a calendar date.
int64_t LocalNoon(int year, int month, int day) {
    // Days from 1970-01-01 (the days-from-civil method over 400-year eras).
    const int y = year - (month <= 2 ? 1 : 0);
    // Integer division truncates towards zero, so negative years are shifted by 399 to round down;
    // -1 then falls in era -1, and yoe stays within 0..399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Years are counted from 1 March, which puts the leap day last. For 1 December the month term
    // is (153 * 9 + 2) / 5 = 275, the number of days from 1 March.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01. For
    // 2026-12-01: era 5, yoe 26, doe 9771, giving 730485 + 9771 - 719468 = 20788 days.
    const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
    const int64_t local = Clock::kTicksAtUnixEpoch + days * Clock::kTicksPerDay + Clock::kTicksPerDay / 2;
    // The offset is looked up with the local time in place of UTC. Near a clock change that may be
    // an hour off, but from noon the result still falls on the right date.
    return local - Clock::LocalOffsetTicks(local);
}

class StartMenuTest : public test::UiTest {
protected:
    StartMenuTest() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
        // Labels go through the real translations here; the destructor puts back the plain hook
        // that returns the term itself.
        Text::s_translate = [](const std::string& key) { return Localization::Instance().Translate(key); };
        RuntimeSession::ResetDomain();
        layouts::RegisterTemplates();
        engine().Instantiate(layouts::kTransitionTemplate, nullptr);
        engine().Instantiate(layouts::kSaveHookTemplate, nullptr);
        events = MakeEventSystem();
        // Open replaces the active scene, and without this the event system would go with it and
        // leave the events pointer dangling.
        engine().DontDestroyOnLoad(&events->gameObject());
        layouts::RegisterScenes();
        // Started before a menu is opened, so that the opening event can reach the file
        // AnalyticsLog reads.
        AnalyticsManager::InitStepOne();
    }
    ~StartMenuTest() override {
        Text::s_translate = [](const std::string& term) { return term; };
        Localization::ResetInstance();
        // An empty value takes the forced edition away again, since the setting is static and
        // outlasts the test.
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
        RuntimeSession::ResetDomain();
    }

    // Loads the start menu and lets it settle.
    void Open() {
        engine().LoadSceneAsync(SceneNames::kStartMenu);
        // Covers both the asynchronous load and the first frames of the new scene's components.
        FramesFor(0.5f);
    }
    // The app is left and started again: the app data and the language are read anew.
    void Restart() {
        // Quitting comes first, while the data is still in memory; after the reset there would be
        // nothing left to save.
        engine().SendApplicationQuit();
        AppData::ResetDomain();
        Localization::ResetInstance();
        // Labels cache what they show, so they are told to look their terms up in the fresh
        // instance.
        Text::NotifyLanguageChanged();
        Open();
    }
    void FramesFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
    }
    GameObject* Find(const std::string& path) {
        GameObject* o = engine().activeScene().FindPath(path);
        // A wrong path fails the test here, so a check that something is not active cannot pass
        // through a misspelt name. Objects that are switched off are found too.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        GameObject* o = Find(path);
        const Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        // The fallback matches no expected text, so a missing label shows up clearly in the
        // failure message.
        return t ? t->displayedText() : std::string("<no label>");
    }
    // A press and release at a point of the object's rectangle (fractions of it).
    void Tap(const std::string& path, Vec2 at = {0.5f, 0.5f}) {
        GameObject* o = Find(path);
        // ASSERT in a helper returns only from the helper; the test itself carries on after a
        // failed tap.
        ASSERT_TRUE(o);
        // Brings the layout up to date, so the rectangle read next matches what is on the canvas
        // now.
        Canvas::ForceUpdateCanvases();
        const auto r = script::VisibleRect(*o);
        ASSERT_TRUE(r) << path << " is not on screen";
        const Vec2 p{r->x + r->width * at.x, r->y + r->height * at.y};
        events->InjectPointerDown(p);
        Frame();
        events->InjectPointerUp(p);
        // Half a second lets a window that the tap opened or closed finish its animation.
        FramesFor(0.5f);
    }
    std::string AnalyticsLog() {
        std::ifstream in(AnalyticsService::filePath());
        // A file that cannot be opened reads as empty text, so the searches then fail and print
        // nothing.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDataDir data;
    EventSystem* events = nullptr;
};

TEST_F(StartMenuTest, MarkersGoOnceTheirWindowIsOpenedAndComeBackAfterAnUpdate) {
    Open();
    EXPECT_EQ(RuntimeSession::lastSceneType, ELastSceneType::MainMenu);
    EXPECT_TRUE(Active("StartMenu/TopButtons/WhatsNew/NewMarker"));
    EXPECT_TRUE(Active("StartMenu/TopButtons/Store/NewMarker"));
    EXPECT_FALSE(Active(kSettings));

    Tap("StartMenu/TopButtons/WhatsNew");
    EXPECT_TRUE(Active("StartMenu/WhatsNewWindow"));
    // Opening one window clears its own marker only; the Store marker is checked again to show
    // that the two are kept apart.
    EXPECT_FALSE(Active("StartMenu/TopButtons/WhatsNew/NewMarker"));
    EXPECT_TRUE(Active("StartMenu/TopButtons/Store/NewMarker"));
    Tap("StartMenu/WhatsNewWindow/Card/Body/Ok");
    EXPECT_FALSE(Active("StartMenu/WhatsNewWindow"));

    Tap("StartMenu/TopButtons/Store");
    EXPECT_TRUE(Active("StartMenu/StoreWindow"));
    EXPECT_FALSE(Active("StartMenu/TopButtons/Store/NewMarker"));

    // Kept across a restart; an older version's stamp counts as unread.
    Restart();
    EXPECT_FALSE(Active("StartMenu/TopButtons/WhatsNew/NewMarker"));
    EXPECT_FALSE(Active("StartMenu/TopButtons/Store/NewMarker"));
    // Only this stamp is changed and only the scene is loaded again, so the markers must be worked
    // out anew at each opening, and the Store one stays off.
    AppData::instance().stats().m_lastVersionWhatsNewRead = "0.0.1 (1)";
    Open();
    EXPECT_TRUE(Active("StartMenu/TopButtons/WhatsNew/NewMarker"));
    EXPECT_FALSE(Active("StartMenu/TopButtons/Store/NewMarker"));
}

TEST_F(StartMenuTest, WithNoProjectsTheCountAndTheEventSayZero) {
    Open();
    EXPECT_EQ(TextOf("StartMenu/Cards/Projects/Count/Amount"), "0");
    EXPECT_NE(AnalyticsLog().find("\"menuOpened\""), std::string::npos) << AnalyticsLog();
    // Matches the raw text of the log, so the number must be written unquoted and without a space
    // after the colon.
    EXPECT_NE(AnalyticsLog().find("\"projectCount\":0"), std::string::npos) << AnalyticsLog();
}

TEST_F(StartMenuTest, TheSeasonalDecorationShowsInDecemberInTheNormalEditionOnly) {
    // The dates lie on both sides of each end of December, and the last case differs by edition
    // alone: 24 December would show in the normal one.
    const struct {
        int year, month, day;
        EBuildType edition;
        bool shown;
    } cases[] = {
        {2026, 11, 30, EBuildType::Normal, false}, {2026, 12, 1, EBuildType::Normal, true},
        {2026, 12, 31, EBuildType::Normal, true},  {2027, 1, 1, EBuildType::Normal, false},
        {2026, 12, 24, EBuildType::Education, false},
    };
    for (const auto& c : cases) {
        // Clock and edition are set before the menu is opened, since the menu decides on the
        // decoration as it loads.
        Clock::SetTestUtcTicks(LocalNoon(c.year, c.month, c.day));
        ClayvoxenRuntimeConfig::SetForTests(c.edition);
        EXPECT_EQ(ChristmasEnabler::IsSeasonNow(), c.shown) << c.year << "-" << c.month << "-" << c.day;
        Open();
        EXPECT_EQ(Active("StartMenu/Seasonal"), c.shown) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(StartMenuTest, EditionsSwitchTheVersionLabelTheBadgeAndTheCommunity) {
    for (const EBuildType edition : {EBuildType::Normal, EBuildType::Education}) {
        ClayvoxenRuntimeConfig::SetForTests(edition);
        Open();
        const bool edu = edition == EBuildType::Education;
        const std::string version = TextOf("StartMenu/Version");
        // Comparing two booleans tests both directions: the suffix must be there in the education
        // edition and absent in the normal one.
        EXPECT_EQ(version.ends_with(" edu"), edu) << version;
        EXPECT_EQ(Active("StartMenu/Brand/EducationBadge"), edu);
        EXPECT_EQ(Active("StartMenu/TopButtons/Community"), !edu);
    }
}

TEST_F(StartMenuTest, QualityAndLanguageAreChosenAtOnceAndSurviveARestart) {
    Open();
    Tap("StartMenu/TopButtons/Settings");
    ASSERT_TRUE(Active(kSettings));
    auto* slider = Find(std::string(kBody) + "/QualitySlider")->GetComponent<Slider>();
    // Whole steps from 0 to 3, so the slider's value doubles as the index of the quality; 1 is the
    // default.
    EXPECT_EQ(slider->maxValue(), 3);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(TextOf(std::string(kBody) + "/QualityValue"), "Normal");

    // Just inside the right edge: 0.99 of the way from 0 to 3 is roughly 2.97, which settles on 3.
    Tap(std::string(kBody) + "/QualitySlider", {0.99f, 0.5f});
    EXPECT_EQ(AppData::instance().frameQuality(), EFrameQuality::Max);
    EXPECT_EQ(TextOf(std::string(kBody) + "/QualityValue"), "Best");

    // The list holds every language by its own name, sorted.
    const std::string dropdown = std::string(kBody) + "/LanguageDropdown";
    Tap(dropdown);
    auto* list = Find(dropdown)->GetComponent<Dropdown>();
    ASSERT_TRUE(list->IsExpanded());
    ASSERT_EQ(list->shownItemCount(), 8u);
    EXPECT_EQ(list->options().front().text, "Deutsch");
    EXPECT_EQ(list->options().back().text, "日本語");
    // An item's object is named after its index and its text, so this path also proves that
    // Deutsch is first.
    Tap(dropdown + "/Template/Content/Item 0: Deutsch");
    EXPECT_EQ(Localization::Instance().currentLanguageCode(), "de");
    // The card's title and the menu behind it both change while the window is still open, without
    // a reload.
    EXPECT_EQ(TextOf("StartMenu/SettingsWindow/Card/Title"), "Einstellungen");
    EXPECT_EQ(TextOf("StartMenu/Cards/NewProject"), "Neuer Film");
    EXPECT_EQ(TextOf(dropdown + "/Face/Caption"), "Deutsch");

    Tap("StartMenu/SettingsWindow/Card/Close");
    EXPECT_FALSE(Active(kSettings));

    Restart();
    EXPECT_EQ(AppData::instance().frameQuality(), EFrameQuality::Max);
    EXPECT_EQ(Localization::Instance().currentLanguageCode(), "de");
    // Read before the settings are opened, so the menu takes up the saved language by itself.
    EXPECT_EQ(TextOf("StartMenu/Cards/Tutorials"), "Anleitungen");
    Tap("StartMenu/TopButtons/Settings");
    // Looked up again because the earlier slider and list pointers belong to the scene that
    // Restart replaced.
    EXPECT_EQ(Find(std::string(kBody) + "/QualitySlider")->GetComponent<Slider>()->value(), 3);
    EXPECT_EQ(TextOf(std::string(kBody) + "/QualityValue"), "Beste");
    EXPECT_EQ(Find(dropdown)->GetComponent<Dropdown>()->value(), 0);
}

TEST_F(StartMenuTest, ALanguageIndexOutsideTheListIsClamped) {
    Open();
    auto* settings = Find(kSettings)->GetComponent<SettingsUI>();
    // The window's content starts when the window is first shown.
    Tap("StartMenu/TopButtons/Settings");
    ASSERT_EQ(settings->languages().size(), 8u);
    // Valid indexes are 0 to 7, so 99 picks the last language and -3 the first.
    settings->OnLanguageChanged(99);
    EXPECT_EQ(Localization::Instance().currentLanguage(), "日本語");
    settings->OnLanguageChanged(-3);
    EXPECT_EQ(Localization::Instance().currentLanguage(), "Deutsch");
}

TEST_F(StartMenuTest, EscapeOnTheStartMenuDoesNothing) {
    Open();
    // Compared after the key press to show that no listener came or went.
    const size_t listeners = BackKey::listenerCount();
    events->InjectKey("Escape");
    FramesFor(1);
    EXPECT_EQ(engine().activeScene().name(), SceneNames::kStartMenu);
    EXPECT_EQ(BackKey::listenerCount(), listeners);
    EXPECT_FALSE(Active(kSettings));
    EXPECT_EQ(RuntimeSession::lastSceneType, ELastSceneType::MainMenu);
    // Nothing on the screen answers the back key.
    std::vector<IBackable*> handlers;
    // The true argument includes objects that are switched off, so the closed windows are searched
    // as well.
    for (GameObject* root : engine().activeScene().GetRootGameObjects()) root->GetComponentsInChildren(handlers, true);
    EXPECT_TRUE(handlers.empty());
}

}  // namespace
}  // namespace cvx
