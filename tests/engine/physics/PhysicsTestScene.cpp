/*
 * Builds a fresh world for a test and fills it with bodies and bodiless colliders. The constructor
 * first puts shared static state back to known values, the placing helpers return the component a
 * test goes on to use, and Steps drives the world through the frame loop.
 */
#include "PhysicsTestScene.h"

namespace physics_test
{
PhysicsScene::PhysicsScene()
{
    // These settings are static and outlive a scene, so what one test changed would otherwise
    // carry into the next.
    Time::Reset();
    Layers::ResetNames();
    Physics::ResetLayerCollisions();
    Physics::SetQueriesHitTriggers(true);
    world = std::make_unique<PhysicsWorld>(loop);
}

PhysicsScene::~PhysicsScene() { Physics::ResetLayerCollisions(); }

Rigidbody* PhysicsScene::Ball(const std::string& name, const Vector3& position, float radius, int layer,
                              bool kinematic)
{
    GameObject* g = scene.CreateGameObject(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(position);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetKinematic(kinematic);
    g->AddComponent<SphereCollider>()->SetRadius(radius);
    return rb;
}

BoxCollider* PhysicsScene::Box(const std::string& name, const Vector3& position, const Vector3& size,
                               const Quaternion& rotation, int layer)
{
    GameObject* g = scene.CreateGameObject(name);
    g->SetLayer(layer);
    g->transform()->SetPositionAndRotation(position, rotation);
    // No Rigidbody is added, which is what makes the box a static collider.
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

SphereCollider* PhysicsScene::StaticSphere(const std::string& name, const Vector3& position, float radius,
                                           int layer)
{
    GameObject* g = scene.CreateGameObject(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(position);
    auto* s = g->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return s;
}

void PhysicsScene::Steps(int steps)
{
    for (int i = 0; i < steps; ++i)
        loop.Tick(0.02f);
}

Vector3 Pos(const Component* c) { return c->transform()->position(); }
} // namespace physics_test
