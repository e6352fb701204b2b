/*
 * Connects two widgets to settings kept elsewhere: the frame quality in AppData and the current
 * language in Localization. Start attaches the change handlers, fills the drop-down from the
 * sorted name list and shows the stored values. From then on a widget event goes to its handler,
 * which stores the choice and refreshes what is shown. The drop-down reports only an index, so
 * _languages must keep the order in which the options were added.
 */
#include "shell/SettingsUI.h"

#include <algorithm>

#include "model/AppData.h"
#include "platform/i18n/Localization.h"

namespace cvx {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Ordinal comparison with ASCII letters folded; UTF-8 bytes keep code point order.
bool OrdinalIgnoreCaseLess(const std::string& a, const std::string& b) {
    // The unsigned cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
    // negative and sort ahead of ASCII. As it is, a name starting with "Č" (byte 0xC4) comes after
    // one starting with "S" (0x53).
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    });
}

constexpr int kQualityLevels = 4;  // EFrameQuality: Low, Normal, High, Max

}  // namespace

std::vector<std::string> SettingsUI::SortedLanguageNames() {
    std::vector<std::string> names;
    for (const LanguageInfo& language : Localization::Instance().enabledLanguages()) names.push_back(language.name);
    std::stable_sort(names.begin(), names.end(), OrdinalIgnoreCaseLess);
    return names;
}

std::string SettingsUI::QualityTerm(int32_t level) {
    switch (level) {
        case static_cast<int32_t>(EFrameQuality::Low): return "QUALITY_LOW";
        case static_cast<int32_t>(EFrameQuality::Normal): return "QUALITY_NORMAL";
        case static_cast<int32_t>(EFrameQuality::High): return "QUALITY_HIGH";
        case static_cast<int32_t>(EFrameQuality::Max): return "QUALITY_MAX";
        default: return {};
    }
}

void SettingsUI::Start() {
    _languages = SortedLanguageNames();
    // The handlers capture a Ref instead of a bare this and test it on each call, so a widget that
    // outlives this component does not call into a destroyed object.
    Ref<SettingsUI> self = this;
    if (_qualitySlider) {
        _qualitySlider->setMaxValue(static_cast<float>(kQualityLevels - 1));
        _qualitySlider->onValueChanged.Add([self](float v) {
            if (self) self->OnQualityChanged(v);
        });
    }
    if (_languageDropdown) {
        _languageDropdown->onValueChanged.Add([self](int i) {
            if (self) self->OnLanguageChanged(i);
        });
        _languageDropdown->ClearOptions();
        _languageDropdown->AddOptions(_languages);
        const std::string current = Localization::Instance().currentLanguage();
        // The match is exact, unlike the sort. A current language missing from the enabled names
        // leaves the selection as filling the list left it.
        const auto it = std::find(_languages.begin(), _languages.end(), current);
        if (it != _languages.end())
            _languageDropdown->SetValueWithoutNotify(static_cast<int>(it - _languages.begin()));
        _languageDropdown->RefreshShownValue();
    }
    UpdateQualityDisplay();
}

void SettingsUI::UpdateQualityDisplay() {
    const auto level = static_cast<int32_t>(AppData::instance().frameQuality());
    // Set without notifying, because OnQualityChanged calls this method and a notification would
    // lead straight back into it.
    if (_qualitySlider) _qualitySlider->SetValueWithoutNotify(static_cast<float>(level));
    if (!_qualityValueText) return;
    const std::string term = QualityTerm(level);
    if (!term.empty()) _qualityValueText->setTerm(term);
}

// The cast drops any fraction, so 2.7 is passed on as 2; the refresh then moves the slider to the
// level actually stored.
void SettingsUI::OnQualityChanged(float value) {
    // The slider's range keeps the level among the known ones.
    AppData::instance().setFrameQuality(SanitizeFrameQuality(static_cast<int32_t>(value)));
    UpdateQualityDisplay();
}

void SettingsUI::OnLanguageChanged(int index) {
    // With an empty list the upper bound below would be -1, less than the lower bound 0, which
    // std::clamp does not allow. With five languages, index 9 becomes 4 and -1 becomes 0.
    if (_languages.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(_languages.size()) - 1);
    const std::string& name = _languages[static_cast<size_t>(index)];
    Localization::Instance().SetCurrentLanguage(name);
    if (_languageDropdown && _languageDropdown->captionText()) _languageDropdown->captionText()->setText(name);
}

}  // namespace cvx
