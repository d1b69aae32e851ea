#pragma once
// The built-in meshes, enough for a clean low-poly look from primitives. Each is built once and
// shared; all are centred on the origin unless said otherwise.

#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine
{
enum class PrimitiveType
{
    Box,       // 1 × 1 × 1, flat faces
    Sphere,    // diameter 1, smooth, 12 × 8 segments
    Capsule,   // diameter 1, height 2 along Y, smooth, 8 segments (64 triangles: the unit body,
               // drawn thousands of times); below 48 pixels high on screen a 6-segment one with
               // single-step ends (24 triangles) stands in, which the GL backend draws as one
               // camera-facing quad shaded as a capsule (CapsuleImpostor)
    Cylinder,  // diameter 1, height 1 along Y, smooth sides, flat caps
    Plane,     // 1 × 1 in XZ, facing up (+Y)
    Arrow,     // a flat arrow pointing +Z with a rounded tail: 0.6 wide, 1 long, 0.1 thick
    GateFrame, // an open rectangular frame in XY: 1 wide, 1 high (bottom at y = 0), bars 0.08, depth 0.1
    Quad,      // 1 × 1 in XY facing -Z (towards a camera looking along +Z); particles
};

namespace PrimitiveMeshes
{
std::shared_ptr<const Mesh> Get(PrimitiveType type);
// "box", "sphere", "capsule", "cylinder", "plane", "arrow", "gate_frame", "quad", and "bending_box"
// (BendingBox below); null when unknown.
std::shared_ptr<const Mesh> Find(const std::string& name);
// A tall thin box (0.2 × 1 × 0.2, base at y = 0) whose blend shape 0 bends it towards +X and
// shape 1 towards -X (the sandbox's bending demonstration and the tests of blend shapes).
std::shared_ptr<const Mesh> BendingBox();
} // namespace PrimitiveMeshes
} // namespace engine
