#pragma once
// The physics module's one public header: rigid bodies, box and sphere colliders, the physics
// world of a scene, and the static queries and layer collision matrix the game uses.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine
{
// Static access to the active scene's world, and the process-wide layer collision matrix.
// Every query returns 0 (and logs an error once) when the active scene has no PhysicsWorld.
class Physics
{
public:
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = QuaternionIdentity,
                                  uint32_t layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Ref<Collider>> results, const Quaternion& orientation = QuaternionIdentity,
                                  uint32_t layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& out,
                           const Quaternion& orientation = QuaternionIdentity, uint32_t layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void SyncTransforms();

    // Layer collision matrix, for contacts and triggers (queries use their own mask). Symmetric;
    // every pair collides until told otherwise. Layers outside 0-31 are refused with an error.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer) { return s_Matrix[static_cast<std::size_t>(layer & 31)]; }
    // Every pair collides again.
    static void ResetLayerCollisions();

    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool queriesHitTriggers() { return s_QueriesHitTriggers; }
    static void SetQueriesHitTriggers(bool hit) { s_QueriesHitTriggers = hit; }

private:
    static inline std::array<uint32_t, 32> s_Matrix = [] {
        std::array<uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }();
    static inline bool s_QueriesHitTriggers = true;
};
} // namespace engine
