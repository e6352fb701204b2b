#pragma once
// One background in the greenscreen pop-up's list: its thumbnail at its own
// ratio on a toggle button that shows whether it is the chosen one.
#include <string>

#include "model/BackgroundImageDef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/Image.h"
#include "ui/ToggleImageButton.h"

namespace cvx {

class GreenscreenBgCell : public Component {
public:
    // Configured in the layout.
    Ref<Image> _thumbImage;
    Ref<AspectRatioFitter> _thumbFitter;
    Ref<ToggleImageButton> _button;

    // Raised by a click on the cell.
    CallbackList<GreenscreenBgCell&, const BackgroundImageDef&> onBackgroundSelected;

    // Shows the background's thumbnail; one that does not load leaves the
    // cell without picture.
    void SetBackground(const BackgroundImageDef& def);
    void Toggle(bool on);
    bool toggled() const { return _button && _button->toggled(); }
    const std::string& backgroundId() const { return _def.uniqueId; }
    const BackgroundImageDef& def() const { return _def; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    BackgroundImageDef _def;
    bool m_bound = false;
};

// Markers of the list's fixed cells and the help window (no behaviour).
class GreenscreenOffCell : public Component {};
class GreenscreenIntroUI : public Component {};

// The hint the photos editor shows on an empty project.
class GreenscreenUsageHint : public Component {
public:
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace cvx
