#pragma once
// The keying passes, run through materials (KeyingMaterialFactory).
//
// Mask convention: 255 where the picture shows the subject, 0 where it
// shows the backdrop, values between on soft edges.
#include "platform/gpu/Material.h"

namespace cvx::kernels {

// "_MainTex" (RGB24 or RGBA32) into an R8 target of its size: 0 where the
// pixel's hue lies within "_HueTolerance" of "_GreenscreenColor"'s hue, it
// is not darker than "_MinBrightness" and not nearly grey; 255 elsewhere.
void AlphaDetectionPass(PassContext& pass);

// A raw R8 mask into a cleaned R8 mask of its size: specks of a few pixels
// go, holes of a few pixels close, edges become a ramp about two pixels
// wide centred on the raw edge.
void AlphaPostprocessPass(PassContext& pass);

// The colour image through "_CamUVRect" and "_SamplerFixes", with
// "_BackgroundTex" (through "_BackgroundStretch") where "_AlphaTex" says
// backdrop, into an ARGB32 target; alpha is 255. Without a mask the output
// is the colour image; with a mask and no background the backdrop is grey.
void FrameCompositionPass(PassContext& pass);

// Grey shown where a mask keys out the backdrop but there is no background.
inline constexpr unsigned char MISSING_BACKGROUND_GREY = 128;

}  // namespace cvx::kernels
