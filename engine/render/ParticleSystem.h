#pragma once
// ParticleSystem: emits short-lived particles in bursts and continuously, moves them with their
// speed and gravity, and fades their size and colour over their life.
//
// States. Play() starts (or restarts) emission; a looping system emits until Stop(), a one-shot
// system for `duration` seconds. Stop() ends emission at once; the particles already alive live
// out their lives (or vanish with StopBehavior::StopEmittingAndClear). isPlaying() is true from
// Play() until Stop(), or for a one-shot system until its duration has passed and its last
// particle died. When a system and its child systems have all stopped and hold no particle, it
// raises onStopped once and carries out its stopAction — the hook pooled effects use to return
// themselves to their pool.
//
// Time. Particles advance in Update with the game's scaled delta time. Randomness comes from the
// system's own generator (visual only; gameplay never reads it), started from a fixed state.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
enum class ParticleStopAction
{
    None,
    Disable, // deactivates the system's object
    Destroy, // destroys the system's object
    Callback, // only onStopped (also raised for the other actions)
};

enum class ParticleStopBehavior
{
    StopEmitting,
    StopEmittingAndClear,
};

enum class ParticleShape
{
    Sphere,     // directions in every direction
    Hemisphere, // directions in the object's upper half (+Y)
    Cone,       // directions within coneAngle of the object's +Y
};

// A value drawn uniformly between min and max (equal for a constant).
struct MinMax
{
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst
{
    float time = 0.0f; // seconds after Play
    int count = 10;
};

struct Particle
{
    Vector3 position{0.0f}; // world space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor;
};

class ParticleSystem : public Component
{
    VARNOCK_FIELDS(ParticleSystem); // content fields: RenderFields.cpp

public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Main
    float duration = 1.0f; // seconds of emission for a one-shot system; a loop's cycle length
    bool loop = false;
    bool playOnAwake = true;
    MinMax startLifetime{1.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{0.2f};
    Color startColor;
    float gravityModifier = 0.0f; // × 9.81 m/s² downwards
    int maxParticles = 500;

    // Emission
    float rateOverTime = 10.0f; // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.0f; // particles start within this radius of the object
    float coneAngle = 25.0f;  // degrees

    // Over lifetime: size and colour go linearly from the start values × 1 to × these at death.
    float sizeAtEnd = 1.0f;
    Color colorAtEnd{1.0f, 1.0f, 1.0f, 0.0f};

    // Drawing: each particle is the mesh at its size, facing the camera when billboard is set.
    std::shared_ptr<const Mesh> mesh;     // null: a camera-facing quad
    std::shared_ptr<Material> material;   // null: an unlit soft round dot
    bool billboard = true;

    ParticleStopAction stopAction = ParticleStopAction::None;
    // Raised once when the system and its children have stopped and hold no particle.
    Event<ParticleSystem*> onStopped;

    // Starts emission from the beginning of the duration (children too when `withChildren`).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whatever the state.
    void Emit(int count);

    bool isPlaying() const { return m_State == State::Playing; }
    bool isEmitting() const { return m_State == State::Playing && m_Emitting; }
    bool isStopped() const { return m_State == State::Stopped; }
    // Playing or holding particles, this system or (with `withChildren`) any child system.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    float time() const { return m_Time; }

    // Advances the simulation by `dt` seconds (Update calls it with the frame's delta time).
    void Simulate(float dt);

    // Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    friend class RenderRegistry;
    enum class State
    {
        Stopped,
        Playing,
        Stopping, // no emission, particles living out
    };
    void SpawnOne();
    float RandomValue();
    void CollectChildren();
    void CheckStopped();

    std::vector<Particle> m_Particles;
    std::vector<Ref<ParticleSystem>> m_Children; // child systems found at Play
    State m_State = State::Stopped;
    bool m_Emitting = false;
    bool m_StopPending = false; // onStopped not yet raised for the last Play
    float m_Time = 0.0f;
    float m_EmitAccumulator = 0.0f;
    int m_NextBurst = 0;
    uint32_t m_Random;
    int m_RegistryIndex = -1;
};
} // namespace engine
