/*
 * Checks how automatic camera controls are frozen at their present values and put back later. The
 * lock tests run against an in-memory camera that refuses a manual value while its switch is
 * automatic, so the final values also show that switches and values were written in a workable
 * order. The remaining tests cover the rounding of requested values, the file that keeps choices
 * for each camera, and the errors from opening a path that is no camera.
 */
#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/camera/CameraChoicesFile.h"
#include "platform/camera/CameraControlLock.h"
#include "platform/camera/FakeCameraControls.h"

namespace cvx {
namespace {

using test::FakeCameraControls;
using Id = FakeCameraControls::Id;

// An automatic choice carries no number, so its value must be checked before it is read.
CameraControlChoice Automatic() { return {true, std::nullopt}; }
CameraControlChoice Value(int32_t v) { return {false, v}; }
CameraControlInfo Control(CameraControlKind kind, int32_t minimum, int32_t maximum, int32_t step,
                          std::vector<CameraControlMenuItem> menu = {}) {
    CameraControlInfo c;
    c.kind = kind;
    c.minimum = minimum;
    c.maximum = maximum;
    c.step = step;
    c.menu = std::move(menu);
    return c;
}

TEST(CameraControlLockTest, LocksEveryAutomaticControlAtItsCurrentValueAndRestoresIt) {
    FakeCameraControls camera;
    // The driver has moved its automatic values since the camera opened.
    camera.SetValue(Id::Exposure, 300);
    // 5120 lies on a step of this control (2800 + 232 * 10), so rounding to a step leaves it
    // unchanged.
    camera.SetValue(Id::WhiteBalance, 5120);

    CameraControlLock lock(camera);
    EXPECT_TRUE(lock.Lock({}));
    EXPECT_TRUE(lock.errors().empty());
    // The exposure switch is a menu in which 1 is the manual entry; the two Boolean switches below
    // are off at 0.
    EXPECT_EQ(camera.value(Id::AutoExposure), 1);
    EXPECT_EQ(camera.value(Id::Exposure), 300);
    EXPECT_EQ(camera.value(Id::AutoWhiteBalance), 0);
    EXPECT_EQ(camera.value(Id::WhiteBalance), 5120);
    EXPECT_EQ(camera.value(Id::AutoFocus), 0);
    EXPECT_EQ(camera.value(Id::Focus), 35);
    EXPECT_EQ(camera.value(Id::Mains), 2) << "the mains frequency is only set when chosen";

    // The fake refuses manual values while automatic is on: restoring in the
    // wrong order would leave the automatic modes off.
    lock.Restore();
    // 3 is the menu entry the camera had before the lock, so Restore has to remember the old value
    // and not just write an "on".
    EXPECT_EQ(camera.value(Id::AutoExposure), 3);
    EXPECT_EQ(camera.value(Id::AutoWhiteBalance), 1);
    EXPECT_EQ(camera.value(Id::AutoFocus), 1);
    EXPECT_TRUE(lock.errors().empty());
    EXPECT_FALSE(lock.locked());
}

// No choice names AutoWhiteBalance: choosing a WhiteBalance value is enough to turn its switch
// off. The fake refuses that value while the switch is at 1, so the switch has to be written
// first.
TEST(CameraControlLockTest, TheUsersChoicesWinOverTheLock) {
    FakeCameraControls camera;
    CameraControlLock lock(camera);
    const CameraControlChoices choices = {
        {CameraControlRole::AutoExposure, Automatic()},
        {CameraControlRole::WhiteBalance, Value(5003)},  // not on a step of 10
        {CameraControlRole::Gain, Value(999)},           // past the range
        {CameraControlRole::PowerLineFrequency, Value(1)},
    };
    EXPECT_TRUE(lock.Lock(choices));
    EXPECT_EQ(camera.value(Id::AutoExposure), 3) << "chosen automatic stays automatic";
    EXPECT_EQ(camera.value(Id::AutoWhiteBalance), 0);
    // 5003 is 220.3 steps above the minimum, which rounds to 2800 + 220 * 10 = 5000.
    EXPECT_EQ(camera.value(Id::WhiteBalance), 5000);
    EXPECT_EQ(camera.value(Id::Gain), 255) << "a gain without automatic switch takes its chosen value, clamped";
    EXPECT_EQ(camera.value(Id::Mains), 1);

    // Turning white balance automatic again from the pop-up puts the driver's mode back.
    EXPECT_TRUE(lock.Apply(CameraControlRole::AutoWhiteBalance, Automatic()));
    EXPECT_EQ(camera.value(Id::AutoWhiteBalance), 1);
    lock.Restore();
    EXPECT_EQ(camera.value(Id::Gain), 64);
    EXPECT_EQ(camera.value(Id::Mains), 2);
    // This is the value from before Lock, not the chosen 5000. It must have been written while the
    // switch was off, because the fake refuses it otherwise.
    EXPECT_EQ(camera.value(Id::WhiteBalance), 4650);
}

TEST(CameraControlLockTest, ARefusedControlIsReportedAndTheOthersStillLock) {
    FakeCameraControls camera;
    camera.Refuse(Id::AutoFocus);
    CameraControlLock lock(camera);
    EXPECT_FALSE(lock.Lock({}));
    // Exactly one error: with AutoFocus still on, the Focus value cannot be written either, but
    // that is not reported as a second failure.
    ASSERT_EQ(lock.errors().size(), 1u);
    EXPECT_NE(lock.errors()[0].find("Focus, Automatic Continuous"), std::string::npos);
    EXPECT_EQ(camera.value(Id::AutoFocus), 1);
    EXPECT_EQ(camera.value(Id::AutoExposure), 1);
    EXPECT_EQ(camera.value(Id::AutoWhiteBalance), 0);
}

TEST(CameraControlLockTest, ACameraUnpluggedWhileLockingOrRestoringStopsQuietly) {
    FakeCameraControls camera;
    // The second accepted change still succeeds and then disconnects the camera, so Lock loses it
    // partway through.
    camera.UnplugAfter(2);
    CameraControlLock lock(camera);
    EXPECT_FALSE(lock.Lock({}));
    EXPECT_FALSE(camera.connected());
    EXPECT_EQ(camera.log.size(), 2u) << "nothing more is tried once the camera is gone";
    lock.Restore();
    EXPECT_EQ(camera.log.size(), 2u);

    // One accepted change disconnects this camera before its lock exists. List is then empty, and
    // Lock must still report a failure instead of finding nothing to do.
    FakeCameraControls gone;
    gone.UnplugAfter(1);
    std::string error;
    ASSERT_TRUE(gone.Set(Id::Gain, 1, error));
    CameraControlLock late(gone);
    EXPECT_FALSE(late.Lock({}));
    ASSERT_FALSE(late.errors().empty());
    EXPECT_NE(late.errors()[0].find("gone"), std::string::npos);
}

TEST(CameraControlLockTest, NearestAcceptedValue) {
    // Accepted values are 3, 7, 11 up to 2047, counted from the minimum and not from 0. 4 is one
    // above 3 and goes down; 5 is halfway between 3 and 7 and goes up.
    const auto range = Control(CameraControlKind::Integer, 3, 2047, 4);
    // Only the listed entries count, although 0 and 2 are within the range. 2 is equally far from
    // 1 and 3, and the lower entry wins.
    const auto menu = Control(CameraControlKind::Menu, 0, 3, 1, {{1, "M"}, {3, "A"}});
    const auto flag = Control(CameraControlKind::Boolean, 0, 1, 1);
    // Steps from the minimum past the 32-bit range: the last step below the maximum.
    const auto wide = Control(CameraControlKind::Integer, -2147483647, 2147483647, 1000000000);
    // For the wide control, four steps from the minimum give -2147483647 + 4000000000 =
    // 1852516353, and a fifth would pass the maximum. That distance does not fit in 32 signed
    // bits, so the sum needs a wider type.
    struct Case {
        const CameraControlInfo& control;
        int32_t in, out;
    } cases[] = {
        {range, -50, 3}, {range, 5, 7}, {range, 4, 3}, {range, 5000, 2047}, {range, 2046, 2047},
        {menu, 0, 1},    {menu, 2, 1},  {menu, 9, 3},  {flag, 7, 1},        {flag, 0, 0},
        {wide, 2147483647, 1852516353}, {wide, 0, -147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(c.control.Nearest(c.in), c.out) << c.in;
}

TEST(CameraChoicesFileTest, RemembersChoicesPerCameraAndSurvivesADamagedFile) {
    test::TempDir dir;
    CameraChoicesFile file(dir / "camera-settings.json");
    file.SetChoice("Cam A@usb-1", CameraControlRole::Exposure, Value(120));
    file.SetChoice("Cam A@usb-1", CameraControlRole::AutoFocus, Automatic());
    file.SetChoice("Cam B@usb-2", CameraControlRole::PowerLineFrequency, Value(1));
    ASSERT_TRUE(file.Save());

    CameraChoicesFile again(file.path());
    again.Load();
    EXPECT_EQ(again.ChoicesFor("Cam A@usb-1"),
              (CameraControlChoices{{CameraControlRole::Exposure, Value(120)},
                                    {CameraControlRole::AutoFocus, Automatic()}}));
    EXPECT_EQ(again.ChoicesFor("Cam B@usb-2").at(CameraControlRole::PowerLineFrequency).value, 1);
    EXPECT_TRUE(again.ChoicesFor("Cam C@usb-3").empty());
    // This was the only choice for the camera, so nothing may remain for it afterwards.
    again.Forget("Cam B@usb-2", CameraControlRole::PowerLineFrequency);
    EXPECT_TRUE(again.ChoicesFor("Cam B@usb-2").empty());

    // Three kinds of damage: text that is no JSON, JSON of the wrong shape, and a number too large
    // for a 32-bit value.
    for (const char* damaged : {"{not json", "[1,2]", "{\"cameras\": {\"X\": {\"exposure\": {\"value\": 1e12}}}}"}) {
        dir.Write("camera-settings.json", damaged);
        CameraChoicesFile bad(file.path());
        bad.Load();
        // The role may be absent or present without a value. The count comes first because at
        // throws for a missing key.
        EXPECT_FALSE(bad.ChoicesFor("X").count(CameraControlRole::Exposure) &&
                     bad.ChoicesFor("X").at(CameraControlRole::Exposure).value)
            << damaged;
    }
}

TEST(V4l2CameraControlsTest, ANodeThatIsNoCameraIsAClearError) {
    std::string error;
    // This path opens but is no video device, while the next one cannot be opened at all; the two
    // causes need different messages.
    EXPECT_EQ(OpenV4l2CameraControls("/dev/null", error), nullptr);
    EXPECT_NE(error.find("not a V4L2 device"), std::string::npos) << error;
    EXPECT_EQ(OpenV4l2CameraControls("/nonexistent/video9", error), nullptr);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace cvx
