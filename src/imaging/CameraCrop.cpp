/*
 * Picks a ratio that can be computed with before handing the crop to FrameOperations, so an unset
 * ratio falls back to the camera's own.
 */
#include "imaging/CameraCrop.h"

#include <cmath>

#include "imaging/FrameOperations.h"

namespace cvx::CameraCrop {

namespace {
bool Usable(float ratio) { return std::isfinite(ratio) && ratio > 0; }
}  // namespace

float UsableRatio(float requestedAspectRatio, Int2 cameraResolution) {
    if (Usable(requestedAspectRatio)) return requestedAspectRatio;
    if (cameraResolution.x > 0 && cameraResolution.y > 0) return cameraResolution.ratio();
    return 0;
}

Int2 OutputResolution(Int2 cameraResolution, float requestedAspectRatio) {
    // With this size check first, UsableRatio finds a positive ratio in either case and its 0
    // never reaches ComputeOutputResolution.
    if (cameraResolution.x <= 0 || cameraResolution.y <= 0) return {0, 0};
    return FrameOperations::ComputeOutputResolution(cameraResolution,
                                                    UsableRatio(requestedAspectRatio, cameraResolution));
}

}  // namespace cvx::CameraCrop
