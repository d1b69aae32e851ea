/*
 * Forwards the static queries to the active scene's world, which World() looks up afresh on every
 * call, and edits the layer collision matrix. Without a world, counting queries return 0, vector
 * queries leave the vector empty and SyncTransforms does nothing. The matrix is static, so it
 * belongs to no single scene.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"

#include <string>

namespace engine
{
namespace
{
PhysicsWorld* World()
{
    PhysicsWorld* w = PhysicsWorld::Active();
    // One flag for the whole process: a later scene without a world is not reported again.
    static bool s_Told = false;
    if (!w && !s_Told)
    {
        s_Told = true;
        Log::Error("Physics: the active scene has no PhysicsWorld; queries find nothing");
    }
    return w;
}

bool ValidLayer(int layer, const char* what)
{
    // Callers shift 1u by the layer, which is undefined for negative counts or counts of 32 and
    // more.
    if (layer >= 0 && layer < 32)
        return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0-31");
    return false;
}
} // namespace

int Physics::OverlapSphereNonAlloc(const Vector3& p, float r, std::span<Collider*> results, uint32_t mask,
                                   QueryTriggerInteraction t)
{
    PhysicsWorld* w = World();
    return w ? w->OverlapSphereNonAlloc(p, r, results, mask, t) : 0;
}

int Physics::OverlapSphereNonAlloc(const Vector3& p, float r, std::span<Ref<Collider>> results, uint32_t mask,
                                   QueryTriggerInteraction t)
{
    PhysicsWorld* w = World();
    return w ? w->OverlapSphereNonAlloc(p, r, results, mask, t) : 0;
}

int Physics::OverlapBoxNonAlloc(const Vector3& c, const Vector3& h, std::span<Collider*> results,
                                const Quaternion& o, uint32_t mask, QueryTriggerInteraction t)
{
    PhysicsWorld* w = World();
    return w ? w->OverlapBoxNonAlloc(c, h, results, o, mask, t) : 0;
}

int Physics::OverlapBoxNonAlloc(const Vector3& c, const Vector3& h, std::span<Ref<Collider>> results,
                                const Quaternion& o, uint32_t mask, QueryTriggerInteraction t)
{
    PhysicsWorld* w = World();
    return w ? w->OverlapBoxNonAlloc(c, h, results, o, mask, t) : 0;
}

void Physics::OverlapSphere(const Vector3& p, float r, std::vector<Collider*>& out, uint32_t mask,
                            QueryTriggerInteraction t)
{
    // Cleared before the lookup, so old hits do not survive when there is no world.
    out.clear();
    if (PhysicsWorld* w = World())
        w->OverlapSphere(p, r, out, mask, t);
}

void Physics::OverlapBox(const Vector3& c, const Vector3& h, std::vector<Collider*>& out, const Quaternion& o,
                         uint32_t mask, QueryTriggerInteraction t)
{
    out.clear();
    if (PhysicsWorld* w = World())
        w->OverlapBox(c, h, out, o, mask, t);
}

void Physics::SyncTransforms()
{
    if (PhysicsWorld* w = World())
        w->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a, "Physics::IgnoreLayerCollision") || !ValidLayer(b, "Physics::IgnoreLayerCollision"))
        return;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ignore)
    {
        // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of
        // row 3 and bit 3 of row 5. With a equal to b, both lines touch the same bit.
        s_Matrix[ua] &= ~(1u << b);
        s_Matrix[ub] &= ~(1u << a);
    }
    else
    {
        s_Matrix[ua] |= 1u << b;
        s_Matrix[ub] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a, "Physics::GetIgnoreLayerCollision") || !ValidLayer(b, "Physics::GetIgnoreLayerCollision"))
        return false;
    // A set bit means the pair collides, so ignored is a clear bit. Symmetry makes one row enough.
    return (s_Matrix[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

void Physics::ResetLayerCollisions() { s_Matrix.fill(0xFFFFFFFFu); }
} // namespace engine
