#pragma once
// Smooth 2D gradient noise for decorative wobbles, scaled to [0, 1]
// (0.5 on the integer lattice). The same everywhere: the lattice comes from
// a fixed permutation.
namespace cvx {

float PerlinNoise(float x, float y);

}  // namespace cvx
