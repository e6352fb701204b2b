#pragma once
// The cameras the app can open, in the order it should prefer them: the
// source chosen with `--camera` first, then every usable webcam node, and
// the synthetic studio scene when there is no webcam (so the app always
// has a picture to show). V4L2 does not say which way a camera faces, so
// every camera counts as facing away from the user.
#include <string>
#include <vector>

#include "platform/camera/CameraSource.h"

namespace cvx {

struct CameraDevice {
    std::string name;     // for people: the webcam's own name, "Synthetic studio", ...
    CameraSource source;  // what a camera texture opens
    bool isFrontFacing = false;
};

namespace CameraDevices {

// Asks the V4L2 nodes every time (cheap, and cameras come and go). Never
// empty.
std::vector<CameraDevice> List();

// The desktop's camera permission: refused only when every webcam there is
// refuses access (EACCES), or the chosen node does. With no webcam the
// synthetic scene needs no permission.
bool AccessGranted();

// "Synthetic studio", "Test source testsrc2=...", "Pictures in DIR", the
// node's card name (or its path when it cannot be asked).
std::string DisplayName(const CameraSource& source);

}  // namespace CameraDevices
}  // namespace cvx
