#pragma once
// PhysicsWorld: the physics of one Scene, stepped by the frame loop as an IFixedStepSystem.
//
// Setting up. One world per scene:
//     Scene scene; FrameLoop loop(scene);
//     PhysicsWorld physics(loop);   // registers with the loop (and leaves it when destroyed)
//     ... loop.Tick(0.02f);
// or `PhysicsWorld physics(scene)` and call Step/DispatchEvents yourself. Rigidbodies and colliders
// find the world of their object's scene when they turn on; those already on when the world is
// created are registered by its constructor. The static Physics:: queries use the world of the
// active scene. The world must not outlive its scene's objects' use of it: destroying the world
// unregisters every component first.
//
// One physics step, in this order:
//   1. dead slots are compacted;
//   2. pending MovePosition / MoveRotation are applied (to the transforms);
//   3. every body and collider whose transform changed since the last read is read again (pose,
//      scale, shape), found through the world's TransformChangeList, so the cost follows what
//      moved; layers are read for contacts and triggers;
//   4. dynamic bodies move by their velocity (gravity first when asked); continuous bodies sweep
//      the move against static and kinematic colliders and stop at the first hit;
//   5. the grids are built; dynamic spheres are pushed out of each other (when their layers
//      collide) and out of static and kinematic boxes and spheres, a few relaxation passes (and,
//      in a jam, a couple more after spheres shoved far look for their new neighbours);
//   6. the new positions are written to the transforms (those writes are not listed as changes;
//      colliders they carry are, and are read again at once);
//   7. trigger overlaps are gathered; pairs that did not overlap after the previous step become
//      trigger-enter events, delivered by DispatchEvents in order of the colliders' registration.
//
// Broadphase. Dynamic spheres live in a uniform grid over the ground plane (X, Z), one cell per
// sphere centre, built by a counting sort every step; everything else (boxes, triggers, static
// and kinematic colliders, extra colliders of a body) lives in a second, coarser grid rebuilt when
// one of them moves. Hot data are arrays per field; after warm-up a step allocates nothing.
//
// Queries see the scene as it is: every query first reads the transforms that changed since the
// last read (so objects teleported or spawned in Update, in routines or in FixedUpdate before the
// query are found where they are), colliders turned on or off are seen at once, layers are read
// at each query. Results are colliders in a deterministic order (cells around the query
// centre first, nearest rings first); the count is the number written, at most the buffer's size;
// entries past the count are left untouched; further hits are dropped.
//
// Deterministic: the same scene and the same calls give the same results on the same build.

#include "engine/core/Scene.h"
#include "engine/core/TransformChangeList.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBodies.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{
class Collider;
class Rigidbody;
class SphereCollider;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    UseGlobal, // Physics::queriesHitTriggers()
    Ignore,
    Collide,
};

class PhysicsWorld final : public IFixedStepSystem
{
public:
    explicit PhysicsWorld(Scene& scene);
    // Also registers with the loop as a fixed-step system (and leaves it when destroyed).
    explicit PhysicsWorld(FrameLoop& loop);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `scene`, or null.
    static PhysicsWorld* ForScene(const Scene* scene);
    // The world of the active scene, or null.
    static PhysicsWorld* Active();

    Scene& GetScene() const { return *m_Scene; }

    void Step(float fixedDeltaTime) override;
    void DispatchEvents() override;

    // ---- queries (never allocate; see the header comment for order and limits) ----
    int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A box of `halfExtents` around `center`, turned by `orientation`.
    int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                           const Quaternion& orientation = QuaternionIdentity, uint32_t layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Ref<Collider>> results,
                           const Quaternion& orientation = QuaternionIdentity, uint32_t layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, into `out` (cleared first; grows as needed, so it allocates until warm).
    void OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& out,
                    const Quaternion& orientation = QuaternionIdentity, uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Reads every changed transform now (queries and the step do it by themselves).
    void SyncTransforms();

    // ---- settings ----
    Vector3 gravity() const { return m_Gravity; }
    void SetGravity(const Vector3& g) { m_Gravity = g; }
    // Relaxation passes of the contact step (default 8). More passes: less overlap, more time.
    int solverIterations() const { return m_SolverIterations; }
    void SetSolverIterations(int n) { m_SolverIterations = n < 1 ? 1 : n; }

