#pragma once
// The crop of a camera picture for a requested ratio, safe for ratios that
// are not chosen yet: a project without a ratio has (0, 0), whose ratio is
// not a number, and truncating that to a side is undefined.
#include "model/Int2.h"

namespace cvx::CameraCrop {

// The requested ratio when it is a positive finite number, else the
// camera's own; 0 when the camera has no size either.
float UsableRatio(float requestedAspectRatio, Int2 cameraResolution);

// FrameOperations::ComputeOutputResolution with the usable ratio; (0, 0)
// for a camera without a positive size.
Int2 OutputResolution(Int2 cameraResolution, float requestedAspectRatio);

}  // namespace cvx::CameraCrop
