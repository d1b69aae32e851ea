#pragma once
// CapsuleImpostor: a far capsule drawn as one camera-facing quad whose fragments draw the capsule's
// outline (a rectangle with round ends) and shade it as the round body it stands for. On a
// software rasteriser the vertex work and triangle setup of a crowd run on one thread, so two
// triangles per unit instead of a mesh's 24 decide the frame rate; a GPU draws it just as fast.
//
// The quad lies across the line of sight to the capsule's centre, its long side along the
// capsule's axis as the camera sees it: an upright unit stays upright on screen, and a camera that
// looks down on the crowd sees the capsule's full outline (a quad standing upright would look
// squashed from above).

#include "engine/math/Types.h"

namespace engine
{
// One corner of the quad, in world space, as the impostor shader reads it.
struct ImpostorVertex
{
    Vector3 position{0.0f};
    // x: across the capsule in radii (-1 .. 1); y: along its axis in radii from the centre
    // (-(k + 1) .. k + 1); z: k, half the straight body's length on screen in radii.
    Vector3 quad{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f}; // unit, across the quad
    Vector3 axis{0.0f, 1.0f, 0.0f};  // unit, the capsule's axis; cross(right, axis) faces the camera
    Vector4 color{1.0f};             // linear rgba
    Vector3 emission{0.0f};          // linear rgb
};
static_assert(sizeof(ImpostorVertex) == 76, "ImpostorVertex is read by the GPU as 19 floats");

namespace CapsuleImpostor
{
// Writes the four corners of the quad that stands for the capsule placed by `model` (the built-in
// capsule: diameter 1, height 2 along local Y, scaled by `model`; the radius follows the larger of
// the X and Z scales) seen from `cameraPosition`, in the order (-1, -1), (1, -1), (1, 1), (-1, 1)
// of (across, along). Colour and emission are left to the caller.
void WriteQuad(const Matrix4x4& model, const Vector3& cameraPosition, ImpostorVertex* corners);
} // namespace CapsuleImpostor
} // namespace engine
