#pragma once
// Two-dimensional gradient noise (Ken Perlin's improved noise with the classic permutation table).
//
// Deterministic: the same point always gives the same value, on every platform, with no state.
// Smooth, repeating every 256 units on each axis; exactly 0.5 at whole-number points.

namespace engine::Perlin
{
// Noise at (x, y), in [0, 1]. A non-finite coordinate gives 0.5.
float Noise(float x, float y);
} // namespace engine::Perlin
