/*
 * Gives the code that sets material parameters and the kernels that read them the same ids, so
 * both sides agree on each name.
 */
#pragma once
// The keying materials' parameter ids, resolved once for the process.
#include "platform/gpu/ShaderProperty.h"

namespace cvx::FrameOperations {

// As inline variables these are shared by all including files, rather than resolved again in each.
inline const int AlphaTex = Shader::PropertyToID("_AlphaTex");
inline const int BackgroundTex = Shader::PropertyToID("_BackgroundTex");
inline const int SamplerFixes = Shader::PropertyToID("_SamplerFixes");
inline const int BackgroundStretch = Shader::PropertyToID("_BackgroundStretch");
inline const int CamUVRect = Shader::PropertyToID("_CamUVRect");
inline const int MainTex = Shader::PropertyToID("_MainTex");
inline const int GreenscreenColor = Shader::PropertyToID("_GreenscreenColor");
inline const int HueTolerance = Shader::PropertyToID("_HueTolerance");
inline const int MinBrightness = Shader::PropertyToID("_MinBrightness");

}  // namespace cvx::FrameOperations
