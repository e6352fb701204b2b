#pragma once
// How well a key matches the truth, for tests and benchmarks of the keying
// on the synthetic studio scene (whose true figure mask is known).
#include "platform/image/Picture.h"

namespace cvx::KeyScore {

// Intersection over union of the subject areas of two R8 masks of one size
// (subject: a value of 128 or more). 1 when both have no subject.
double MaskIntersectionOverUnion(const PictureData& a, const PictureData& b);

// The mean absolute difference per channel (0..255) between two RGB24
// pictures of one size, over the pixels within `band` pixels of an edge of
// `truthMask` (a pixel whose subject state differs from a neighbour's in
// that distance). 0 when there is no edge.
double EdgeColourError(const PictureData& picture, const PictureData& truth, const PictureData& truthMask, int band);

// The exact composite: `color` where `truthMask` says subject, `background`
// (same size) elsewhere.
Picture TruthComposite(const PictureData& color, const PictureData& truthMask, const PictureData& background);

// On the realistic key scenes (KeyScenes): the share of the hair strands'
// true coverage that `mask` keeps (the sum of min(mask, truth) over the sum
// of the truth, on pixels where `hair` is not 0). 1 when there is no hair.
double HairKept(const PictureData& mask, const PictureData& hair);

// The mean transparency `mask` gives the shadowed backdrop: pixels whose
// `shadow` light is under 85 %, with no subject (`truth` 0) within 3 pixels.
// 1 when there is no such pixel.
double ShadowKeyed(const PictureData& mask, const PictureData& shadow, const PictureData& truth);

// The mean of `mask` (0..1) over the pixels of rectangle x0..x1, y0..y1
// (end exclusive).
double MeanAlpha(const PictureData& mask, int x0, int y0, int x1, int y1);

}  // namespace cvx::KeyScore
