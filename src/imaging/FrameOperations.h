#pragma once
// The frame image operations: cropping the camera picture to the project's
// ratio, turning it upright, keying it and compositing it over a
// background, and reading the result back into a CPU picture. The picture
// file operations of the same name space come with this header.
#include "imaging/ShaderPropertyIds.h"
#include "model/AlphaDetectionSettings.h"
#include "model/FrameOperations.h"
#include "model/Int2.h"
#include "platform/core/Vec4.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/image/Picture.h"

namespace cvx::FrameOperations {

// The largest crop of the camera picture with the requested width-to-height
// ratio, both sides rounded down to multiples of 16: 1280×720 at 4:3 gives
// 960×720, 640×480 at 16:9 gives 640×352.
Int2 ComputeOutputResolution(Int2 cameraResolution, float requestedAspectRatio);

// The centred crop of `desired` inside `actual` in texture coordinates:
// (corner x, corner y, width, height), each a fraction of `actual`.
Vec4 GetTextureStretchVectorForShader(Int2 desired, Int2 actual);

// "_SamplerFixes" = (1, −1, r, 0) for a vertically mirrored source, else
// (0, 1, r, 0), r the angle in radians (exactly 0 for 0°); "_CamUVRect" =
// uvRect.
void UpdateCompositionMaterialCameraTextureSetup(Material& material, bool verticalMirror, float rotationAngle,
                                                 Vec4 uvRect);

// "_AlphaTex" and "_BackgroundTex" (also to none), and with a background
// "_BackgroundStretch", so that it covers the output of that width-to-height
// ratio without distortion, cropped about its centre. The key colour of the
// latest detection goes along for the composite's spill suppression.
void UpdateCompositionMaterialTextures(Material& mat, const RenderTexture& alpha, const Picture& background,
                                       float outputAspectForBackground);

// The key mask of `colorImage` into `reuseTexture`: a mask of the right size
// there is reused, another is given back to the pool and replaced by a new
// pooled one. The caller keeps passing the same reference and gives the mask
// back (TextureAllocator::Release) when done. Nothing happens for a colour
// image without pixels.
void DetectAlpha(const Texture& colorImage, RenderTexture& reuseTexture, const AlphaDetectionSettings& settings);

// The colour image cropped to `resolution` about its centre (turned and
// unmirrored when it is the live camera), keyed over the background where a
// mask is given, read back into `reuseTexture` when it has that size or
// into a new RGB24 picture (with a mip chain if `generateMipMaps`). The
// caller owns the result.
Picture GenerateCompositeImage(const Texture& colorImage, const RenderTexture& alphaImage, const Picture& backgroundImage,
                               Int2 resolution, Picture reuseTexture, bool generateMipMaps);

}  // namespace cvx::FrameOperations
