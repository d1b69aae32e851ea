#pragma once
// ChunkVisualization: lets a chunk template preview the walkway it is built on while it is edited
// (the platform template's start and end spheres, its walkway box, the player's spot and the step
// base's sphere). It is an authoring aid of the template editor only: at run time it draws
// nothing, no debug overlay included, and costs nothing (no frame calls).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class Platform;

class ChunkVisualization : public engine::Component
{
public:
    VARNOCK_FIELDS(ChunkVisualization);

    // ---- tunable ----
    engine::Ref<Platform> m_PlatformPrefab;

    bool ReceivesFrameCalls() const override { return false; }
};
