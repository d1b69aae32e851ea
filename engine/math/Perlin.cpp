/*
 * Computes gradient noise by finding the lattice cell around a point, hashing the cell's four
 * corners through the permutation table and blending the corners' gradient values with eased
 * weights. Noise does this in order, with the cell index choosing the gradients and the fraction
 * inside the cell giving offsets and weights.
 */
#include "engine/math/Perlin.h"

#include <cmath>
#include <cstdint>

namespace engine::Perlin
{
namespace
{
// The classic permutation of 0..255; indices wrap with & 255.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask lets callers pass sums past the table's end: the largest, 255 + 255 + 1 = 511, wraps to
// 255. It also joins cell 255 to cell 0 without a seam.
int P(int i)
{
    return kPermutation[i & 255];
}

float Fade(float t)
{
    // Slope and curvature are zero at 0 and 1, so neighbouring cells meet without a visible
    // crease.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float LerpF(float a, float b, float t)
{
    return a + t * (b - a);
}

// Dot product of the offset (x, y) with one of eight gradients (the diagonals and the axes). The
// diagonals have length sqrt(2), which makes the raw noise span [-1, 1].
float Grad(int hash, float x, float y)
{
    switch (hash & 7)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

// The lattice cell index of a coordinate, reduced modulo 256 without converting a huge float to
// int (which would overflow).
int Cell(float v)
{
    // fmod keeps the sign of its input, hence the correction below: -0.5 floors to -1 and becomes
    // cell 255.
    double cell = std::fmod(std::floor(static_cast<double>(v)), 256.0);
    if (cell < 0.0)
        cell += 256.0;
    return static_cast<int>(cell) & 255;
}
} // namespace

float Noise(float x, float y)
{
    // Must come before Cell, since converting NaN to int is undefined.
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.5f;
    int xi = Cell(x);
    int yi = Cell(y);
    float xf = x - std::floor(x);
    float yf = y - std::floor(y);
    float u = Fade(xf);
    float v = Fade(yf);

    // The first letter picks the x side of the cell and the second the y side, so ab is the corner
    // at (xi, yi + 1).
    int aa = P(P(xi) + yi);
    int ab = P(P(xi) + yi + 1);
    int ba = P(P(xi + 1) + yi);
    int bb = P(P(xi + 1) + yi + 1);

    // Each gradient takes the offset from its own corner, hence the - 1 on the far sides.
    float bottom = LerpF(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
    float top = LerpF(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
    float n = LerpF(bottom, top, v);
    // Maps [-1, 1] to [0, 1], so -0.5 gives 0.25; the clamp below catches rounding past either
    // end.
    float result = (n + 1.0f) * 0.5f;
    return result < 0.0f ? 0.0f : (result > 1.0f ? 1.0f : result);
}
} // namespace engine::Perlin
