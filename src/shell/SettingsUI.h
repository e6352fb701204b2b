#pragma once
// The settings window's content: the frame quality on a slider with a label
// naming the level, and the language on a drop-down list. The quality goes
// into the app data at once (saved with it when the app is left); the
// language is the localization facility's, which remembers it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cvx {

class SettingsUI : public Component {
public:
    // Configured in the layout.
    Ref<Slider> _qualitySlider;
    Ref<Text> _qualityValueText;
    Ref<Dropdown> _languageDropdown;

    // The language names in the order of the drop-down.
    const std::vector<std::string>& languages() const { return _languages; }

    void OnQualityChanged(float value);
    // An index outside the list is clamped into it.
    void OnLanguageChanged(int index);

    // The label's key for a quality level; empty for a number that is none.
    static std::string QualityTerm(int32_t level);
    // The enabled languages' names, sorted ordinally without regard to case.
    static std::vector<std::string> SortedLanguageNames();

protected:
    void Start() override;

private:
    void UpdateQualityDisplay();

    std::vector<std::string> _languages;
};

}  // namespace cvx
