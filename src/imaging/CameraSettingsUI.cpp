/*
 * Builds one row of widgets for each camera setting in a fixed table that the open camera offers
 * and lets be changed, and keeps those rows in step with the camera. Refresh makes the rows when
 * the window is enabled and again when the camera reports ready. A widget change goes through the
 * camera's lock, which applies it, then into the choices file, and ShowValues reads the camera
 * back into the widgets. The camera's own reading therefore decides what is shown, and the setters
 * used there don't notify, so showing a value doesn't count as a change.
 */
#include "imaging/CameraSettingsUI.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {

struct RowKind {
    CameraControlRole role;
    CameraControlRole automatic;  // Other: no automatic mode
    const char* name;
    const char* term;
};
// The order here is the order in which Refresh builds the rows.
constexpr RowKind kRowKinds[] = {
    {CameraControlRole::Exposure, CameraControlRole::AutoExposure, "ExposureRow", "CAMERA_EXPOSURE"},
    {CameraControlRole::WhiteBalance, CameraControlRole::AutoWhiteBalance, "WhiteBalanceRow", "CAMERA_WHITE_BALANCE"},
    {CameraControlRole::Focus, CameraControlRole::AutoFocus, "FocusRow", "CAMERA_FOCUS"},
    {CameraControlRole::Gain, CameraControlRole::AutoGain, "GainRow", "CAMERA_GAIN"},
    {CameraControlRole::PowerLineFrequency, CameraControlRole::Other, "PowerLineRow", "CAMERA_POWER_LINE"},
};

// The result points into `list`, so the caller must keep that list alive and unchanged while using
// it.
const CameraControlInfo* Find(const std::vector<CameraControlInfo>& list, CameraControlRole role) {
    for (const auto& c : list)
        if (c.role == role) return &c;
    return nullptr;
}

// Menus are shown on a slider over their items' positions.
int32_t SliderToValue(const CameraControlInfo& c, float v) {
    // With three menu items, 1.6 rounds to 2 and gives the third item's value, and 5 is clamped to
    // 2. The empty menu is tested first because the upper bound, size - 1, would be -1.
    const auto i = static_cast<int32_t>(std::lround(v));
    if (c.kind == CameraControlKind::Menu)
        return c.menu.empty() ? 0 : c.menu[static_cast<size_t>(std::clamp<int32_t>(i, 0, static_cast<int32_t>(c.menu.size()) - 1))].value;
    return c.Nearest(i);
}

float ValueToSlider(const CameraControlInfo& c, int32_t value) {
    if (c.kind == CameraControlKind::Menu) {
        for (size_t i = 0; i < c.menu.size(); ++i)
            if (c.menu[i].value == value) return static_cast<float>(i);
        // A value that no menu item has is shown at the first position.
        return 0;
    }
    return static_cast<float>(value);
}

std::string ValueText(const CameraControlInfo& c, int32_t value) {
    if (c.kind == CameraControlKind::Menu)
        for (const auto& item : c.menu)
            if (item.value == value) return item.name;
    // Also reached by a menu value without an item, which then shows as its number.
    return std::to_string(value);
}

}  // namespace

void CameraSettingsUI::OnEnable() {
    if (_camera) {
        Ref<CameraSettingsUI> self = this;
        m_readyToken = _camera->onCameraReady.Subscribe([self](Int2) {
            if (self) self->Refresh();
        });
    }
    // The camera may have become ready before the window opened, so the rows are not left to wait
    // for the event.
    Refresh();
}

void CameraSettingsUI::OnDisable() {
    if (_camera) _camera->onCameraReady.Unsubscribe(m_readyToken);
    m_readyToken = 0;
}

