#pragma once
// StaticSpawner: a group of units placed into a crowd at once, standing still (overwatch) until
// they find a target. Its child objects are the spawn points; each point is used once before any
// point is used again. The level run controller calls Spawn(crowd) with the player's crowd on every
// static spawner of a runner arena when the section begins, so the section starts with a
// ready-made crowd.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <vector>

class CrowdController;

class StaticSpawner : public engine::Component
{
    VARNOCK_FIELDS(StaticSpawner);

public:
    int32_t m_SpawnCount = 30;
    // Own transform, cached on creation, and forward axis: captured on creation and again at each
    // Spawn, as the level generator turns an arena's content after it was created.
    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 m_Forward{0.0f, 0.0f, 1.0f};

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }

    void Spawn(CrowdController* crowdController) { Spawn(m_SpawnCount, crowdController); }
    // `spawnCount` units from the crowd's unit pool at the child points, facing m_Forward.
    void Spawn(int32_t spawnCount, CrowdController* crowdController);

private:
    // Child indices not used since the list was last refilled; kept between calls only for its
    // storage.
    std::vector<int32_t> m_Candidates;
};
