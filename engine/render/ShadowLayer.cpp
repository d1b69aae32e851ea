#include "engine/render/ShadowLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine
{
float ShadowImage::CoverageAt(float x, float z) const
{
    if (!Drawn())
        return 0.0f;
    // As the draw samples it: bilinear between texel centres, clamped at the edge, nothing beyond.
    const float u = (x - minX) / texel, v = (z - minZ) / texel;
    if (!(u >= 0.0f && v >= 0.0f && u <= static_cast<float>(width) && v <= static_cast<float>(height)))
        return 0.0f;
    const float fu = std::clamp(u - 0.5f, 0.0f, static_cast<float>(width - 1));
    const float fv = std::clamp(v - 0.5f, 0.0f, static_cast<float>(height - 1));
    const int i0 = static_cast<int>(fu), j0 = static_cast<int>(fv);
    const int i1 = std::min(i0 + 1, width - 1), j1 = std::min(j0 + 1, height - 1);
    const float a = fu - static_cast<float>(i0), b = fv - static_cast<float>(j0);
    auto at = [this](int i, int j) { return coverage[static_cast<std::size_t>(j) * width + i] / 255.0f; };
    return (1.0f - b) * ((1.0f - a) * at(i0, j0) + a * at(i1, j0)) + b * ((1.0f - a) * at(i0, j1) + a * at(i1, j1));
}

void ShadowLayer::Clear()
{
    m_Discs.clear();
}

void ShadowLayer::Add(float x, float z, float radius)
{
    if (radius > 0.0f && std::isfinite(x) && std::isfinite(z) && std::isfinite(radius))
        m_Discs.push_back({x, z, radius});
}

float ShadowLayer::Profile(float distance)
{
    const float k = std::clamp(2.0f * (1.0f - distance), 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

namespace
{
// dst = max(dst, src) over one stamp row; the two never overlap, which lets the compiler make it
// one vector instruction.
template <int N>
void MaxRow(uint8_t* __restrict dst, const uint8_t* __restrict src)
{
    for (int k = 0; k < N; ++k)
        dst[k] = std::max(dst[k], src[k]);
}

uint8_t Strength(float dx, float dz, float radius)
{
    return static_cast<uint8_t>(ShadowLayer::Profile(std::sqrt(dx * dx + dz * dz) / radius) * 255.0f + 0.5f);
}
} // namespace

const ShadowLayer::Stamp* ShadowLayer::FindStamp(float radius)
{
    for (const Stamp& s : m_Stamps)
        if (s.radius == radius)
            return &s;
    // Wide enough for the disc at every phase: its centre moves up to one texel right and down.
    const int centre = static_cast<int>(std::ceil(radius));
    const int rows = 2 * centre + 2;
    if (m_Stamps.size() >= static_cast<std::size_t>(kMaxStamps) || rows > kStampRow)
        return nullptr;
    Stamp s;
    s.radius = radius;
    s.centre = centre;
    s.rows = rows;
    s.offset = m_StampTexels.size();
    m_StampTexels.resize(s.offset + static_cast<std::size_t>(kPhases * kPhases * rows * kStampRow), 0);
    uint8_t* out = m_StampTexels.data() + s.offset;
    for (int pz = 0; pz < kPhases; ++pz)
        for (int px = 0; px < kPhases; ++px)
        {
            const float cx = static_cast<float>(centre) + static_cast<float>(px) / kPhases;
            const float cz = static_cast<float>(centre) + static_cast<float>(pz) / kPhases;
            for (int z = 0; z < rows; ++z)
                for (int x = 0; x < kStampRow; ++x)
                    *out++ = Strength(static_cast<float>(x) - cx, static_cast<float>(z) - cz, radius);
        }
    m_Stamps.push_back(s);
    return &m_Stamps.back();
}

void ShadowLayer::StampDisc(const Stamp& stamp, float cx, float cz)
{
    // The nearest phase: the centre lands within an eighth of a texel of where it belongs.
    const float fx = std::floor(cx), fz = std::floor(cz);
    int px = static_cast<int>((cx - fx) * kPhases + 0.5f), pz = static_cast<int>((cz - fz) * kPhases + 0.5f);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    if (px == kPhases)
        px = 0, ++ix;
    if (pz == kPhases)
        pz = 0, ++iz;
    const uint8_t* src = m_StampTexels.data() + stamp.offset +
                         static_cast<std::size_t>((pz * kPhases + px) * stamp.rows * kStampRow);
    // Every disc lies inside the image, so its stamp stays within the padding around it.
    uint8_t* dst = m_Padded.data() + static_cast<std::ptrdiff_t>(iz - stamp.centre + kPad) * m_Stride +
                   (ix - stamp.centre + kPad);
    for (int row = 0; row < stamp.rows; ++row, src += kStampRow, dst += m_Stride)
        MaxRow<kStampRow>(dst, src);
}

void ShadowLayer::RasteriseDisc(float cx, float cz, float r)
{
    // Large discs (a tower's, a gate's): the profile looked up by squared distance, over the span
    // of each row inside the disc.
    static const std::array<uint8_t, kProfileSteps + 1> profile = [] {
        std::array<uint8_t, kProfileSteps + 1> t{};
        for (int i = 0; i <= kProfileSteps; ++i)
            t[static_cast<std::size_t>(i)] = Strength(std::sqrt(static_cast<float>(i) / kProfileSteps), 0.0f, 1.0f);
        return t;
    }();
    const float steps = static_cast<float>(kProfileSteps) / (r * r);
    const int z0 = std::max(0, static_cast<int>(std::ceil(cz - r))), z1 = std::min(m_Height - 1, static_cast<int>(cz + r));
    for (int z = z0; z <= z1; ++z)
    {
        const float dz = static_cast<float>(z) - cz;
        const float halfSpan = std::sqrt(std::max(r * r - dz * dz, 0.0f));
        const int x0 = std::max(0, static_cast<int>(std::ceil(cx - halfSpan)));
        const int x1 = std::min(m_Width - 1, static_cast<int>(cx + halfSpan));
        uint8_t* row = m_Padded.data() + static_cast<std::size_t>(z + kPad) * m_Stride + kPad;
        for (int x = x0; x <= x1; ++x)
        {
            const float dx = static_cast<float>(x) - cx;
            const int step = std::min(static_cast<int>((dx * dx + dz * dz) * steps), kProfileSteps);
            row[x] = std::max(row[x], profile[static_cast<std::size_t>(step)]);
        }
    }
}

void ShadowLayer::Rasterise(float planeY, const Color& color, ShadowImage& image)
{
    image = ShadowImage{};
    image.discs = m_Discs.data();
    image.discCount = static_cast<uint32_t>(m_Discs.size());
    image.y = planeY;
    image.color = color;
    if (m_Discs.empty())
        return;

    float minX = m_Discs[0].x, maxX = minX, minZ = m_Discs[0].z, maxZ = minZ, smallest = m_Discs[0].radius;
    for (const ShadowDisc& d : m_Discs)
    {
        minX = std::min(minX, d.x - d.radius);
        maxX = std::max(maxX, d.x + d.radius);
        minZ = std::min(minZ, d.z - d.radius);
        maxZ = std::max(maxZ, d.z + d.radius);
        smallest = std::min(smallest, d.radius);
    }
    // The texel: fine enough for the smallest disc, coarse enough to stay within the budget
    // (two texels of margin included).
    const float spanX = maxX - minX, spanZ = maxZ - minZ;
    float texel = smallest / kTexelsPerRadius;
    auto texelsAcross = [&](float span) { return static_cast<int>(std::ceil(span / texel)) + 2; };
    if (static_cast<float>(texelsAcross(spanX)) * static_cast<float>(texelsAcross(spanZ)) > kMaxTexels)
        texel = std::sqrt(spanX * spanZ / kMaxTexels);
    // On a ladder of sizes, so that a moving crowd keeps its texel (and its stamps) from frame
    // to frame; rounding up only ever coarsens.
    texel = std::exp2(std::ceil(std::log2(texel) * kTexelSteps) / kTexelSteps);
    // Long and thin spreads: grow the texel until both sides, margins included, fit.
    while (static_cast<float>(texelsAcross(spanX)) * static_cast<float>(texelsAcross(spanZ)) > kMaxTexels)
        texel *= std::exp2(1.0f / kTexelSteps);
    m_Width = texelsAcross(spanX);
    m_Height = texelsAcross(spanZ);
    image.texel = texel;
    image.minX = minX - texel;
    image.minZ = minZ - texel;
    image.width = m_Width;
    image.height = m_Height;
    m_Stride = m_Width + 2 * kPad;
    const std::size_t padded = static_cast<std::size_t>(m_Stride) * (m_Height + 2 * kPad);
    if (m_Padded.capacity() < padded)
    {
        // Room for any image within the budget at once: no allocation from frame to frame.
        const std::size_t widest = static_cast<std::size_t>(kMaxTexels) + 2 * kPad;
        m_Padded.reserve(std::max(padded, widest * (2 * kPad + 1)));
        m_Coverage.reserve(kMaxTexels);
        // Every block of the largest image: w × h <= kMaxTexels with both sides at least 3.
        m_Rects.reserve(static_cast<std::size_t>(kMaxTexels / (kBlock * kBlock) + (kMaxTexels / 3 + 3) / kBlock + 1));
        m_BlockUsed.reserve(static_cast<std::size_t>(widest / kBlock + 1));
        m_StampTexels.reserve(static_cast<std::size_t>(kMaxStamps * kPhases * kPhases * kStampRow * kStampRow));
    }
    m_Padded.assign(padded, 0);
    if (texel != m_StampTexel)
    {
        m_Stamps.clear();
        m_StampTexels.clear();
        m_StampTexel = texel;
    }

    // Each disc raises the texels whose centres it covers to its own strength there.
    const float inverseTexel = 1.0f / texel;
    for (const ShadowDisc& d : m_Discs)
    {
        const float cx = (d.x - image.minX) * inverseTexel - 0.5f; // disc centre, texel centres at integers
        const float cz = (d.z - image.minZ) * inverseTexel - 0.5f;
        const float r = d.radius * inverseTexel;
        if (const Stamp* stamp = FindStamp(r))
            StampDisc(*stamp, cx, cz);
        else
            RasteriseDisc(cx, cz, r);
    }

    m_Coverage.resize(static_cast<std::size_t>(m_Width) * m_Height);
    for (int z = 0; z < m_Height; ++z)
        std::memcpy(m_Coverage.data() + static_cast<std::size_t>(z) * m_Width,
                    m_Padded.data() + static_cast<std::size_t>(z + kPad) * m_Stride + kPad, static_cast<std::size_t>(m_Width));
    image.coverage = m_Coverage.data();
    FindRects();
    image.rects = m_Rects.data();
    image.rectCount = static_cast<uint32_t>(m_Rects.size());
}

void ShadowLayer::FindRects()
{
    static_assert(kBlock == 2 * sizeof(uint64_t) && kBlock <= kPad, "a block row is read as two words");
    // Block by block, whether any texel has coverage; a run of such blocks in a block row is one
    // rectangle. The padding right of the image is clear, so a block may read past its edge.
    m_Rects.clear();
    const int blocksAcross = (m_Width + kBlock - 1) / kBlock;
    m_BlockUsed.resize(static_cast<std::size_t>(blocksAcross));
    for (int z0 = 0; z0 < m_Height; z0 += kBlock)
    {
        const int z1 = std::min(z0 + kBlock, m_Height);
        std::fill(m_BlockUsed.begin(), m_BlockUsed.end(), 0);
        for (int z = z0; z < z1; ++z)
        {
            const uint8_t* row = m_Padded.data() + static_cast<std::size_t>(z + kPad) * m_Stride + kPad;
            for (int b = 0; b < blocksAcross; ++b)
            {
                uint64_t half[2];
                std::memcpy(half, row + b * kBlock, sizeof half);
                m_BlockUsed[static_cast<std::size_t>(b)] |= (half[0] | half[1]) != 0 ? 1 : 0;
            }
        }
        for (int b = 0; b < blocksAcross;)
        {
            if (!m_BlockUsed[static_cast<std::size_t>(b)])
            {
                ++b;
                continue;
            }
            const int first = b;
            while (b < blocksAcross && m_BlockUsed[static_cast<std::size_t>(b)])
                ++b;
            m_Rects.push_back({first * kBlock, z0, std::min(b * kBlock, m_Width), z1});
        }
    }
}
} // namespace engine
