// What content sets on the physics components. Every value goes through the components' own
// setters, so a body or collider read into a live object is handed to its world at once; the
// velocity is runtime state and not read.
//
//   Rigidbody       isKinematic, useGravity, collisionDetectionMode, constraints, mass
//   Collider        isTrigger (the "enabled" key of every component turns a collider off)
//   BoxCollider     center, size
//   SphereCollider  center, radius
#include "engine/assets/ContentFault.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine
{
namespace
{

// Indexed by the axis loop of the box size check, so the order has to follow Vector3's own
// indexing: 0 is x, 1 is y, 2 is z.
const char* const kAxes[] = {"x", "y", "z"};

// One NaN or infinite component is enough to fail the whole vector.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void Rigidbody::DescribeFields(TypeBuilder<Rigidbody>& t)
{
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
    // The frozen axes as a list of names, ["FreezePositionY", "FreezeRotation"]; [] frees all.
    t.Property(
        "constraints",
        [](const Rigidbody& rb) { return std::vector<RigidbodyConstraints>{static_cast<RigidbodyConstraints>(rb.constraints())}; },
        [](Rigidbody& rb, const std::vector<RigidbodyConstraints>& list) {
            // Starts from no bits, so the list replaces the body's earlier constraints instead of
            // adding to them.
            uint32_t bits = kConstraintsNone;
            // The names are OR-ed together, so their order and any repeats make no difference, and
            // a group such as FreezeRotation mixes freely with single axes.
            for (RigidbodyConstraints c : list)
                bits |= c;
            // Set once with the finished mask, so the body does not pass through half-built
            // constraints.
            rb.SetConstraints(bits);
        });
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, [](const float& mass, Validation& v) {
        // Written as !(mass > 0) because a NaN fails every comparison: mass <= 0 would let it
        // through. The second test catches positive infinity.
        if (!(mass > 0.0f) || !std::isfinite(mass))
            v.Fault("", "a mass of " + FaultNumber(mass), "a mass above 0, kilograms");
    });
}

void Collider::DescribeFields(TypeBuilder<Collider>& t)
{
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
}

void BoxCollider::DescribeFields(TypeBuilder<BoxCollider>& t)
{
    // Brings in the fields Collider describes, so isTrigger is not repeated here.
    t.Base<Collider>();
    t.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    t.Property("size", &BoxCollider::size, &BoxCollider::SetSize, [](const Vector3& size, Validation& v) {
        // Every axis is checked without stopping at the first bad one. A size of (2, 0, -1) gives
        // two faults: "/1" for a zero size along y and "/2" for a negative size along z.
        for (int axis = 0; axis < 3; ++axis)
            if (!(size[axis] > 0.0f) || !std::isfinite(size[axis]))
                v.Fault("/" + std::to_string(axis),
                        (size[axis] == 0.0f ? std::string("a box of zero size") : "a box of size " + FaultNumber(size[axis])) +
                            " along " + kAxes[axis],
                        "full edge lengths above 0, local units");
    });
    // This check gets the whole box rather than one value, so it has to name the field itself with
    // "/center"; the size check above gives paths relative to the size.
    t.Validate([](const BoxCollider& box, Validation& v) {
        if (!Finite(box.center()))
            v.Fault("/center", "a centre that is not a finite point", "a local position [x, y, z]");
    });
}

void SphereCollider::DescribeFields(TypeBuilder<SphereCollider>& t)
{
    t.Base<Collider>();
    t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius, [](const float& radius, Validation& v) {
        // Negative values, minus infinity included, get their own message. NaN is not below zero,
        // so it drops to the next branch along with zero and positive infinity.
        if (radius < 0.0f)
            v.Fault("", "a negative radius (" + FaultNumber(radius) + ")", "a radius above 0, local units");
        else if (!(radius > 0.0f) || !std::isfinite(radius))
            v.Fault("", "a sphere of radius " + FaultNumber(radius) + ", which touches nothing",
                    "a radius above 0, local units");
    });
}

VARNOCK_REGISTER_ENUM(CollisionDetectionMode, {"Discrete", CollisionDetectionMode::Discrete},
                      {"Continuous", CollisionDetectionMode::Continuous});
// Groups are registered beside the single axes, so content can write one name where it would
// otherwise list three.
VARNOCK_REGISTER_ENUM(RigidbodyConstraints, {"None", kConstraintsNone}, {"FreezePositionX", kFreezePositionX},
                      {"FreezePositionY", kFreezePositionY}, {"FreezePositionZ", kFreezePositionZ},
                      {"FreezeRotationX", kFreezeRotationX}, {"FreezeRotationY", kFreezeRotationY},
                      {"FreezeRotationZ", kFreezeRotationZ}, {"FreezePosition", kFreezePosition},
                      {"FreezeRotation", kFreezeRotation}, {"FreezeAll", kFreezeAll});
VARNOCK_REGISTER_COMPONENT(Rigidbody, "Rigidbody");
VARNOCK_REGISTER_COMPONENT(Collider, "Collider");
VARNOCK_REGISTER_COMPONENT(BoxCollider, "BoxCollider");
VARNOCK_REGISTER_COMPONENT(SphereCollider, "SphereCollider");
} // namespace engine
