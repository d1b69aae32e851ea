#pragma once
// ShadowLayer: every blob shadow of a frame, rasterised on the CPU into one coverage image of the
// shadow plane and drawn as a single quad. A crowd's shadows are thousands of overlapping soft
// discs: drawn a triangle each, a software rasteriser spends milliseconds setting them up on its
// one vertex thread and then blends the same pixels many times over. Gathered here they cost one
// draw, and where discs overlap the shadow stays one even shade (the strongest disc wins) instead
// of stacking darker.

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace engine
{
class ShadowLayer
{
public:
    // The discs are soft and the image is filtered as it is drawn, so a few texels per radius look
    // smooth; the budget bounds the work a crowd's thousands of overlapping discs cost.
    static constexpr int kMaxTexels = 128 * 256;
    // Texels per disc radius, for the smallest disc, when the budget allows it.
    static constexpr float kTexelsPerRadius = 4.0f;

    void Clear();
    void Add(float x, float z, float radius);
    // Fits the image to the discs (a texel of margin all round, so that its edge is clear) and
    // rasterises them; `image` then points into this layer until its next Clear.
    void Rasterise(float planeY, const Color& color, ShadowImage& image);

    // The soft disc's profile: 1 inside half the radius, then a smooth fall to 0 at the edge;
    // `distance` is in radii.
    static float Profile(float distance);

private:
    // A disc of one radius, rasterised beforehand at kPhases × kPhases offsets of its centre within
    // a texel: a crowd's discs all share a radius, so each then costs a byte-wise maximum per row.
    static constexpr int kPhases = 4;
    static constexpr int kStampRow = 16; // bytes per stamp row: the widest stamp, one vector maximum
    static constexpr int kMaxStamps = 8; // radii per frame; other radii are rasterised texel by texel
    static constexpr int kPad = kStampRow; // untouched texels around the image, for stamps at its edge
    static constexpr int kProfileSteps = 1024; // of the squared distance, for discs too large for a stamp
    static constexpr float kTexelSteps = 4.0f;  // texel sizes per doubling
    static constexpr int kBlock = 16;           // texels a side of the blocks the drawn rectangles are made of
    void FindRects();
    struct Stamp
    {
        float radius = 0.0f; // in texels
        int centre = 0;      // stamp texel under the disc centre at phase 0
        int rows = 0;
        std::size_t offset = 0; // into m_StampTexels: kPhases × kPhases images of rows × kStampRow
    };
    const Stamp* FindStamp(float radius);
    void StampDisc(const Stamp& stamp, float cx, float cz);
    void RasteriseDisc(float cx, float cz, float r); // texel by texel

    std::vector<ShadowDisc> m_Discs;
    std::vector<Stamp> m_Stamps;
    std::vector<uint8_t> m_StampTexels;
    float m_StampTexel = 0.0f; // the texel size the stamps were made for
    std::vector<uint8_t> m_Padded; // (width + 2 kPad) × (height + 2 kPad), the image in the middle
    int m_Stride = 0;
    int m_Width = 0, m_Height = 0;
    std::vector<uint8_t> m_Coverage; // width × height, what the image points at
    std::vector<ShadowRect> m_Rects;
    std::vector<uint8_t> m_BlockUsed; // per block of one block row
};
} // namespace engine
