#pragma once
// The greenscreen pop-up over the photos editor: the list of backgrounds
// (off, the built-in pictures, the project's own, and a cell that imports a
// JPEG or PNG through the desktop's file chooser), the key tolerance, and
// the key colour, picked by tapping the app's own rendered picture.
//
//     popup->Show(setup);   // the selection's set-up or the new frames'
//     popup->Hide();        // also saves the key colour and tolerance
//
// The pop-up changes the set-up; the photos editor listens to the set-up's
// onSetupChanged to re-key frames and update the live preview. Colour
// picking goes through the IColorPickHost found among the pop-up's parents
// (the photos editor); without one the pop-up's own parent is the picture.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/GreenscreenBgCell.h"
#include "imaging/RuntimeGreenscreenSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "ui/ImageButton.h"
#include "ui/ToggleImageButton.h"

namespace cvx {

// What the pop-up needs from the screen that shows the camera picture.
class IColorPickHost {
public:
    virtual ~IColorPickHost() = default;
    // Shows the raw camera picture (no key, no translucent onion skin) and
    // hides the pop-up.
    virtual void PrepareForColorPicking() = 0;
    // Back to the screen's view, and the pop-up shown again.
    virtual void RestoreAfterColorPicking() = 0;
};

class GreenscreenPopup : public Component {
public:
    // Configured in the layout.
    Ref<ScrollRect> _backgroundsScrollRect;
    Ref<RectTransform> _backgroundsContent;
    TemplateBuilder _cellTemplate;  // builds one GreenscreenBgCell on the object it is given
    Ref<ToggleImageButton> _offButton;
    Ref<GameObject> _importBgCell;
    Ref<BaseButton> _selectCustomBackgroundButton;
    Ref<Slider> _toleranceSlider;
    Ref<BaseButton> _greenscreenColorButton;
    Ref<Graphic> _greenscreenColorGraphic;  // tinted with the key colour
    Ref<BaseButton> _fullscreenPickColorButton;
    Ref<BaseButton> _questionButton;
    // The screens above this one, wired by the layout: the error dialog
    // with a term's text, and the help window.
    std::function<void(const std::string& term)> _showError;
    std::function<void()> _showIntro;

    void Show(std::shared_ptr<RuntimeGreenscreenSetup> setup);
    void Hide();
    bool isVisible() const { return gameObject().activeSelf(); }
    const std::shared_ptr<RuntimeGreenscreenSetup>& setup() const { return _setup; }

    void ChangeBackground(const std::optional<std::string>& backgroundId, bool updateFramesAndNotify);
    void TurnOff();
    void AddCustomBackground();
    void OnPickedCustomBackground(const std::string& path);
    void OnBackgroundSelected(GreenscreenBgCell& cell, const BackgroundImageDef& def);
    void OnToleranceChanged(float newTolerance);
    void PickGreenscreenColor();
    void OnColorPicked();
    void ShowIntro();
    void OnFrameRangeChanged(RuntimeGreenscreenSetup& setup);
    void ShowGlobalDetectionSettings();

    // The cells of the list in their order (the off and import cells aside).
    std::vector<GreenscreenBgCell*> cells() const;
    // The average colour of the 5×5 pixels around `screenPoint` (screen
    // pixels, origin lower left) of a captured screen picture (top row
    // first), its size mapped onto the screen's; edge pixels count again
    // where the square passes the picture's edge.
    static Color AveragePickedColor(const PictureData& shot, Vec2 screenPoint, int screenWidth, int screenHeight);
    // The scroll that brings `child` into the viewport with `margin` units to spare.
    static void ScrollToCell(ScrollRect& scrollRect, RectTransform& child, float margin);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    GreenscreenBgCell* AddCell(const BackgroundImageDef& def);
    IColorPickHost* host() const;
    Routine PickColorCR();
    void Unlisten();

    std::vector<Ref<GreenscreenBgCell>> _customCells;
    std::shared_ptr<RuntimeGreenscreenSetup> _setup;
    CallbackList<RuntimeGreenscreenSetup&>::Id m_rangeListener = 0;
    Ref<Component> _photosEditor;
    bool m_bound = false;
    bool m_builtInAdded = false;
};

}  // namespace cvx
