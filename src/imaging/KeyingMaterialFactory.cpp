/*
 * Pairs each keying pass with starting parameters, so that a material can run before any caller
 * has set it up.
 */
#include "imaging/KeyingMaterialFactory.h"

#include "imaging/ShaderPropertyIds.h"
#include "imaging/kernels/KeyKernels.h"
#include "model/AlphaDetectionSettings.h"

namespace cvx {

namespace {
// The whole source, upright, over a background seen whole.
void SetCompositionDefaults(Material& m) {
    // Corner (0, 0) and size (1, 1) select the whole source; (0, 1, 0, 0) is what an unmirrored
    // source at 0° gets.
    m.SetVector(FrameOperations::CamUVRect, {0, 0, 1, 1});
    m.SetVector(FrameOperations::SamplerFixes, {0, 1, 0, 0});
    m.SetVector(FrameOperations::BackgroundStretch, {1, 1, 0, 0});
}
}  // namespace

Material CreateAlphaDetectionMaterial() {
    Material m("AlphaDetection", kernels::AlphaDetectionPass);
    // DetectAlpha overwrites all three values on each run, so these defaults matter only to code
    // that runs or reads the material earlier.
    const AlphaDetectionSettings defaults;
    m.SetColor(FrameOperations::GreenscreenColor, defaults.greenscreenColor);
    m.SetFloat(FrameOperations::HueTolerance, defaults.hueTolerance);
    m.SetFloat(FrameOperations::MinBrightness, defaults.preferredMinBrightness());
    return m;
}

Material CreateAlphaPostprocessMaterial() { return Material("AlphaPostprocess", kernels::AlphaPostprocessPass); }

Material CreateFrameCompositionMaterial() {
    Material m("FrameComposition", kernels::FrameCompositionPass);
    SetCompositionDefaults(m);
    return m;
}

Material CreateCameraPreviewMaterial() {
    Material m("CameraPreview", kernels::FrameCompositionPass);
    SetCompositionDefaults(m);
    return m;
}

}  // namespace cvx
