#pragma once
// A tiny physics scene for tests: a scene, a frame loop stepping a PhysicsWorld at 0.02 s, and
// helpers to place bodies and colliders.

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace physics_test
{
using namespace engine;

// Runs a function in every FixedUpdate (velocity writes, moves, queries).
class FixedDriver : public Component
{
public:
    std::function<void()> onFixed;
    void FixedUpdate() override
    {
        if (onFixed)
            onFixed();
    }
};

// Appends "receiver<other" for every trigger enter it receives.
class TriggerLog : public Component
{
public:
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider* other) override
    {
        if (lines)
            lines->push_back(GetObjectName() + "<" + other->GetObjectName());
    }
};

class PhysicsScene
{
public:
    PhysicsScene();
    ~PhysicsScene();

    // A dynamic (or kinematic) body with a sphere collider.
    Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f, int layer = 0,
                    bool kinematic = false);
    // A collider without a body.
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                     const Quaternion& rotation = QuaternionIdentity, int layer = 0);
    SphereCollider* StaticSphere(const std::string& name, const Vector3& position, float radius, int layer = 0);

    // Runs `steps` frames of exactly one fixed step each.
    void Steps(int steps);

    Scene scene;
    FrameLoop loop{scene};
    std::unique_ptr<PhysicsWorld> world;
};

Vector3 Pos(const Component* c);
} // namespace physics_test
