#pragma once
// UiDrawData: everything the renderer needs to draw the interface of one frame, and nothing else.
// The interface module fills it (`UiDrawBuilder::Build(Scene&, UiDrawData&)`, engine/ui/UI.h,
// library varnock_ui) once per frame; the renderer only reads it. It never
// includes a renderer header and the renderer never needs an interface header besides this one.
//
// Coordinates. Vertex positions are screen pixels with the ORIGIN AT THE BOTTOM-LEFT corner of the
// window and y pointing UP (the same convention as pointer positions given to the EventSystem and
// as glViewport / glScissor). A full-window orthographic projection is
//   clip.x = 2 * x / screenWidth - 1,   clip.y = 2 * y / screenHeight - 1.
// Clip rects use the same convention (x, y = lower-left corner), so they go to glScissor as they
// are.
//
// Texture coordinates. uv (0, 0) is the first texel of `UiTexture::pixels` (row 0, column 0), u
// grows along a row and v with the row index; uploading the pixel array unchanged with
// glTexImage2D and sampling at uv gives the right texel. Sample with linear filtering and clamp
// to edge.
//
// Colours. Vertex colours are RGBA8, straight (not premultiplied) alpha; they are the authored
// display colour values, so draw the interface after the scene in display space and blend with
// SRC_ALPHA, ONE_MINUS_SRC_ALPHA. A texel of an R8 texture is coverage: the fragment is the vertex
// colour with its alpha multiplied by the texel (rgb untouched). A texel of an RGBA8 texture
// multiplies the vertex colour component-wise.
//
// Order. Commands are drawn in order, each with depth testing and culling off; later commands are
// on top. Triangles are counter-clockwise in the y-up convention, but cull nothing: a mirrored
// element (negative scale) flips the winding.
//
// Lifetime. Pointers in `textures` stay valid until the next Build; a texture whose `version`
// changed must be re-uploaded (its size may have changed too). A texture id is never reused for
// another texture while the process lives; an id absent from `textures` may be released.

#include <cstdint>
#include <vector>

namespace engine
{
struct UiColor32
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const UiColor32&, const UiColor32&) = default;
};

struct UiVertex
{
    float x = 0.0f; // screen pixels, origin bottom-left, y up
    float y = 0.0f;
    float u = 0.0f; // see "Texture coordinates" above
    float v = 0.0f;
    UiColor32 color;
};
static_assert(sizeof(UiVertex) == 20, "UiVertex is tightly packed: 2 x float position, 2 x float uv, 4 x uint8 colour");

// Screen-pixel rectangle, lower-left corner and size (see "Coordinates").
struct UiClipRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const UiClipRect&, const UiClipRect&) = default;
};

struct UiDrawCommand
{
    uint32_t textureId = 0;   // a texture in UiDrawData::textures
    uint32_t indexOffset = 0; // first index in UiDrawData::indices (indices are absolute vertex numbers)
    uint32_t indexCount = 0;  // a multiple of 3: a triangle list
    bool hasClip = false;     // when set, draw only inside `clip` (scissor)
    UiClipRect clip;
};

enum class UiTextureFormat : uint8_t
{
    R8,    // one byte per texel: coverage (glyph atlas pages)
    RGBA8, // four bytes per texel, r g b a, straight alpha (sprites, the white texture)
};

struct UiTexture
{
    uint32_t id = 0; // never 0 for a real texture
    int width = 0;
    int height = 0;
    UiTextureFormat format = UiTextureFormat::RGBA8;
    const uint8_t* pixels = nullptr; // width * height texels, rows tightly packed, row 0 first
    uint32_t version = 0;            // changes whenever the pixels (or the size) change
};

struct UiDrawData
{
    int screenWidth = 0; // pixels
    int screenHeight = 0;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices; // 32-bit (GL_UNSIGNED_INT)
    std::vector<UiDrawCommand> commands;
    std::vector<UiTexture> textures; // every texture a command refers to, and the other live ones

    // Empties the lists and keeps their storage, so building a frame allocates nothing once the
    // lists have grown to the size of a typical frame.
    void Clear()
    {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }

    // The texture with that id, or null.
    const UiTexture* FindTexture(uint32_t id) const
    {
        for (const UiTexture& t : textures)
            if (t.id == id)
                return &t;
        return nullptr;
    }
};
} // namespace engine
