#pragma once
// The hot state of every rigid body a PhysicsWorld simulates, as structure-of-arrays. Internal to
// the physics module: Rigidbody reads and writes its own slot inline, the world loops over all.
//
// A slot is stable between two physics steps; the step compacts dead slots at its start (and
// renumbers the owners), so never keep a slot index across a step.

#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Rigidbody;
class SphereCollider;
class GameObject;
class Transform;

namespace physics_detail
{
enum BodyFlags : uint16_t
{
    kBodyAlive = 1 << 0,
    kBodyKinematic = 1 << 1,
    kBodyContinuous = 1 << 2,
    kBodyGravity = 1 << 3,
    kBodyMovePending = 1 << 4,
    kBodyRotatePending = 1 << 5,
    kBodyInGrid = 1 << 6,    // the dynamic grid holds this body at its current place
    kBodyHasSphere = 1 << 7, // a primary sphere collider takes part in contacts and queries
    kBodyFreezeX = 1 << 8,
    kBodyFreezeY = 1 << 9,
    kBodyFreezeZ = 1 << 10,
    kBodyHeld = 1 << 11,        // the last step's contacts pushed it (hx, hy, hz are set)
    kBodyInExtras = 1 << 12,    // listed among the bodies the grid does not hold
    kBodyTouched = 1 << 13,     // scratch mark inside one contact pass
};

struct PhysicsBodies
{
    // Identity
    std::vector<Rigidbody*> owner;
    std::vector<Transform*> transform;
    std::vector<uint16_t> flags;

    // The simulated point: the primary sphere's world centre, or the body position without one.
    std::vector<float> cx, cy, cz;
    // Sphere centre minus body position (world space); zero without a sphere.
    std::vector<float> ox, oy, oz;
    std::vector<float> vx, vy, vz;
    // How far the contacts pushed the body in the last step (a warm start for the next one); zero
    // or stale without kBodyHeld.
    std::vector<float> hx, hy, hz;
    // The part of the body's last move that the warm start held back (zero when none was).
    std::vector<float> kx, ky, kz;
    std::vector<float> invMass; // 0 for kinematic bodies
    std::vector<Quaternion> rotation;
    std::vector<Vector3> movePosition;
    std::vector<Quaternion> moveRotation;

    // Primary sphere (valid with kBodyHasSphere)
    std::vector<SphereCollider*> sphere;
    std::vector<GameObject*> sphereObject;
    std::vector<Transform*> sphereTransform;
    std::vector<uint32_t> sphereSerial;
    std::vector<float> radius; // world radius
    std::vector<uint8_t> layer; // the sphere object's layer as of the last step

    // Bodies given kBodyMovePending or kBodyRotatePending since the last step (an upper bound), so
    // a step without moves skips looking for them.
    int movesPending = 0;

    int Size() const { return static_cast<int>(owner.size()); }
};
} // namespace physics_detail
} // namespace engine
