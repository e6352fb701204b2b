/*
 * Drives the camera settings window against a fake camera and checks that a moved slider or switch
 * reaches the camera, shows in its row and is written to the choices file. The rig opens a
 * scripted camera, makeControls gives it a view on the fake, and the window is then built for that
 * camera. The fake is shared with the test, so its values can be read while the camera is open and
 * after it has closed. makeControls has to be set before the camera starts, because the controls
 * are fetched when it opens.
 */
#include <gtest/gtest.h>

#include "CameraRig.h"
#include "imaging/CameraSettingsUI.h"
#include "platform/camera/CameraChoicesFile.h"
#include "platform/camera/FakeCameraControls.h"
#include "scenes/CameraSettingsWindowLayout.h"
#include "scenes/LayoutKit.h"

namespace cvx {
namespace {

using Id = test::FakeCameraControls::Id;

class CameraSettingsWindowTest : public test::CameraRig {
protected:
    // Builds the window on a canvas of its own and runs one frame before handing it out. The
    // camera should be started already, since the rows come from its settings.
    CameraSettingsUI* Open(DeviceCamera* camera) {
        engine().BeginBuild();
        GameObject* canvas = engine().activeScene().CreateGameObject("Canvas");
        layout::RootCanvas(*canvas, 10);
        BasePupupWindow* window = layouts::BuildCameraSettingsWindow(*canvas, camera);
        engine().EndBuild(canvas);
        Frame();
        return window->gameObject().GetComponent<CameraSettingsUI>();
    }
    // Reports a missing row as a failure and returns the first one so the test can go on. This
    // needs at least one row, which is why the test checks the number of rows first.
    const CameraSettingRow& Row(CameraSettingsUI& ui, CameraControlRole role) {
        for (const auto& r : ui.rows())
            if (r.role == role) return r;
        ADD_FAILURE() << "no row for " << CameraControlRoleName(role);
        return ui.rows().front();
    }
    // Reads the file afresh each time, so it sees only what was really saved and not what the
    // window holds in memory.
    CameraControlChoices Remembered() {
        CameraChoicesFile file(CameraChoicesFile::DefaultPath());
        file.Load();
        return file.ChoicesFor(fake.identity());
    }

    // The camera owns its controls and destroys them on closing, so it gets a view that shares the
    // fake while the fake itself lives on. The reference below must stay declared after this
    // pointer, since it is made from it.
    std::shared_ptr<test::FakeCameraControls> fakePtr = std::make_shared<test::FakeCameraControls>();
    test::FakeCameraControls& fake = *fakePtr;
};

TEST_F(CameraSettingsWindowTest, ShowsTheCamerasSettingsAndAChangeTakesAndIsRemembered) {
    makeControls = [this](const CameraDevice&) -> std::unique_ptr<CameraControls> { return std::make_unique<test::FakeCameraControlsView>(fakePtr); };
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    CameraSettingsUI* ui = Open(camera);
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->rows().size(), 5u);
    EXPECT_FALSE(ui->_noSettingsNote->activeSelf());

    const CameraSettingRow& exposure = Row(*ui, CameraControlRole::Exposure);
    EXPECT_EQ(exposure.root->name(), "ExposureRow");
    EXPECT_FLOAT_EQ(exposure.slider->minValue(), 3);
    EXPECT_FLOAT_EQ(exposure.slider->maxValue(), 2047);
    EXPECT_FLOAT_EQ(exposure.slider->value(), 156);
    EXPECT_EQ(exposure.value->text(), "156");
    ASSERT_TRUE(exposure.automatic);
    EXPECT_TRUE(exposure.automatic->isOn());
    EXPECT_FALSE(Row(*ui, CameraControlRole::Gain).automatic) << "this camera's gain has no automatic mode";

    // A value of one's own switches the automatic mode off.
    exposure.slider->setValue(500);
    // This control's 1 is manual and 3 is automatic, as the check after closing shows.
    EXPECT_EQ(fake.value(Id::AutoExposure), 1);
    EXPECT_EQ(fake.value(Id::Exposure), 500);
    EXPECT_FALSE(exposure.automatic->isOn());
    EXPECT_EQ(Remembered().at(CameraControlRole::Exposure).value, 500);

    const CameraSettingRow& balance = Row(*ui, CameraControlRole::WhiteBalance);
    balance.automatic->setIsOn(false);
    EXPECT_EQ(fake.value(Id::AutoWhiteBalance), 0);
    // The slider was not touched, yet the choice carries a value: switching to manual records the
    // balance along with the mode.
    EXPECT_EQ(Remembered().at(CameraControlRole::WhiteBalance), (CameraControlChoice{false, 4650}));
    balance.automatic->setIsOn(true);
    EXPECT_EQ(fake.value(Id::AutoWhiteBalance), 1);
    EXPECT_TRUE(Remembered().at(CameraControlRole::WhiteBalance).automatic);

    // The mains frequency is a menu: the slider steps over its items.
    const CameraSettingRow& mains = Row(*ui, CameraControlRole::PowerLineFrequency);
    EXPECT_FLOAT_EQ(mains.slider->maxValue(), 2);
    mains.slider->setValue(1);
    EXPECT_EQ(fake.value(Id::Mains), 1);
    EXPECT_EQ(mains.value->text(), "50 Hz");

    // The next opening starts from what was chosen.
    camera->StopCamera();
    EXPECT_EQ(fake.value(Id::AutoExposure), 3) << "closing puts the camera back";
    camera->StartCamera({1280, 720});
    FrameWithPicture(*camera);
    // The capture is needed: remembered settings are put on the camera with the first photo, not
    // when it opens.
    CameraFrame frame = camera->ExportCurrentFrame({16, 9}, std::nullopt);
    frame.color.Destroy();
    EXPECT_EQ(fake.value(Id::Exposure), 500);
    EXPECT_EQ(fake.value(Id::AutoWhiteBalance), 1);
    EXPECT_EQ(fake.value(Id::Mains), 1);
}

// makeControls stays empty, so the rig's backend answers with no controls at all.
TEST_F(CameraSettingsWindowTest, ACameraWithoutSettingsShowsThePlainNote) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    CameraSettingsUI* ui = Open(camera);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->rows().empty());
    EXPECT_TRUE(ui->_noSettingsNote->activeSelf());
}

}  // namespace
}  // namespace cvx
