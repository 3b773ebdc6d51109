#pragma once

namespace engine::math {

// Smooth 2D gradient noise in [0, 1]: 0.5 on every integer lattice point, continuous with
// continuous first derivatives, repeating every 256 units on each axis. The values come from our
// own fixed permutation, so they are the same in every run and on every machine.
float Perlin2D(float x, float y);

}  // namespace engine::math
