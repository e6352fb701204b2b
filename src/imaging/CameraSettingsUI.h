#pragma once
// The camera settings window's content: a row for each setting the open
// camera offers that keeps photos from flickering (exposure, white
// balance, focus, gain: each with an "automatic" switch and a slider over
// the camera's own range) and the mains frequency; a plain note for a
// camera without settings. A change takes effect at once and is
// remembered for this camera.
#include <functional>
#include <string>
#include <vector>

#include "imaging/DeviceCamera.h"
#include "platform/camera/CameraChoicesFile.h"
#include "platform/camera/CameraControls.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cvx {

// The widgets of one row, as the layout's row builder makes them.
struct CameraSettingRow {
    CameraControlRole role = CameraControlRole::Other;
    Ref<GameObject> root;
    Ref<Toggle> automatic;  // none for a setting without an automatic mode
    Ref<Slider> slider;
    Ref<Text> value;
};

class CameraSettingsUI : public Component {
public:
    // Configured in the layout.
    Ref<DeviceCamera> _camera;
    Ref<RectTransform> _rows;
    Ref<GameObject> _noSettingsNote;
    // Makes row number `index` under `parent`, named `name`, headed by the
    // text of `headingTerm`; with an automatic switch when asked.
    std::function<CameraSettingRow(GameObject& parent, const std::string& name, const std::string& headingTerm,
                                   bool withAutomatic, int index)>
        _rowBuilder;

    // Rebuilds the rows from the camera's settings as they are now; also
    // when the camera (re)opens while the window shows.
    void Refresh();
    const std::vector<CameraSettingRow>& rows() const { return m_rows; }

    // What a row's widgets call.
    void OnAutomaticChanged(CameraControlRole manualRole, bool automatic);
    void OnValueChanged(CameraControlRole role, float value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowValues();
    void Remember(CameraControlRole role, const CameraControlChoice& choice);

    std::vector<CameraSettingRow> m_rows;
    SubscriptionToken m_readyToken = 0;
    // Read when the rows are built, so a drag along a slider only writes.
    CameraChoicesFile m_choices{CameraChoicesFile::DefaultPath()};
};

}  // namespace cvx