void CameraSettingsUI::Refresh() {
    // The old rows go at once, before new ones with the same names are built under the same
    // parent.
    for (auto& row : m_rows)
        if (row.root) Engine::Instance().DestroyImmediate(row.root.get());
    m_rows.clear();
    // Remember changes and saves this copy, so it starts from what the file holds now.
    m_choices = CameraChoicesFile(CameraChoicesFile::DefaultPath());
    m_choices.Load();
    CameraControls* controls = _camera ? _camera->cameraControls() : nullptr;
    // A camera that is missing or disconnected gives an empty list, which ends in no rows and the
    // note.
    const auto list = controls && controls->connected() ? controls->List() : std::vector<CameraControlInfo>{};
    if (_rows && _rowBuilder) {
        int index = 0;
        for (const auto& kind : kRowKinds) {
            const CameraControlInfo* control = Find(list, kind.role);
            if (!control || control->readOnly) continue;
            const CameraControlInfo* automatic =
                kind.automatic == CameraControlRole::Other ? nullptr : Find(list, kind.automatic);
            // The switch needs a known manual value, because ShowValues tells on from off by
            // comparing the mode with it.
            const bool withAutomatic = automatic && !automatic->readOnly && automatic->manualValue;
            // `index` advances only for rows that are built, so the numbering has no gaps: without
            // an exposure control, white balance gets 0.
            CameraSettingRow row = _rowBuilder(_rows->gameObject(), kind.name, kind.term, withAutomatic, index++);
            row.role = kind.role;
            if (row.slider) {
                const bool menu = control->kind == CameraControlKind::Menu;
                row.slider->setWholeNumbers(true);
                row.slider->setMinValue(menu ? 0.0f : static_cast<float>(control->minimum));
                // Four items give a slider from 0 to 3. The max with 1 keeps an empty menu at 0,
                // where the unsigned 0 - 1 would wrap to a huge number.
                row.slider->setMaxValue(menu ? static_cast<float>(std::max<size_t>(control->menu.size(), 1) - 1)
                                             : static_cast<float>(control->maximum));
            }
            Ref<CameraSettingsUI> self = this;
            // The handlers capture the role, not the row: `row` is a local that is copied into
            // m_rows, and that vector may move its elements as it grows.
            const CameraControlRole role = kind.role;
            if (row.slider)
                row.slider->onValueChanged.Add([self, role](float v) {
                    if (self) self->OnValueChanged(role, v);
                });
            if (row.automatic)
                row.automatic->onValueChanged.Add([self, role](bool on) {
                    if (self) self->OnAutomaticChanged(role, on);
                });
            m_rows.push_back(row);
        }
    }
    if (_noSettingsNote) _noSettingsNote->SetActive(m_rows.empty());
    // Comes last because it fills the rows already stored in m_rows.
    ShowValues();
}

void CameraSettingsUI::ShowValues() {
    CameraControls* controls = _camera ? _camera->cameraControls() : nullptr;
    if (!controls) return;
    const auto list = controls->List();
    for (auto& row : m_rows) {
        const CameraControlInfo* control = Find(list, row.role);
        if (!control) continue;
        std::string error;
        const auto value = controls->Get(control->id, error);
        // A setting that can't be read leaves its row's widgets as they were.
        if (!value) continue;
        // A notifying setter would call OnValueChanged, which applies the value and comes back
        // here.
        if (row.slider) row.slider->SetValueWithoutNotify(ValueToSlider(*control, *value));
        if (row.value) row.value->setText(ValueText(*control, *value));
        if (row.automatic) {
            for (const auto& pair : kLockablePairs) {
                if (pair.manual != row.role) continue;
                const CameraControlInfo* automatic = Find(list, pair.automatic);
                const auto mode = automatic ? controls->Get(automatic->id, error) : std::nullopt;
                // Any mode other than the manual one counts as automatic: with a manual value of
                // 1, mode 3 shows the switch on and mode 1 shows it off.
                if (mode && automatic->manualValue) row.automatic->SetIsOnWithoutNotify(*mode != *automatic->manualValue);
            }
        }
    }
}

void CameraSettingsUI::OnAutomaticChanged(CameraControlRole manualRole, bool automatic) {
    CameraControlLock* lock = _camera ? _camera->cameraControlLock() : nullptr;
    CameraControls* controls = _camera ? _camera->cameraControls() : nullptr;
    if (!lock || !controls) return;
    CameraControlChoice choice{automatic, std::nullopt};
    if (!lock->Apply(manualRole, choice)) {
        for (const auto& e : lock->errors()) Log::Warning("Camera setting refused: " + e);
    } else if (!automatic) {
        // Manual from now on, at the value it had reached.
        if (const auto control = controls->Find(manualRole)) {
            std::string error;
            choice.value = controls->Get(control->id, error);
        }
    }
    Remember(manualRole, choice);
    // Reads the camera again, so the switch shows the mode it is really in, also after a refusal.
    ShowValues();
}

void CameraSettingsUI::OnValueChanged(CameraControlRole role, float sliderValue) {
    CameraControlLock* lock = _camera ? _camera->cameraControlLock() : nullptr;
    CameraControls* controls = _camera ? _camera->cameraControls() : nullptr;
    if (!lock || !controls) return;
    const auto control = controls->Find(role);
    if (!control) return;
    // Moving the slider asks for manual mode as well as the value, so a setting that was automatic
    // stops being so.
    const CameraControlChoice choice{false, SliderToValue(*control, sliderValue)};
    if (lock->Apply(role, choice))
        Remember(role, choice);
    else
        for (const auto& e : lock->errors()) Log::Warning("Camera setting refused: " + e);
    // Moves the slider to the value the camera reports, which can differ from where it was dragged
    // when the value was refused.
    ShowValues();
}

void CameraSettingsUI::Remember(CameraControlRole role, const CameraControlChoice& choice) {
    CameraControls* controls = _camera ? _camera->cameraControls() : nullptr;
    if (!controls) return;
    // Choices are filed under the camera's identity, so each camera keeps its own.
    m_choices.SetChoice(controls->identity(), role, choice);
    m_choices.Save();
}

}  // namespace cvx
