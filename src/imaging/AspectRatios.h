#pragma once
// The frame shapes a film can have, and the sums around them: the camera
// size to request for a shape at the chosen photo quality, and the shape
// closest to a screen's.
#include <array>
#include <string>

#include "model/AppSettings.h"
#include "model/Int2.h"

namespace cvx::AspectRatios {

// width ÷ height; a height of 0 (a damaged project) counts as 1.
float SafeRatio(Int2 ratio);
// The offered ratio nearest `screenRatio`; ties keep the earlier one.
Int2 Closest(float screenRatio);
// `width` wide at `ratio`, the height rounded to the nearest integer with
// halves to the even one.
Int2 FrameSizeFor(int width, Int2 ratio);
// "16:9".
std::string Label(Int2 ratio);

}  // namespace cvx::AspectRatios
