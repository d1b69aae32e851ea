#pragma once
// LevelDesignStepBase: a marker that chunk templates may carry around an arena centre, with the
// opponent spawners below it. Nothing else in the game reads it; its authoring aid (a sphere of
// radius 0.35 at m_Center) belongs to the template editor and nothing is drawn at run time.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <vector>

class Opponent;

class LevelDesignStepBase : public engine::Component
{
public:
    VARNOCK_FIELDS(LevelDesignStepBase);

    // ---- tunable ----
    // Becomes the component's own transform on creation when left empty.
    engine::Ref<engine::Transform> m_Center;

    // Gathered on creation, as LevelDesignChunk gathers its own.
    std::vector<Opponent*> Opponents;

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }
};
