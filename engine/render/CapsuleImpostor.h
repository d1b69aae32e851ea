#pragma once
// CapsuleImpostor: a far capsule drawn as one camera-facing triangle whose fragments draw the
// capsule's outline (a rectangle with round ends) and shade it as the round body it stands for.
// On a software rasteriser a crowd's cost is per triangle far more than per pixel — the vertex
// work and triangle set-up run on one thread, and every triangle is set up again in each tile it
// touches — so one triangle per unit instead of a mesh's 24, or a quad's two, decides the frame
// rate; a GPU draws it just as fast.
//
// The triangle lies across the line of sight to the capsule's centre, its height along the
// capsule's axis as the camera sees it: an upright unit stays upright on screen, and a camera that
// looks down on the crowd sees the capsule's full outline (a shape standing upright would look
// squashed from above). It is the smallest triangle with its base on the outline's foot that holds
// the whole outline: its sides touch the round top end, and nothing of it reaches below the
// capsule's lowest point.

#include "engine/math/Types.h"

namespace engine
{
// One corner of the triangle, in world space, as the impostor shader reads it.
struct ImpostorVertex
{
    Vector3 position{0.0f};
    // x: across the capsule in radii (the outline spans -1 .. 1); y: along its axis in radii from
    // the centre (the outline spans -(k + 1) .. k + 1); z: k, half the straight body's length on
    // screen in radii.
    Vector3 quad{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f}; // unit, across the quad
    Vector3 axis{0.0f, 1.0f, 0.0f};  // unit, the capsule's axis; cross(right, axis) faces the camera
    Vector4 color{1.0f};             // linear rgba
    Vector3 emission{0.0f};          // linear rgb
};
static_assert(sizeof(ImpostorVertex) == 76, "ImpostorVertex is read by the GPU as 19 floats");

namespace CapsuleImpostor
{
// Writes the three corners of the triangle that stands for the capsule placed by `model` (the
// built-in capsule: diameter 1, height 2 along local Y, scaled by `model`; the radius follows the
// larger of the X and Z scales) seen from `cameraPosition`, in (across, along): (-b, -a), (b, -a),
// (0, h - a), where a = k + 1 is the outline's half length and h and b the height and half base
// that make the triangle smallest. Colour and emission are left to the caller.
void WriteTriangle(const Matrix4x4& model, const Vector3& cameraPosition, ImpostorVertex* corners);
} // namespace CapsuleImpostor
} // namespace engine
