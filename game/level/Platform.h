#pragma once
// Platform: the walkway that leads from the previous arena to this one, with the spot where the
// player's shooter stands, and the round arena base (StepBase) at its far end, part of the same
// template. The generator places a platform at the start of its arena and reuses the instance
// from level to level while a chunk asks for the same template.
//
// The authoring aids (start and end spheres, the player spot, the walkway box) belong to the
// template editor; nothing is drawn at run time. GeneratePlatform and SetHandlesPosition are the
// editing operations behind them, usable by tools.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class StepBase;

class Platform : public engine::Component
{
public:
    VARNOCK_FIELDS(Platform);

    // ---- tunable ----
    engine::Ref<engine::Transform> m_StartTr;
    // The step base is placed beyond this point, along the platform's forward axis.
    engine::Ref<engine::Transform> m_EndTr;
    // Where the shooter stands in this arena; the arena's first point on the level path.
    engine::Ref<engine::Transform> m_PlayerPosition;
    engine::Ref<StepBase> m_StepBase;
    // Walkway width, for the authoring operations only.
    float m_Width = 12.0f;
    // The walkway's visible ground, resized by GeneratePlatform.
    engine::Ref<engine::Transform> m_Ground;

    bool ReceivesFrameCalls() const override { return false; }

    engine::Transform* GetStartTr() const { return m_StartTr.Get(); }
    engine::Transform* GetEndTr() const { return m_EndTr.Get(); }
    engine::Transform* GetPlayerPosition() const { return m_PlayerPosition.Get(); }
    StepBase* GetStepBase() const;
    float GetPlatformWidth() const { return m_Width; }

    // Moves m_Ground to `_StartPos` (world) and scales it to (`_Width`, its height, the distance
    // from `_StartPos` to `_EndPos`).
    void GeneratePlatform(float _Width, const engine::Vector3& _StartPos, const engine::Vector3& _EndPos);
    // The same with m_Width and the markers' positions; nothing when a marker is missing.
    void GeneratePlatform();
    // Moves the start and end markers to the given world points.
    void SetHandlesPosition(const engine::Vector3& _StartPosition, const engine::Vector3& _EndPosition);
};
