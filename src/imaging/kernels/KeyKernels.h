#pragma once
// The keying passes, run through materials (KeyingMaterialFactory).
//
// Mask convention: 255 where the picture shows the subject, 0 where it
// shows the backdrop, values between on soft edges.
#include "platform/gpu/Material.h"

namespace cvx::kernels {

// "_MainTex" (RGB24 or RGBA32) into an R8 target of its size: 0 where the
// pixel is of "_GreenscreenColor"'s chroma within the band "_HueTolerance"
// sets, at any brightness down to a floor that "_MinBrightness" sets (so
// shadows on the backdrop are backdrop); 255 where it is clearly another
// colour, darker than the floor, or a thin dark strand; values between on
// soft edges, strands and motion blur.
void AlphaDetectionPass(PassContext& pass);

// A raw R8 mask into a cleaned R8 mask of its size: isolated specks and
// holes of up to 3×3 pixels go; strands, edges and soft values stay.
void AlphaPostprocessPass(PassContext& pass);

// The colour image through "_CamUVRect" and "_SamplerFixes", with
// "_BackgroundTex" (through "_BackgroundStretch") where "_AlphaTex" says
// backdrop, into an ARGB32 target; alpha is 255. Without a mask the output
// is the colour image; with a mask and no background the backdrop is grey.
void FrameCompositionPass(PassContext& pass);

// Grey shown where a mask keys out the backdrop but there is no background.
inline constexpr unsigned char MISSING_BACKGROUND_GREY = 128;

}  // namespace cvx::kernels
