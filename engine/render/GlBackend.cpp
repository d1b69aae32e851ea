#include "engine/render/GlBackend.h"

#include "engine/log/Log.h"
#include "engine/render/CapsuleImpostor.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

// Sections: shaders · GPU resources (meshes, textures) · targets · Submit (scene, resolve,
// interface) · read-back.

namespace engine
{
namespace
{
// ---- shaders ---------------------------------------------------------------------------------

// The mesh shaders come in variants, chosen per batch so that no fragment pays for what its batch
// does not use:
//   BLEND_SHAPES 0|1: whether the vertices are mixed with the mesh's two blend shapes (most meshes,
//     the crowd's included, have none);
//   SURFACE 0: a plain colour (no texture);
//   SURFACE 1: the colour times a texture;
//   SURFACE 2: the colour times the soft disc of particles, computed rather than sampled (it is
//     the same function Texture2D::SoftDisc fills its pixels with);
//   SURFACE 3: the colour, its alpha times a one-channel coverage texture (the blob shadows).
// Lighting (a directional light and a sky/ground ambient) is computed per vertex: the meshes are
// low-poly with smooth normals, so per-pixel lighting would look the same and cost a normal and a
// position per pixel more. Fog is per pixel, from the distance to the camera, because the ground
// is two large triangles. Untextured surfaces also leave the vertex already in display (sRGB)
// values and mix the fog in there, so that their pixels pay for no curve at all; a textured
// surface's colour is only known per pixel, so it mixes in linear values and encodes each pixel.
// Linear to sRGB for the 8-bit window: the exact curve's power costs a software rasteriser's
// pixels more than the rest of their shading, so above the linear toe it is approximated by three
// nested square roots, within a quarter of an 8-bit step of the curve.
const char* const kLinearToSrgb = R"(
precision highp float;
vec3 LinearToSrgb(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
)";

const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aShape0Position;
layout(location = 4) in vec3 aShape0Normal;
layout(location = 5) in vec3 aShape1Position;
layout(location = 6) in vec3 aShape1Normal;
layout(location = 7) in vec4 iModel0;
layout(location = 8) in vec4 iModel1;
layout(location = 9) in vec4 iModel2;
layout(location = 10) in vec4 iModel3;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;
layout(location = 13) in vec4 iBlend;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vView;  // from the camera to the vertex, for the fog
out vec4 vColor; // SURFACE 1: the instance's colour; else lit, emission added, in display values
#if SURFACE == 1
out vec3 vLight;
out vec3 vEmission;
#endif
#if SURFACE != 0
out vec2 vUv;
#endif
void main()
{
#if BLEND_SHAPES
    vec3 p = aPosition + iBlend.x * (aShape0Position - aPosition) + iBlend.y * (aShape1Position - aPosition);
    vec3 n = aNormal + iBlend.x * (aShape0Normal - aNormal) + iBlend.y * (aShape1Normal - aNormal);
#else
    vec3 p = aPosition;
    vec3 n = aNormal;
#endif
    mat3 linear = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz);
    // Rotation times scale: dividing by the squared scales is the inverse transpose.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 normal = normalize(linear * (n / max(s2, vec3(1e-8))));
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(p, 1.0);
    vec3 light = vec3(1.0);
    if (uUnlit < 0.5)
    {
        float direct = max(dot(normal, -uLightDirection), 0.0);
        light = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * normal.y) + uLightColor * direct;
    }
    vView = world.xyz - uCameraPosition;
#if SURFACE == 1
    vColor = iColor;
    vLight = light;
    vEmission = iEmission.rgb;
#else
    vColor = vec4(LinearToSrgb(iColor.rgb * light + iEmission.rgb), iColor.a);
#endif
#if SURFACE != 0
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragmentBody = R"(
in vec3 vView;
in vec4 vColor;
#if SURFACE == 1
in vec3 vLight;
in vec3 vEmission;
#endif
#if SURFACE == 1 || SURFACE == 3
uniform sampler2D uTexture;
#endif
#if SURFACE != 0
in vec2 vUv;
#endif
uniform vec3 uFogColor; // SURFACE 1 linear, else in display values
uniform vec3 uFog;      // start, end, on
out vec4 fragColor;
void main()
{
#if SURFACE == 1
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 c = base.rgb * vLight + vEmission;
    float alpha = base.a;
#elif SURFACE == 2
    // Full inside half the radius, then a smooth fall to zero at the edge.
    float k = clamp(2.0 * (1.0 - length(2.0 * vUv - 1.0)), 0.0, 1.0);
    vec3 c = vColor.rgb;
    float alpha = vColor.a * k * k * (3.0 - 2.0 * k);
#elif SURFACE == 3
    vec3 c = vColor.rgb;
    float alpha = vColor.a * texture(uTexture, vUv).r;
#else
    vec3 c = vColor.rgb;
    float alpha = vColor.a;
#endif
    float f = uFog.z * clamp((length(vView) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c = mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
#if SURFACE == 1
    c = LinearToSrgb(c);
#endif
    fragColor = vec4(c, alpha);
}
)";

// Capsule impostors (CapsuleImpostor.h): one triangle per far unit, written in world space. The
// fragment keeps what lies inside the capsule's outline (the straight body, |y| <= k, and a round
// end of one radius beyond it) and shades it with a normal rebuilt from where it lies: across the
// body a cylinder's, on the ends a half sphere's, in the frame (right, axis, towards the camera).
// Lighting is per pixel here (the quad's corners know nothing of the roundness), with the same
// light, ambient, fog and sRGB output as the mesh shaders. Only the position on the quad varies
// across it; everything else is the unit's and crosses to the pixels flat, because llvmpipe sets
// up every interpolated value of every triangle on its one vertex thread.
// Opaque: the alpha written is 1.
const char* const kImpostorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aQuad;
layout(location = 2) in vec3 aRight;
layout(location = 3) in vec3 aAxis;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uFog; // start, end, on
out vec2 vQuad;             // aQuad.xy: across and along, in radii
flat out vec4 vToLightBody; // xyz: towards the light, in the frame (right, axis, towards the camera); w: aQuad.z
flat out vec4 vUpFog;       // xyz: world up, in the same frame; w: the fog (a unit is small on screen)
flat out vec3 vColor;
flat out vec3 vEmission;
void main()
{
    vec3 facing = cross(aRight, aAxis);
    vec3 toLight = -vec3(dot(uLightDirection, aRight), dot(uLightDirection, aAxis), dot(uLightDirection, facing));
    vToLightBody = vec4(toLight, aQuad.z);
    float f = uFog.z * clamp((length(aPosition - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vUpFog = vec4(aRight.y, aAxis.y, facing.y, f * f * (3.0 - 2.0 * f));
    vQuad = aQuad.xy;
    vColor = aColor.rgb;
    vEmission = aEmission;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kImpostorFragment = R"(
in vec2 vQuad;
flat in vec4 vToLightBody;
flat in vec4 vUpFog;
flat in vec3 vColor;
flat in vec3 vEmission;
uniform float uUnlit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
out vec4 fragColor;
void main()
{
    float x = vQuad.x;
    float y = sign(vQuad.y) * max(abs(vQuad.y) - vToLightBody.w, 0.0); // 0 on the body, into the round end beyond
    float r2 = x * x + y * y;
    if (r2 > 1.0)
        discard;
    vec3 n = vec3(x, y, sqrt(1.0 - r2));
    vec3 light = vec3(1.0);
    if (uUnlit < 0.5)
    {
        float direct = max(dot(n, vToLightBody.xyz), 0.0);
        light = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * dot(n, vUpFog.xyz)) + uLightColor * direct;
    }
    vec3 c = mix(vColor * light + vEmission, uFogColor, vUpFog.w);
    fragColor = vec4(LinearToSrgb(c), 1.0);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(2.0 * aPosition / uScreen - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;
void main()
{
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs)
    {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

float SrgbEncode(float c)
{
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

constexpr GLuint kInstanceLocation = 7; // 7 vec4s: model (4), colour, emission, blend
// Batches of meshes this small (the quads of particles) are written out on the CPU, every
// instance's vertices already in world space, and drawn as one plain draw: per instance, drivers
// pay a fixed cost that is many times a quad's own (llvmpipe about 1.4 µs, so 2,000 quads cost
// 3 ms on its one vertex thread; a GPU runs a 4-vertex instance in a mostly idle wave).
constexpr std::size_t kFlatMaxVertices = 8;
constexpr uint32_t kFlatMinInstances = 8;

// Opaque untextured batches of a capsule-shaped mesh are drawn as impostors (CapsuleImpostor.h).
bool DrawnAsImpostors(const DrawBatch& b, bool enabled)
{
    return enabled && b.mesh && b.mesh->capsuleImpostor && b.kind == BatchKind::Opaque && !b.texture &&
           b.mesh->blendShapeCount() == 0;
}

bool DrawnFlat(const DrawBatch& b)
{
    return b.mesh && b.mesh->blendShapeCount() == 0 && b.mesh->vertices.size() <= kFlatMaxVertices &&
           b.count >= kFlatMinInstances;
}

// One vertex of a flattened batch: what the mesh shader reads per vertex and per instance, with
// the model matrix left at the identity (a constant attribute).
struct FlatVertex
{
    Vector3 position; // world space
    Vector3 normal;   // world space, unit length
    Vector2 uv;
    Vector4 color;
    Vector4 emission;
};
constexpr int kUnusedFrames = 300;      // GPU copies of meshes and textures not drawn for this long are freed

// Position, normal and uv of vertices of type V (a mesh's or a flattened batch's), read from the
// bound array buffer into the bound vertex array.
template <class V>
void SetSurfaceAttributes()
{
    const GLsizei stride = sizeof(V);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, uv)));
}

// The attributes of FlatVertex, read from the bound array buffer into the bound vertex array.
void SetFlatVertexLayout()
{
    SetSurfaceAttributes<FlatVertex>();
    const GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(kInstanceLocation + 4);
    glVertexAttribPointer(kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FlatVertex, color)));
    glEnableVertexAttribArray(kInstanceLocation + 5);
    glVertexAttribPointer(kInstanceLocation + 5, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FlatVertex, emission)));
}

// Flattened vertices are in world space: the model matrix and the blend weights are constants,
// outside any vertex array's state.
void SetFlatInstanceConstants()
{
    glVertexAttrib4f(kInstanceLocation + 0, 1.0f, 0.0f, 0.0f, 0.0f);
    glVertexAttrib4f(kInstanceLocation + 1, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(kInstanceLocation + 2, 0.0f, 0.0f, 1.0f, 0.0f);
    glVertexAttrib4f(kInstanceLocation + 3, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(kInstanceLocation + 6, 0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

// ---- GPU resources ----------------------------------------------------------------------------

struct GlBackend::State
{
    struct GpuMesh
    {
        GLuint vao = 0, vertices = 0, shapes = 0, indices = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture
    {
        GLuint name = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    GlBackendOptions options;
    bool ready = false;
    bool windowHasDepth = false; // the default frame buffer can take the scene directly
    bool software = false;       // the context is a software rasteriser (GL_RENDERER)
    struct MeshProgram
    {
        GLuint id = 0;
        GLint uViewProjection = -1, uTexture = -1, uUnlit = -1, uCameraPosition = -1, uLightDirection = -1,
              uLightColor = -1, uAmbientSky = -1, uAmbientGround = -1, uFogColor = -1, uFog = -1;
    };
    static constexpr int kSurfaces = 4; // SURFACE in the shaders: colour, texture, soft disc, coverage
    MeshProgram meshPrograms[2][kSurfaces]; // [blend shapes][surface]
    GLuint uiProgram = 0;
    GLint uUiScreen = -1, uUiTexture = -1, uUiCoverage = -1;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0; // bytes
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    GLuint flatVao = 0, flatVertices = 0, flatIndices = 0;
    std::vector<FlatVertex> flatVertexData; // kept from frame to frame: no allocation once grown
    std::vector<uint32_t> flatIndexData;
    GLuint shadowVao = 0, shadowVertices = 0, shadowTexture = 0;
    int shadowWidth = 0, shadowHeight = 0; // of the texture's storage
    std::vector<FlatVertex> shadowVertexData; // kept from frame to frame: no allocation once grown
    GLuint impostorProgram = 0;
    GLint uImpViewProjection = -1, uImpCameraPosition = -1, uImpLightDirection = -1, uImpUnlit = -1,
          uImpAmbientSky = -1, uImpAmbientGround = -1, uImpLightColor = -1, uImpFogColor = -1, uImpFog = -1;
    GLuint impostorVao = 0, impostorVertices = 0;
    std::vector<ImpostorVertex> impostorVertexData; // kept from frame to frame: no allocation once grown
    struct DepthOrder
    {
        float depth;
        uint32_t index;
    };
    std::vector<DepthOrder> impostorOrder;
    GLuint white = 0;

    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int targetWidth = 0, targetHeight = 0;
    int samples = 1;
    int maxSamples = 1;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint32_t, GpuTexture> uiTextures;
    uint64_t frame = 0;
    int drawCalls = 0;
    int lastWidth = 0, lastHeight = 0;

    const GpuMesh& Mesh(const engine::Mesh& mesh)
    {
        GpuMesh& g = meshes[mesh.Id()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.Version())
            return g;
        if (!g.vao)
        {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vertices);
            glGenBuffers(1, &g.shapes);
            glGenBuffers(1, &g.indices);
        }
        g.version = mesh.Version();
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        SetSurfaceAttributes<MeshVertex>();
        const GLsizei stride = sizeof(MeshVertex);
        // Blend shapes: position and normal of each shape, one block per attribute. A missing
        // shape reads the base vertices, so its weight changes nothing.
        const std::size_t n = mesh.vertices.size();
        std::vector<Vector3> shapeData;
        for (int s = 0; s < 2; ++s)
            if (s < mesh.blendShapeCount())
            {
                shapeData.insert(shapeData.end(), mesh.blendShapes[s].positions.begin(), mesh.blendShapes[s].positions.end());
                shapeData.insert(shapeData.end(), mesh.blendShapes[s].normals.begin(), mesh.blendShapes[s].normals.end());
            }
        glBindBuffer(GL_ARRAY_BUFFER, g.shapes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapeData.size() * sizeof(Vector3)),
                     shapeData.empty() ? nullptr : shapeData.data(), GL_STATIC_DRAW);
        for (int s = 0; s < 2; ++s)
        {
            const GLuint posLoc = static_cast<GLuint>(3 + 2 * s), nrmLoc = posLoc + 1;
            glEnableVertexAttribArray(posLoc);
            glEnableVertexAttribArray(nrmLoc);
            if (s < mesh.blendShapeCount())
            {
                glBindBuffer(GL_ARRAY_BUFFER, g.shapes);
                const std::size_t base = static_cast<std::size_t>(s) * 2 * n * sizeof(Vector3);
                glVertexAttribPointer(posLoc, 3, GL_FLOAT, GL_FALSE, 0, Offset(base));
                glVertexAttribPointer(nrmLoc, 3, GL_FLOAT, GL_FALSE, 0, Offset(base + n * sizeof(Vector3)));
            }
            else
            {
                glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
                glVertexAttribPointer(posLoc, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
                glVertexAttribPointer(nrmLoc, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
            }
        }
        for (GLuint i = 0; i < 7; ++i)
        {
            glEnableVertexAttribArray(kInstanceLocation + i);
            glVertexAttribDivisor(kInstanceLocation + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        return g;
    }

    GLuint Texture(const Texture2D* texture)
    {
        if (!texture)
            return white;
        GpuTexture& g = textures[texture->Id()];
        g.lastUsed = frame;
        if (g.name && g.version == texture->Version())
            return g.name;
        if (!g.name)
            glGenTextures(1, &g.name);
        g.version = texture->Version();
        glBindTexture(GL_TEXTURE_2D, g.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // sRGB texels are decoded to linear by the sampler.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return g.name;
    }

    GLuint UiTexture(const UiDrawData& ui, uint32_t id, bool& coverage)
    {
        const engine::UiTexture* t = ui.FindTexture(id);
        coverage = false;
        if (!t || !t->pixels || t->width <= 0 || t->height <= 0)
            return white;
        coverage = t->format == UiTextureFormat::R8;
        GpuTexture& g = uiTextures[id];
        g.lastUsed = frame;
        if (g.name && g.version == t->version)
            return g.name;
        if (!g.name)
            glGenTextures(1, &g.name);
        g.version = t->version;
        glBindTexture(GL_TEXTURE_2D, g.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (coverage)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE, t->pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return g.name;
    }

    // Frees GPU copies of meshes and textures that have not been drawn for a while.
    void ReleaseUnused()
    {
        if (frame % 60 != 0)
            return;
        for (auto it = meshes.begin(); it != meshes.end();)
            if (frame - it->second.lastUsed > kUnusedFrames)
            {
                glDeleteVertexArrays(1, &it->second.vao);
                GLuint buffers[3] = {it->second.vertices, it->second.shapes, it->second.indices};
                glDeleteBuffers(3, buffers);
                it = meshes.erase(it);
            }
            else
                ++it;
        auto sweep = [this](auto& map) {
            for (auto it = map.begin(); it != map.end();)
                if (frame - it->second.lastUsed > kUnusedFrames)
                {
                    glDeleteTextures(1, &it->second.name);
                    it = map.erase(it);
                }
                else
                    ++it;
        };
        sweep(textures);
        sweep(uiTextures);
    }

    // ---- targets ------------------------------------------------------------------------------

    void EnsureTarget(int width, int height)
    {
        if (targetWidth > 0 && width == targetWidth && height == targetHeight)
            return;
        if (sceneFbo)
        {
            glDeleteFramebuffers(1, &sceneFbo);
            glDeleteRenderbuffers(1, &sceneColor);
            glDeleteRenderbuffers(1, &sceneDepth);
            sceneFbo = sceneColor = sceneDepth = 0;
        }
        targetWidth = width;
        targetHeight = height;
        samples = 1;
        if (maxSamples <= 1 && windowHasDepth)
            return; // straight into the window: no copy
        // Multisampled colour and depth; fall back to fewer samples if the context refuses.
        for (int s = std::min(4, maxSamples); s >= 1; s = s > 1 ? s / 2 : 0)
        {
            glGenFramebuffers(1, &sceneFbo);
            glGenRenderbuffers(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            {
                samples = s;
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                return;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &sceneFbo);
            glDeleteRenderbuffers(1, &sceneColor);
            glDeleteRenderbuffers(1, &sceneDepth);
            sceneFbo = sceneColor = sceneDepth = 0;
        }
        samples = 1; // no target the context accepts: draw straight into the window
    }

    // ---- Submit -------------------------------------------------------------------------------

    void DrawScene(const RenderFrame& f)
    {
        const Matrix4x4 viewProjection = f.projection * f.view;
        const Color fogDisplay{SrgbEncode(f.fogColor.r), SrgbEncode(f.fogColor.g), SrgbEncode(f.fogColor.b), 1.0f};
        for (const auto& variants : meshPrograms)
            for (int surface = 0; surface < State::kSurfaces; ++surface)
            {
                const MeshProgram& p = variants[surface];
                const Color& fog = surface == 1 ? f.fogColor : fogDisplay; // as the variant mixes it
                glUseProgram(p.id);
                glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
                glUniform1i(p.uTexture, 0);
                glUniform3f(p.uCameraPosition, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
                glUniform3f(p.uLightDirection, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
                glUniform3f(p.uLightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
                glUniform3f(p.uAmbientSky, f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
                glUniform3f(p.uAmbientGround, f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
                glUniform3f(p.uFogColor, fog.r, fog.g, fog.b);
                glUniform3f(p.uFog, f.fogStart, f.fogEnd, f.fog ? 1.0f : 0.0f);
            }
        glUseProgram(impostorProgram);
        glUniformMatrix4fv(uImpViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(uImpCameraPosition, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
        glUniform3f(uImpLightDirection, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
        glUniform3f(uImpLightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
        glUniform3f(uImpAmbientSky, f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
        glUniform3f(uImpAmbientGround, f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
        glUniform3f(uImpFogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
        glUniform3f(uImpFog, f.fogStart, f.fogEnd, f.fog ? 1.0f : 0.0f);
        const MeshProgram* current = nullptr;
        const Texture2D* softDisc = Texture2D::SoftDisc().get();

        // Every batch's instances into one buffer, one after the other; each batch points its
        // instance attributes at its own range (GLES 3.0 has no base instance).
        const std::size_t bytes = static_cast<std::size_t>(f.instanceCount) * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (bytes > instanceCapacity)
        {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        for (const DrawBatch& b : f.batches)
            if (b.count > 0 && b.instances && !DrawnFlat(b) && !DrawnAsImpostors(b, options.capsuleImpostors))
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.first * sizeof(InstanceData)),
                                static_cast<GLsizeiptr>(b.count * sizeof(InstanceData)), b.instances);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        bool shadowsDrawn = false;
        for (const DrawBatch& b : f.batches)
        {
            if (!b.mesh || b.count == 0 || b.mesh->indices.empty())
                continue;
            const bool blended = b.kind != BatchKind::Opaque;
            if (blended && !shadowsDrawn)
            {
                DrawShadows(f.shadows);
                shadowsDrawn = true;
                current = nullptr;
            }
            if (blended)
            {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
            }
            else
            {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            if (DrawnAsImpostors(b, options.capsuleImpostors))
            {
                DrawImpostors(b, f);
                current = nullptr;
                continue;
            }
            const GpuMesh& g = Mesh(*b.mesh);
            const int surface = !b.texture ? 0 : b.texture == softDisc ? 2 : 1;
            if (surface == 1)
                glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
            const MeshProgram& program = meshPrograms[b.mesh->blendShapeCount() > 0 ? 1 : 0][surface];
            if (current != &program)
            {
                glUseProgram(program.id);
                current = &program;
            }
            glUniform1f(program.uUnlit, b.unlit ? 1.0f : 0.0f);
            if (DrawnFlat(b))
            {
                DrawFlat(b);
                continue;
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(InstanceData);
            for (GLuint i = 0; i < 7; ++i)
                glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      Offset(base + i * sizeof(Vector4)));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++drawCalls;
        }
        if (!shadowsDrawn)
            DrawShadows(f.shadows);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

    // A batch of capsules as one plain draw of camera-facing triangles, written in world space on
    // the CPU like the flattened batches: llvmpipe's per-instance cost would be most of a
    // triangle's.
    void DrawImpostors(const DrawBatch& b, const RenderFrame& f)
    {
        // Nearest first: the depth test then rejects the hidden parts of the farther ones before
        // they are shaded (a crowd covers the lane several times over).
        impostorOrder.clear();
        const Vector3 forward(f.view[0][2], f.view[1][2], f.view[2][2]);
        for (uint32_t i = 0; i < b.count; ++i)
            impostorOrder.push_back({glm::dot(Vector3(b.instances[i].model[3]), forward), i});
        std::sort(impostorOrder.begin(), impostorOrder.end(),
                  [](const DepthOrder& x, const DepthOrder& y) { return x.depth < y.depth; });
        impostorVertexData.resize(static_cast<std::size_t>(b.count) * 3);
        ImpostorVertex* out = impostorVertexData.data();
        for (const DepthOrder& item : impostorOrder)
        {
            const InstanceData& inst = b.instances[item.index];
            CapsuleImpostor::WriteTriangle(inst.model, f.cameraPosition, out);
            const Vector3 emission(inst.emission);
            for (int c = 0; c < 3; ++c)
            {
                out[c].color = inst.color;
                out[c].emission = emission;
            }
            out += 3;
        }
        glUseProgram(impostorProgram);
        glUniform1f(uImpUnlit, b.unlit ? 1.0f : 0.0f);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(impostorVao);
        glBindBuffer(GL_ARRAY_BUFFER, impostorVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impostorVertexData.size() * sizeof(ImpostorVertex)),
                     impostorVertexData.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.count * 3));
        ++drawCalls;
        // A software rasteriser sets up the whole frame on this thread before its other threads
        // draw any of it. Handing over the crowd, the frame's largest share, lets them draw it
        // while this thread sets up the rest. (A tiled GPU may pay for a flush mid-frame; a
        // software rasteriser only for one more hand-over. Flushing after every draw costs more
        // hand-overs than it overlaps.)
        if (software)
            glFlush();
    }

    // The frame's blob shadows: their coverage image, blended over the ground where it has any.
    void DrawShadows(const ShadowImage& s)
    {
        if (!s.Drawn())
            return;
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (s.width != shadowWidth || s.height != shadowHeight)
        {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.width, s.height, 0, GL_RED, GL_UNSIGNED_BYTE, s.coverage);
            shadowWidth = s.width;
            shadowHeight = s.height;
        }
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, s.height, GL_RED, GL_UNSIGNED_BYTE, s.coverage);
        // Two triangles per rectangle of the image that holds coverage.
        const Vector4 color(s.color.r, s.color.g, s.color.b, s.color.a);
        const float du = 1.0f / static_cast<float>(s.width), dv = 1.0f / static_cast<float>(s.height);
        shadowVertexData.clear();
        for (uint32_t i = 0; i < s.rectCount; ++i)
        {
            const ShadowRect& r = s.rects[i];
            const float x0 = s.minX + s.texel * static_cast<float>(r.x0), x1 = s.minX + s.texel * static_cast<float>(r.x1);
            const float z0 = s.minZ + s.texel * static_cast<float>(r.z0), z1 = s.minZ + s.texel * static_cast<float>(r.z1);
            const Vector2 uv0(static_cast<float>(r.x0) * du, static_cast<float>(r.z0) * dv);
            const Vector2 uv1(static_cast<float>(r.x1) * du, static_cast<float>(r.z1) * dv);
            const FlatVertex corners[4] = {{{x0, s.y, z0}, Vectors::up, uv0, color, Vector4(0.0f)},
                                           {{x1, s.y, z0}, Vectors::up, {uv1.x, uv0.y}, color, Vector4(0.0f)},
                                           {{x1, s.y, z1}, Vectors::up, uv1, color, Vector4(0.0f)},
                                           {{x0, s.y, z1}, Vectors::up, {uv0.x, uv1.y}, color, Vector4(0.0f)}};
            for (int k : {0, 1, 2, 0, 2, 3})
                shadowVertexData.push_back(corners[k]);
        }
        const MeshProgram& program = meshPrograms[0][3];
        glUseProgram(program.id);
        glUniform1f(program.uUnlit, 1.0f);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertexData.size() * sizeof(FlatVertex)),
                     shadowVertexData.data(), GL_STREAM_DRAW);
        SetFlatInstanceConstants();
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertexData.size()));
        ++drawCalls;
    }

    // A batch of a tiny mesh as one plain draw (see kFlatMaxVertices).
    void DrawFlat(const DrawBatch& b)
    {
        const engine::Mesh& mesh = *b.mesh;
        const std::size_t nv = mesh.vertices.size();
        flatVertexData.resize(nv * b.count);
        flatIndexData.resize(mesh.indices.size() * b.count);
        FlatVertex* out = flatVertexData.data();
        uint32_t* outIndex = flatIndexData.data();
        for (uint32_t i = 0; i < b.count; ++i)
        {
            const InstanceData& inst = b.instances[i];
            const Matrix4x4& m = inst.model;
            const Vector3 c0(m[0]), c1(m[1]), c2(m[2]);
            // Rotation times scale: dividing by the squared scales is the inverse transpose.
            const Vector3 inv(1.0f / std::max(glm::dot(c0, c0), 1e-8f), 1.0f / std::max(glm::dot(c1, c1), 1e-8f),
                              1.0f / std::max(glm::dot(c2, c2), 1e-8f));
            for (const MeshVertex& v : mesh.vertices)
            {
                out->position = Vector3(m * Vector4(v.position, 1.0f));
                const Vector3 n = c0 * (v.normal.x * inv.x) + c1 * (v.normal.y * inv.y) + c2 * (v.normal.z * inv.z);
                const float len2 = glm::dot(n, n);
                out->normal = len2 > 0.0f ? n / std::sqrt(len2) : n;
                out->uv = v.uv;
                out->color = inst.color;
                out->emission = inst.emission;
                ++out;
            }
            const uint32_t base = static_cast<uint32_t>(i * nv);
            for (uint32_t index : mesh.indices)
                *outIndex++ = base + index;
        }
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatVertexData.size() * sizeof(FlatVertex)),
                     flatVertexData.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatIndexData.size() * sizeof(uint32_t)),
                     flatIndexData.data(), GL_STREAM_DRAW);
        SetFlatInstanceConstants();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(flatIndexData.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    void DrawInterface(const UiDrawData& ui, int width, int height)
    {
        if (ui.commands.empty() || ui.vertices.empty() || ui.indices.empty())
            return;
        glUseProgram(uiProgram);
        glUniform2f(uUiScreen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(uUiTexture, 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                     ui.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
                     ui.indices.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        for (const UiDrawCommand& c : ui.commands)
        {
            if (c.indexCount == 0 || c.indexOffset + c.indexCount > ui.indices.size())
                continue;
            if (c.hasClip)
            {
                if (c.clip.width <= 0 || c.clip.height <= 0)
                    continue;
                glEnable(GL_SCISSOR_TEST);
                glScissor(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
            }
            else
                glDisable(GL_SCISSOR_TEST);
            bool coverage = false;
            glBindTexture(GL_TEXTURE_2D, UiTexture(ui, c.textureId, coverage));
            glUniform1f(uUiCoverage, coverage ? 1.0f : 0.0f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           Offset(c.indexOffset * sizeof(uint32_t)));
            ++drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
};

bool GlBackend::IsSoftwareRenderer(const std::string& rendererName)
{
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast", "lavapipe"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

GlBackend::GlBackend(const GlBackendOptions& options) : m(std::make_unique<State>())
{
    m->options = options;
}

GlBackend::~GlBackend()
{
    if (!m->ready)
        return;
    for (auto& [id, g] : m->meshes)
    {
        glDeleteVertexArrays(1, &g.vao);
        GLuint buffers[3] = {g.vertices, g.shapes, g.indices};
        glDeleteBuffers(3, buffers);
    }
    for (auto& [id, t] : m->textures)
        glDeleteTextures(1, &t.name);
    for (auto& [id, t] : m->uiTextures)
        glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &m->white);
    GLuint buffers[6] = {m->instanceBuffer, m->uiVertices,  m->uiIndices,
                         m->flatVertices,   m->flatIndices, m->shadowVertices};
    glDeleteBuffers(6, buffers);
    glDeleteVertexArrays(1, &m->uiVao);
    glDeleteVertexArrays(1, &m->flatVao);
    glDeleteVertexArrays(1, &m->shadowVao);
    glDeleteTextures(1, &m->shadowTexture);
    glDeleteBuffers(1, &m->impostorVertices);
    glDeleteVertexArrays(1, &m->impostorVao);
    glDeleteProgram(m->impostorProgram);
    if (m->sceneFbo)
    {
        glDeleteFramebuffers(1, &m->sceneFbo);
        glDeleteRenderbuffers(1, &m->sceneColor);
        glDeleteRenderbuffers(1, &m->sceneDepth);
    }
    for (const auto& variants : m->meshPrograms)
        for (const State::MeshProgram& p : variants)
            glDeleteProgram(p.id);
    glDeleteProgram(m->uiProgram);
}

bool GlBackend::Initialize(std::string& error)
{
    for (int blend = 0; blend < 2; ++blend)
        for (int surface = 0; surface < State::kSurfaces; ++surface)
        {
            const std::string defines = std::string("#version 300 es\n#define BLEND_SHAPES ") + (blend ? "1" : "0") +
                                        "\n#define SURFACE " + std::to_string(surface) + "\n";
            const std::string vertex = defines + kLinearToSrgb + kMeshVertexBody;
            const std::string fragment = defines + kLinearToSrgb + kMeshFragmentBody;
            State::MeshProgram& p = m->meshPrograms[blend][surface];
            p.id = Link(vertex.c_str(), fragment.c_str(), error);
            if (!p.id)
                return false;
            p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
            p.uTexture = glGetUniformLocation(p.id, "uTexture");
            p.uUnlit = glGetUniformLocation(p.id, "uUnlit");
            p.uCameraPosition = glGetUniformLocation(p.id, "uCameraPosition");
            p.uLightDirection = glGetUniformLocation(p.id, "uLightDirection");
            p.uLightColor = glGetUniformLocation(p.id, "uLightColor");
            p.uAmbientSky = glGetUniformLocation(p.id, "uAmbientSky");
            p.uAmbientGround = glGetUniformLocation(p.id, "uAmbientGround");
            p.uFogColor = glGetUniformLocation(p.id, "uFogColor");
            p.uFog = glGetUniformLocation(p.id, "uFog");
        }
    const std::string impostorFragment = std::string("#version 300 es\n") + kLinearToSrgb + kImpostorFragment;
    m->impostorProgram = Link(kImpostorVertex, impostorFragment.c_str(), error);
    if (!m->impostorProgram)
        return false;
    {
        const GLuint p = m->impostorProgram;
        m->uImpViewProjection = glGetUniformLocation(p, "uViewProjection");
        m->uImpCameraPosition = glGetUniformLocation(p, "uCameraPosition");
        m->uImpLightDirection = glGetUniformLocation(p, "uLightDirection");
        m->uImpUnlit = glGetUniformLocation(p, "uUnlit");
        m->uImpAmbientSky = glGetUniformLocation(p, "uAmbientSky");
        m->uImpAmbientGround = glGetUniformLocation(p, "uAmbientGround");
        m->uImpLightColor = glGetUniformLocation(p, "uLightColor");
        m->uImpFogColor = glGetUniformLocation(p, "uFogColor");
        m->uImpFog = glGetUniformLocation(p, "uFog");
    }
    m->uiProgram = Link(kUiVertex, kUiFragment, error);
    if (!m->uiProgram)
        return false;
    m->uUiScreen = glGetUniformLocation(m->uiProgram, "uScreen");
    m->uUiTexture = glGetUniformLocation(m->uiProgram, "uTexture");
    m->uUiCoverage = glGetUniformLocation(m->uiProgram, "uCoverage");

    glGenBuffers(1, &m->instanceBuffer);

    glGenVertexArrays(1, &m->uiVao);
    glGenBuffers(1, &m->uiVertices);
    glGenBuffers(1, &m->uiIndices);
    glBindVertexArray(m->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->uiVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->uiIndices);
    glBindVertexArray(0);

    // Flattened batches: position, normal, uv per vertex as a mesh has them, colour and emission
    // per vertex where instances have them; the model matrix and blend weights are constants.
    glGenVertexArrays(1, &m->flatVao);
    glGenBuffers(1, &m->flatVertices);
    glGenBuffers(1, &m->flatIndices);
    glBindVertexArray(m->flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->flatVertices);
    SetFlatVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->flatIndices);
    glBindVertexArray(0);

    // The shadow layer: one quad of flattened vertices and its coverage texture.
    glGenVertexArrays(1, &m->shadowVao);
    glGenBuffers(1, &m->shadowVertices);
    glBindVertexArray(m->shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->shadowVertices);
    SetFlatVertexLayout();
    glBindVertexArray(0);
    glGenTextures(1, &m->shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m->shadowTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &m->impostorVao);
    glGenBuffers(1, &m->impostorVertices);
    glBindVertexArray(m->impostorVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->impostorVertices);
    {
        const GLsizei stride = sizeof(ImpostorVertex);
        const std::size_t offsets[6] = {offsetof(ImpostorVertex, position), offsetof(ImpostorVertex, quad),
                                        offsetof(ImpostorVertex, right),    offsetof(ImpostorVertex, axis),
                                        offsetof(ImpostorVertex, color),    offsetof(ImpostorVertex, emission)};
        for (GLuint i = 0; i < 6; ++i)
        {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, i == 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, Offset(offsets[i]));
        }
    }
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m->white);
    glBindTexture(GL_TEXTURE_2D, m->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m->maxSamples = std::max(1, static_cast<int>(maxSamples));
    using Multisampling = GlBackendOptions::Multisampling;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    m->software = renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer));
    if (m->options.multisampling == Multisampling::Off ||
        (m->options.multisampling == Multisampling::Auto && m->software))
        m->maxSamples = 1;

    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
    {
        error = "GL error " + std::to_string(err) + " while creating the renderer's resources";
        return false;
    }

    // Whether the window has a depth buffer of its own (a browser canvas made without one has not).
    GLint depthType = GL_NONE, depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // A context that cannot answer gets an off-screen target.
    m->windowHasDepth = glGetError() == GL_NO_ERROR && depthType != GL_NONE && depthBits >= 16;
    m->ready = true;
    return true;
}

void GlBackend::Submit(const RenderFrame& f)
{
    m->drawCalls = 0;
    if (!m->ready || f.width <= 0 || f.height <= 0)
        return;
    ++m->frame;
    m->lastWidth = f.width;
    m->lastHeight = f.height;
    m->EnsureTarget(f.width, f.height);

    // 1. The scene into the multisampled target (or the window when there is none).
    const GLuint target = m->samples > 1 || m->sceneFbo ? m->sceneFbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, f.width, f.height);
    glDepthMask(GL_TRUE);
    glClearColor(SrgbEncode(f.clearColor.r), SrgbEncode(f.clearColor.g), SrgbEncode(f.clearColor.b), 1.0f);
    // The stencil too, though nothing uses it: a depth clear that must keep a packed stencil reads
    // and writes every depth value on a software rasteriser, where clearing both is a plain fill.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (f.hasCamera)
        m->DrawScene(f);

    // 2. Resolve into the window.
    if (target != 0)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // 3. The interface on top, in display space.
    if (f.ui)
        m->DrawInterface(*f.ui, f.width, f.height);

    m->ReleaseUnused();
    if (m->options.checkErrors)
        if (GLenum err = glGetError(); err != GL_NO_ERROR)
            Log::Error("GL error " + std::to_string(err) + " while drawing a frame");
}

int GlBackend::LastDrawCalls() const
{
    return m->drawCalls;
}

int GlBackend::Samples() const
{
    return m->samples;
}

std::string GlBackend::Describe() const
{
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

// ---- read-back --------------------------------------------------------------------------------

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!m->ready || m->lastWidth <= 0)
        return false;
    width = m->lastWidth;
    height = m->lastHeight;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; a PNG's at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y)
    {
        uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}
} // namespace engine