    // ---- figures ----
    int BodyCount() const;
    int ContactPairCount() const { return m_PairEntries / 2; } // two indices a pair

    // Internal: component registration (called from the components' hooks).
    void RegisterBody(Rigidbody* body);
    void UnregisterBody(Rigidbody* body);
    void RegisterCollider(Collider* collider);
    void UnregisterCollider(Collider* collider);
    void ColliderChanged(Collider* collider);  // shape or trigger flag changed
    void BodySettingsChanged(Rigidbody* body); // kinematic flag etc.; re-evaluates its colliders

private:
    struct Query;

    // Collider slots: everything that is not the primary sphere of a body.
    struct Colliders
    {
        std::vector<Collider*> owner;
        std::vector<GameObject*> object;
        std::vector<Transform*> transform;
        std::vector<uint32_t> serial;
        std::vector<int32_t> body; // body slot or -1
        std::vector<uint8_t> flags;
        std::vector<uint8_t> layer;
        std::vector<ColliderShape> shape;
        std::vector<Vector3> center;
        std::vector<Vector3> half; // box half extents; x = radius for a sphere
        std::vector<Vector3> axisX, axisY, axisZ;
        std::vector<Vector3> lo, hi; // world bounds
        int Size() const { return static_cast<int>(owner.size()); }
    };

    struct TriggerEvent
    {
        Ref<Collider> a, b;
    };
    struct Candidate
    {
        uint64_t key;
        Collider* a;
        Collider* b;
    };

    // Registration
    void RegisterExisting();
    void UnregisterEverything();
    int AddBodySlot(Rigidbody* body);
    int AddColliderSlot(Collider* collider, int bodySlot);
    void AttachCollider(Collider* collider, uint32_t serial);
    void DetachCollider(Collider* collider);
    void RefreshBodyColliders(Rigidbody* body);
    void Compact();
    void ReserveStepScratch(std::size_t bodies);

    // Reading transforms
    void ReadTransforms(bool forStep);
    void ReadMoved();               // every transform listed as changed since the last read
    void ReadMovedTransform(Transform* t);
    void MarkBodyMoved(int b);      // its sphere is no longer where the dynamic grid holds it
    void Watch(Transform* t);
    void Unwatch(Transform* t);
    void ReadBody(int b);
    void ReadSphere(int b, const Vector3& bodyPosition);
    void ReadCollider(int c);

    // The step (its order and the moves, integration and write-back: PhysicsWorld.cpp)
    void ApplyMoves();
    void Integrate(float dt);
    void SweepContinuous(int b, float x0, float y0, float z0); // PhysicsWorldSweep.cpp
    void BuildDynamicGrid();                                   // PhysicsWorldBroadphase.cpp
    void BuildStaticGrid();                                    // PhysicsWorldBroadphase.cpp
    void SolveContacts();                                      // PhysicsWorldSolver.cpp
    bool GatherShovedPairs(bool firstRound);                   // PhysicsWorldSolver.cpp
    void ContainInStatics();                                   // PhysicsWorldSweep.cpp
    void WriteTransforms();
    void GatherTriggers(); // PhysicsWorldTriggers.cpp

    // Queries (PhysicsWorldQueries.cpp; the walks over the grids in PhysicsWorldInternal.h)
    void EnsureQueryReady();
    void NextStamp();
    // Whether body b, on `layer`, meets collider c for the first time since NextStamp: a live,
    // solid collider that is static or kinematic, not the body's own, on a layer it collides with.
    bool FirstStaticMeeting(int b, int layer, int c);
    template <class Fn>
    void ForStaticCells(const Vector3& lo, const Vector3& hi, Fn&& fn);
    template <class Sink>
    void RunQuery(const Query& q, Sink& sink);
    static Query SphereQuery(const Vector3& p, float r, uint32_t mask, QueryTriggerInteraction t);
    static Query BoxQuery(const Vector3& c, const Vector3& h, const Quaternion& o, uint32_t mask,
                          QueryTriggerInteraction t);

    Scene* m_Scene;
    FrameLoop* m_Loop = nullptr;
    Vector3 m_Gravity{0.0f, -9.81f, 0.0f};
    int m_SolverIterations = 8;
    float m_CellScale = 1.0f;
    uint32_t m_NextSerial = 1;

