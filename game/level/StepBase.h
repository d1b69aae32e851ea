#pragma once
// StepBase: the round arena base at the far end of a platform, where the fight of a chunk takes
// place. It belongs to its platform (same template). Its boundary colliders keep the units inside
// while the arena is closed; the level run controller opens the arena once its fight is won
// (EnableColliders(false)) and showing the arena again (LevelChunk::InitChunk) closes it.
//
// Its centre is its own position. The authoring aid (a sphere of m_Radius at the centre) belongs to
// the template editor; nothing is drawn at run time.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class StepBase : public engine::Component
{
public:
    VARNOCK_FIELDS(StepBase);

    // ---- tunable ----
    float m_Radius = 6.0f;
    // Parent of the arena's boundary colliders; active while the arena is closed.
    engine::Ref<engine::GameObject> m_CollidersParent;
    // The round ground of the base.
    engine::Ref<engine::Transform> m_Ground;

    bool ReceivesFrameCalls() const override { return false; }

    engine::Transform* GetCenterTr() const { return transform(); }
    float GetRadius() const { return m_Radius; }

    // Sets the boundary colliders' parent active (closed) or inactive (open).
    void EnableColliders(bool enable);
    // Closes the arena again.
    void ResetState();
    // Sizes the ground to the base: horizontal scale 2 × m_Radius on both axes, height unchanged.
    void SetRadius();
};
