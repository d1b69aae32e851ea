#pragma once
// LevelSandbox: the level for one player level, laid out by the game scene's LevelGenerator from
// the shipped level data, seen from high above so that the whole row of arenas and their turns fit
// on screen. Arenas are finished one after the other as a won fight finishes them (the boundary
// opens, the content sinks away) while the shooter's carrier glides on along the level path; after
// the last one a new level for the same player level is drawn and the round starts again. It is
// where chunk templates, platforms and the generator's offsets and headings are judged; the window
// (`varnock play --sandbox level --level N`) and a headless test both build it.

#include "engine/core/Core.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class AssetDatabase;
class FrameLoop;
class PhysicsWorld;
} // namespace engine
class LevelGenerator;

namespace varnock::devtools
{
struct LevelSandboxOptions
{
    std::string contentFolder = "content";
    int32_t level = 10;          // the player level whose band and chunk sequences are used
    float firstFinish = 1.0f;    // seconds before arena 0 is finished
    float finishInterval = 1.5f; // seconds between finishing one arena and the next
    float carrierSpeed = 40.0f;  // world units per second along the path (faster than play, to keep up)
    // The game's follow camera rides with the carrier instead of the view from above.
    bool follow = false;
};

// Finishes the arenas in turn and moves the carrier along the path; rebuilds after the last one.
class LevelSandboxDirector : public engine::Component
{
public:
    engine::Ref<LevelGenerator> m_Generator;
    engine::Ref<engine::Transform> m_Carrier;
    int32_t m_Level = 0;
    float m_FirstFinish = 1.0f;
    float m_FinishInterval = 1.5f;
    float m_CarrierSpeed = 40.0f;

    // Arenas finished in the current level, and levels built so far.
    int32_t m_Finished = 0;
    int32_t m_LevelsBuilt = 0;

    // Builds the level and puts the carrier on its first path point.
    void BuildLevel();
    void Update() override;

private:
    float m_Timer = 0.0f;
    int32_t m_TargetPoint = 0; // path point the carrier travels to
};

struct LevelSandbox
{
    std::unique_ptr<engine::AssetDatabase> content;
    // The chunks' effectors, walls and pushable blocks query it as they do in play.
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Ref<LevelGenerator> generator;
    engine::Ref<LevelSandboxDirector> director;
    engine::Ref<engine::Transform> camera;

    LevelSandbox();
    ~LevelSandbox();
};

// Builds the sandbox into `scene`: the game scene (camera, scenery, carrier, the level generator),
// the level for `options.level`, the camera placed above it (or following the carrier). Null, with `error` saying what and
// where, when the content does not load or the scene lacks the generator or the camera; nothing is
// then left in `scene`.
std::unique_ptr<LevelSandbox> BuildLevelSandbox(engine::Scene& scene, engine::FrameLoop& loop,
                                                const LevelSandboxOptions& options, std::string& error);
} // namespace varnock::devtools