    TransformChangeList m_Moved; // every transform a body or collider here is read from
    physics_detail::PhysicsBodies m_Bodies;
    Colliders m_Colliders;
    bool m_NeedsCompaction = false;

    // Dynamic grid: primary spheres by centre.
    struct DynamicGrid
    {
        float cell = 1.0f, inv = 1.0f, minX = 0.0f, minZ = 0.0f;
        int nx = 0, nz = 0;
        float maxRadius = 0.0f;
        float slack = 0.0f; // how far a sphere moved since the build (added to the query reach)
        std::vector<int32_t> start; // nx*nz + 1
        std::vector<int32_t> entries;
        std::vector<int32_t> cellOf; // per body slot, -1 when not in the grid
        // The layers of the spheres placed at the build, per cell and per block of
        // kLayerBlock x kLayerBlock cells. A query skips cells and whole rings that hold none of
        // its layers without touching their bodies: a unit's search for an enemy otherwise reads
        // every one of its own side's units between it and the nearest enemy.
        static constexpr int kLayerBlockShift = 3;
        std::vector<uint32_t> layers;      // nx*nz
        std::vector<uint32_t> blockLayers; // bnx*bnz
        int bnx = 0, bnz = 0;
        uint32_t singleLayer = 0; // the one layer bit of every sphere in the grid (masks not kept), or 0
    } m_Dyn;
    std::vector<int32_t> m_DynExtras; // body slots the grid does not hold (new or moved since)
    std::vector<int32_t> m_Cursor;

    // Static grid: collider slots by bounds; big ones in a list of their own.
    struct StaticGrid
    {
        float cell = 4.0f, inv = 0.25f, minX = 0.0f, minZ = 0.0f;
        int nx = 0, nz = 0;
        std::vector<int32_t> start;
        std::vector<int32_t> entries;
        std::vector<int32_t> oversize;
        bool dirty = true;
    } m_Static;
    std::vector<int32_t> m_StaticExtras; // collider slots the grid does not hold
    std::vector<uint32_t> m_Stamp;       // per collider slot, for de-duplication
    uint32_t m_StampValue = 0;

    // Step scratch
    std::vector<float> m_X0, m_Y0, m_Z0;              // simulated points before the step
    std::vector<float> m_Sx, m_Sy, m_Sz, m_Sr, m_Sw; // in grid order
    std::vector<uint8_t> m_SLayer;
    std::vector<int32_t> m_Pairs;       // sphere pairs, two grid-order indices each: the first
                                        // m_PairEntries entries (the rest is room)
    int m_PairEntries = 0;
    std::vector<int32_t> m_StaticPairs; // (grid-order index, collider slot)
    bool m_StaticPairsHoldBodies = false; // body slots instead of grid-order indices
    std::vector<uint8_t> m_NearStatic;    // per body: in a static pair this step (ContainInStatics)
    // GatherShovedPairs, in grid order: whether a sphere gathered its pairs again (and where), the
    // spheres of one round, and the pairs they found.
    std::vector<uint8_t> m_Shoved;
    std::vector<float> m_Gx, m_Gy, m_Gz;
    std::vector<int32_t> m_ShovedList, m_ShovedPairs;
    std::vector<int32_t> m_Scratch;
    std::size_t m_ScratchReservedFor = 0; // the body room the scratch above was sized for

    // Triggers
    std::vector<uint64_t> m_TriggerPairs, m_NewTriggerPairs; // sorted serial pairs
    std::vector<Candidate> m_Candidates;
    std::vector<TriggerEvent> m_Events, m_Dispatching;

    // Bounds of the primary spheres over the ground plane, gathered while integrating.
    struct Bounds
    {
        float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f, maxR = 0.0f;
        int count = 0;
        bool valid = false;
        void Add(float x, float z, float r)
        {
            if (!(x - x == 0.0f && z - z == 0.0f))
                return; // not finite: left out of the grid
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minZ = z < minZ ? z : minZ;
            maxZ = z > maxZ ? z : maxZ;
            maxR = r > maxR ? r : maxR;
            ++count;
        }
    } m_Bounds;
    uint64_t m_LayerChanges = ~0ull;


    std::vector<Collider*> m_ColliderScratch;
    std::vector<uint32_t> m_SerialKeep;
};
} // namespace engine
