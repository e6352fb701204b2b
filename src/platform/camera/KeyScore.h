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

}  // namespace cvx::KeyScore
