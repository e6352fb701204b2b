#pragma once
// The keying material templates: alpha detection, alpha post-process, frame
// composition, and the camera preview (which takes the composition's
// parameters, so the preview shows what a capture saves). Each call makes a
// new template with default parameters; whoever hands materials out copies
// it into private instances.
#include "platform/gpu/Material.h"

namespace cvx {

Material CreateAlphaDetectionMaterial();
Material CreateAlphaPostprocessMaterial();
Material CreateFrameCompositionMaterial();
Material CreateCameraPreviewMaterial();

}  // namespace cvx
