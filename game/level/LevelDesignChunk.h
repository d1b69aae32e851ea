#pragma once
// LevelDesignChunk: the authored content of one arena (opponent spawners, gates and other
// effectors, obstacles), placed on top of the platform it names. Chunk templates live in
// content/prefabs/chunks/; the generator instantiates one per arena and level, calls Init on the
// copy and destroys it when the next level is built.
//
// `Opponents` is gathered when the chunk wakes: every Opponent on the chunk's object and its active
// descendants, in hierarchy order. The pointers live as long as the chunk (the spawners are its
// descendants); spawners added later are not listed.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <vector>

class Effector;
class Opponent;
class Platform;

class LevelDesignChunk : public engine::Component
{
public:
    VARNOCK_FIELDS(LevelDesignChunk);

    // ---- tunable ----
    // The arena is a runner section instead of a fight.
    bool m_IsRunnerChunk = false;
    // This chunk sets its own average multiplier for the opponent side.
    bool m_OverrideDefaultAverageMultiplier = false;
    float m_OverrideAverageMultiplier = 6.0f;
    engine::Ref<engine::Transform> m_StartTr;
    engine::Ref<engine::Transform> m_EndTr;
    // The chunk's gates and other effectors; Init orders them nearest first.
    std::vector<engine::Ref<Effector>> m_Effectors;
    // The walkway this chunk is built on (a Platform template).
    engine::Ref<Platform> m_PlatformPrefab;

    // The opponent spawners of the chunk, gathered on creation.
    std::vector<Opponent*> Opponents;

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }

    // Called by the generator right after instantiating, before placing: sorts m_Effectors by the
    // world z of each effector, ascending and stable (equal z keep their authored order), and
    // numbers them: each effector's m_Index is its rank from 0.
    void Init();

    engine::Transform* GetStartTr() const { return m_StartTr.Get(); }
    engine::Transform* GetEndTr() const { return m_EndTr.Get(); }
    const std::vector<engine::Ref<Effector>>& Effectors() const { return m_Effectors; }
    Platform* PlatformPrefab() const;
};
