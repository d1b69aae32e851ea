#pragma once
// RenderSandbox: the scene `varnock play` shows until the game's own scene exists — a pale arena
// lane with a crowd of instanced allies and enemies walking through each other, a pair of gates,
// an enemy tower, the shooter, every built-in primitive, a bending block, particles and animators.
// It is where the look is tuned and where a rendering fault is reproduced.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <vector>

namespace varnock::devtools
{
struct RenderSandboxOptions
{
    int units = 2000;         // allies and enemies together
    uint32_t randomState = 1; // the placement of the crowd
};

// Moves the crowd and drives the effects: walking units wrap around the lane, the shooter recoils
// twice a second, the tower's sparks play, the bending block sways; keeps the world labels (gate
// values, the tower's life) over their objects; counts presses of the interface's button.
class RenderSandboxDirector : public engine::Component
{
public:
    struct Walker
    {
        engine::Ref<engine::Transform> body;
        float speed = 3.0f; // along +Z (negative: towards the camera)
        float phase = 0.0f; // of the walking bob
        float baseY = 0.45f;
    };
    std::vector<Walker> m_Walkers;
    float m_LaneStart = -2.0f;
    float m_LaneEnd = 30.0f;
    engine::Ref<engine::Animator> m_Shooter;
    engine::Ref<engine::Animator> m_Tower;
    engine::Ref<engine::MeshRenderer> m_Bender;
    engine::Ref<engine::ParticleSystem> m_GateBurst;
    float m_ShotTimer = 0.0f;
    float m_Clock = 0.0f;

    // A label of the interface kept over a point of the world.
    struct WorldLabel
    {
        engine::Ref<engine::RectTransform> label;
        engine::Ref<engine::Transform> target;
        engine::Vector3 offset{0.0f};
    };
    std::vector<WorldLabel> m_WorldLabels;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Text> m_PressLabel;
    int m_ButtonClicks = 0;

    void Update() override;
    void LateUpdate() override;
    void OnButtonClick();
};

// Builds the sandbox into `scene` (the camera included); returns its director.
RenderSandboxDirector* BuildRenderSandbox(engine::Scene& scene, const RenderSandboxOptions& options);
} // namespace varnock::devtools
