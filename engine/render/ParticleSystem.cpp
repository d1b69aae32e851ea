/*
 * Simulates short-lived particles on the CPU and tracks when an effect has finished. Play resets
 * the clock, the burst cursor and the fractional emission count; Simulate then ages and moves
 * particles, emits new ones through SpawnOne and updates the state. Both Simulate and Stop end in
 * CheckStopped, which waits until this system and its collected children are idle before it raises
 * onStopped and applies the stop action. Enabling and disabling also enter and leave the shared
 * registry list, whose capacity is kept at or above the number of existing systems.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Time.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Advanced by a fixed step for each system constructed, so systems get different sequences while
// the same creation order gives the same ones again.
uint32_t s_NextRandomState = 0x9E3779B9u;
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

// Systems that exist, on or off. The registry keeps room for all of them, so that switching one on
// (a pooled effect at a new peak of a fight) never grows it.
std::size_t s_Existing = 0;
void CountIn()
{
    ++s_Existing;
    std::vector<ParticleSystem*>& list = RenderRegistry::ParticleSystems();
    // Doubling keeps growth rare: with room for 4, a fifth system reserves 8, and the next three
    // reserve nothing.
    if (list.capacity() < s_Existing)
        list.reserve(std::max(s_Existing, 2 * list.capacity()));
}

Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

ParticleSystem::ParticleSystem() : m_Random(s_NextRandomState += 0x6D2B79F5u)
{
    CountIn();
}

// Copies the settings but not the live state: particles, children, playback, registry slot and
// onStopped handlers start fresh, and the random sequence is the copy's own. A new content field
// must be added to this list to survive cloning.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), duration(other.duration), loop(other.loop), playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime), startSpeed(other.startSpeed), startSize(other.startSize),
      startColor(other.startColor), gravityModifier(other.gravityModifier), maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime), bursts(other.bursts), shape(other.shape), shapeRadius(other.shapeRadius),
      coneAngle(other.coneAngle), sizeAtEnd(other.sizeAtEnd), colorAtEnd(other.colorAtEnd), mesh(other.mesh),
      material(other.material), billboard(other.billboard), stopAction(other.stopAction),
      m_Random(s_NextRandomState += 0x6D2B79F5u)
{
    CountIn();
}

ParticleSystem::~ParticleSystem()
{
    RenderRegistry::Remove(RenderRegistry::ParticleSystems(), this, m_RegistryIndex);
    --s_Existing;
}

void ParticleSystem::Awake()
{
    // SpawnOne stops at maxParticles, so with this room emission does not reallocate unless the
    // limit is raised later.
    m_Particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable()
{
    RenderRegistry::Add(RenderRegistry::ParticleSystems(), this, m_RegistryIndex);
    // Like a freshly shown effect: a system that plays on awake starts whenever it is shown.
    if (playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::ParticleSystems(), this, m_RegistryIndex);
    m_Particles.clear();
    m_State = State::Stopped;
    m_Emitting = false;
    // Switching the object off cancels the pending notice, so onStopped is not raised for a run
    // cut short this way.
    m_StopPending = false;
}

void ParticleSystem::CollectChildren()
{
    m_Children.clear();
    // One list for every system, kept: a pooled effect plays on every death of a big fight, and
    // a list of its own each time would allocate each time.
    static std::vector<ParticleSystem*> found;
    GetComponentsInChildren(found, true);
    // The search also finds this system; keeping it would make Play and Stop call themselves
    // again.
    for (ParticleSystem* p : found)
        if (p != this)
            m_Children.emplace_back(p);
}

void ParticleSystem::Play(bool withChildren)
{
    m_State = State::Playing;
    m_Emitting = true;
    m_StopPending = true;
    m_Time = 0.0f;
    m_EmitAccumulator = 0.0f;
    m_NextBurst = 0;
    // Simulate walks the bursts with a single forward cursor, which works only in time order. Live
    // particles from an earlier run are kept.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (withChildren)
    {
        CollectChildren();
        for (const Ref<ParticleSystem>& c : m_Children)
            if (ParticleSystem* p = c.Get())
                p->Play(false);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior)
{
    if (m_State == State::Playing)
        m_State = State::Stopping;
    m_Emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        m_Particles.clear();
    if (withChildren)
    {
        // A system started by OnEnable played without its children, so its list may still be empty
        // here.
        if (m_Children.empty())
            CollectChildren();
        for (const Ref<ParticleSystem>& c : m_Children)
            if (ParticleSystem* p = c.Get())
                p->Stop(false, behavior);
    }
    // With nothing left alive the stop completes within this call. The children were stopped
    // first, so CheckStopped already sees their new state.
    if (m_Particles.empty() && m_State == State::Stopping)
        m_State = State::Stopped;
    CheckStopped();
}

void ParticleSystem::Clear(bool withChildren)
{
    m_Particles.clear();
    if (withChildren)
        for (const Ref<ParticleSystem>& c : m_Children)
            if (ParticleSystem* p = c.Get())
                p->Clear(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_State != State::Stopped || !m_Particles.empty())
        return true;
    if (withChildren)
        for (const Ref<ParticleSystem>& c : m_Children)
            if (const ParticleSystem* p = c.Get(); p && p->IsAlive(false))
                return true;
    return false;
}

float ParticleSystem::RandomValue()
{
    // xorshift32: visual variety only.
    m_Random ^= m_Random << 13;
    m_Random ^= m_Random >> 17;
    m_Random ^= m_Random << 5;
    // The upper 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to
    // 1.
    return static_cast<float>(m_Random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::SpawnOne()
{
    if (static_cast<int>(m_Particles.size()) >= maxParticles)
        return;
    auto pick = [this](const MinMax& m) { return m.min + (m.max - m.min) * RandomValue(); };
    // A direction in the object's frame, by shape.
    Vector3 dir;
    float cosMax = shape == ParticleShape::Sphere       ? -1.0f
                   : shape == ParticleShape::Hemisphere ? 0.0f
                                                        : std::cos(coneAngle * kPi / 180.0f);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the sphere's
    // surface. For a 25 degree cone cosMax is about 0.906, and a draw of 0.5 gives 0.953, about
    // 17.6 degrees off the axis.
    float cosTheta = 1.0f - (1.0f - cosMax) * RandomValue();
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * kPi * RandomValue();
    dir = Vector3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));

    Particle p;
    const Transform* t = transform();
    Vector3 worldDir = t->TransformDirection(dir);
    p.position = t->position() + worldDir * (shapeRadius * RandomValue());
    p.velocity = worldDir * pick(startSpeed);
    // SizeOf and ColorOf divide by the lifetime, so it must stay above zero.
    p.lifetime = std::max(0.001f, pick(startLifetime));
    p.startSize = pick(startSize);
    p.startColor = startColor;
    m_Particles.push_back(p);
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::Update()
{
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt)
{
    if (dt < 0.0f)
        dt = 0.0f;
    // 1. Age and move the live particles; remove the dead ones (order is not kept).
    const Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (std::size_t i = 0; i < m_Particles.size();)
    {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            // The last particle fills the gap and i stays put, so the moved one is still advanced
            // in this step.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // 2. Emit: bursts whose time has come, then the continuous rate.
    if (m_State == State::Playing && m_Emitting)
    {
        float from = m_Time, to = m_Time + dt;
        m_Time = to;
        for (;;)
        {
            // Bursts before `from` were emitted already; those in [from, to) are due now.
            while (m_NextBurst < static_cast<int>(bursts.size()) && bursts[m_NextBurst].time < to)
            {
                if (bursts[m_NextBurst].time <= duration)
                    Emit(bursts[m_NextBurst].count);
                ++m_NextBurst;
            }
            float emitTo = std::min(to, duration);
            if (emitTo > from)
            {
                m_EmitAccumulator += rateOverTime * (emitTo - from);
                // The fraction is carried over: at 10 per second and 60 frames per second a frame
                // adds about 0.167, so roughly every sixth frame emits one.
                int n = static_cast<int>(m_EmitAccumulator);
                m_EmitAccumulator -= static_cast<float>(n);
                Emit(n);
            }
            if (to < duration)
                break;
            if (!loop)
            {
                m_Emitting = false;
                break;
            }
            // The next cycle of a loop starts over, bursts included.
            from = 0.0f;
            // The time past the cycle's end goes into the next one. With duration 1, time 0.9 and
            // dt 0.3, the first pass emits over 0.9 to 1.0 and the second over 0 to 0.2.
            to -= duration;
            m_Time = to;
            m_NextBurst = 0;
            // A cycle without length would never use up the remaining time, and the loop would not
            // end.
            if (duration <= 0.0f)
                break;
        }
    }

    // 3. A one-shot system that finished emitting stops with its last particle.
    if (m_State == State::Playing && !m_Emitting && m_Particles.empty())
        m_State = State::Stopped;
    if (m_State == State::Stopping && m_Particles.empty())
        m_State = State::Stopped;
    CheckStopped();
}

void ParticleSystem::CheckStopped()
{
    if (!m_StopPending || IsAlive(true))
        return;
    // Cleared before the handlers run, so a handler that calls Stop does not raise the event
    // again, while one that calls Play arms it anew.
    m_StopPending = false;
    onStopped.Invoke(this);
    switch (stopAction)
    {
    case ParticleStopAction::Disable:
        gameObject()->SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Destroy(gameObject());
        break;
    case ParticleStopAction::None:
    case ParticleStopAction::Callback:
        break;
    }
}

float ParticleSystem::SizeOf(const Particle& p) const
{
    float t = p.age / p.lifetime;
    // A start size of 0.2 with sizeAtEnd 0.5 is 0.15 at half life.
    return p.startSize * (1.0f + (sizeAtEnd - 1.0f) * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const
{
    float t = p.age / p.lifetime;
    Color m = Mix(Color{1.0f, 1.0f, 1.0f, 1.0f}, colorAtEnd, t);
    return {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
}
} // namespace engine
