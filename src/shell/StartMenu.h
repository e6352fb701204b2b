#pragma once
// The home screen: how many projects there are, the ways into a new project,
// the projects list and the tutorials, and three popup windows. The
// what's-new and store buttons carry a marker until their window has been
// opened in this version of the app. The start menu has no back handler:
// the back key does nothing here.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "shell/BasePupupWindow.h"
#include "ui/ImageButton.h"

namespace cvx {

class StartMenu : public Component {
public:
    // Configured in the layout.
    Ref<ImageButton> _projectsButton, _newProjectButton, _tutorialsButton;
    Ref<ImageButton> _settingsButton, _whatsNewButton, _storeButton;
    Ref<GameObject> _whatsNewIndicator;
    Ref<GameObject> _storeNewIndicator;
    Ref<Text> amountOfProjects;
    Ref<BasePupupWindow> _settingsWindow, _whatsNewWindow, _storeWindow;

    void OpenNewProject();
    void OpenProjectList();
    void OpenTutorials();
    void OpenSettings();
    void OpenWhatsNew();
    void OpenStore();
    // Attached to its button by the layout.
    void OpenCommunity();

    // The community page on the maker's web site.
    static std::string CommunityURL();

protected:
    void Awake() override;

private:
    void UpdateIndicators();
};

}  // namespace cvx
