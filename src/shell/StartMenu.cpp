/*
 * Wires the home screen's buttons to their handlers when it wakes and shows what the app data says
 * about projects and unread news. Handlers that leave the screen log an event and pass control to
 * SceneFlowManager; the popup handlers stay here and show a window. The markers are derived from
 * the stored stats, so a handler changes the stats first and then has UpdateIndicators read them
 * again.
 */
#include "shell/StartMenu.h"

#include <string>

#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "platform/desktop/UrlOpener.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneFlowManager.h"

namespace cvx {

void StartMenu::Awake() {
    // A button the layout left unset is skipped. The callback tests its Ref at each click, so a
    // click that finds it empty does nothing.
    const auto attach = [this](Ref<ImageButton>& button, void (StartMenu::*handler)()) {
        if (!button) return;
        Ref<StartMenu> self = this;
        button->onClick().Add([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    attach(_newProjectButton, &StartMenu::OpenNewProject);
    attach(_projectsButton, &StartMenu::OpenProjectList);
    attach(_tutorialsButton, &StartMenu::OpenTutorials);
    attach(_settingsButton, &StartMenu::OpenSettings);
    attach(_whatsNewButton, &StartMenu::OpenWhatsNew);
    attach(_storeButton, &StartMenu::OpenStore);

    UpdateIndicators();
    if (_settingsWindow) _settingsWindow->Hide(false);

    // Counting the projects loads the app data at the latest.
    const auto count = static_cast<int32_t>(AppData::instance().projects().size());
    if (amountOfProjects) amountOfProjects->setText(std::to_string(count));
    AnalyticsManager::SendEvent(AnalyticsEvents::menuOpened, {{std::string(AnalyticsEvents::projectCount), count}});
    // Set on arrival, so that GoToPreviousScene leads back here from a project opened on this
    // screen.
    RuntimeSession::lastSceneType = ELastSceneType::MainMenu;
}

void StartMenu::UpdateIndicators() {
    StatsData& stats = AppData::instance().stats();
    if (_whatsNewIndicator) _whatsNewIndicator->SetActive(!stats.hasReadWhatsNew());
    if (_storeNewIndicator) _storeNewIndicator->SetActive(!stats.hasSeenStore());
}

// The null project makes the edit scene create a new one; LoadEditScene stores it in
// RuntimeSession before the scene loads.
void StartMenu::OpenNewProject() {
    AnalyticsManager::SendSimpleEvent(AnalyticsEvents::newProjectClicked);
    SceneFlowManager::instance().LoadEditScene(nullptr, EEditMode::AspectRatio);
}

void StartMenu::OpenProjectList() {
    AnalyticsManager::SendSimpleEvent(AnalyticsEvents::projectListClicked);
    SceneFlowManager::instance().LoadProjectsListScene();
}

void StartMenu::OpenTutorials() {
    AnalyticsManager::SendSimpleEvent(AnalyticsEvents::tutorialsClicked);
    SceneFlowManager::instance().LoadTutorialsScene();
}

void StartMenu::OpenSettings() {
    if (_settingsWindow) _settingsWindow->ShowAnimated();
}

// The stats are marked before the refresh, which would otherwise leave the marker showing. Both
// happen even when no window is configured.
void StartMenu::OpenWhatsNew() {
    AppData::instance().stats().MarkWhatsNewAsRead();
    UpdateIndicators();
    if (_whatsNewWindow) _whatsNewWindow->ShowAnimated();
}

void StartMenu::OpenStore() {
    AppData::instance().stats().MarkStoreAsSeen();
    UpdateIndicators();
    if (_storeWindow) _storeWindow->ShowAnimated();
}

// The appended path brings its own leading slash, so the base address must not end in one.
std::string StartMenu::CommunityURL() { return AppSettings::WEBSITE_URL() + "/community/"; }

void StartMenu::OpenCommunity() {
    AnalyticsManager::SendSimpleEvent(AnalyticsEvents::communityClicked);
    UrlOpener::OpenURL(CommunityURL());
}

}  // namespace cvx
