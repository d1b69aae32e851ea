/*
 * Unrelated helpers with no shared state and no order of calls between them. Only SelfDestroy acts
 * by itself each frame, measuring from the time its Awake stored; the others do their work when
 * called.
 */
#include "game/foundation/SmallBehaviours.h"

#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/math/Perlin.h"

#include <algorithm>
#include <cmath>

void SelfDestroy::DescribeFields(engine::TypeBuilder<SelfDestroy>& t)
{
    t.Field("m_Delay", &SelfDestroy::m_Delay);
}
VARNOCK_REGISTER_COMPONENT(SelfDestroy, "SelfDestroy");

void SelfDestroy::Awake()
{
    m_Time = engine::Time::time();
}

void SelfDestroy::Update()
{
    // The comparison is strict, so even with a delay of 0 the object lives until the game clock
    // has moved past the time stored in Awake.
    if (engine::Time::time() - m_Time > m_Delay)
        engine::Destroy(gameObject());
}

void PlaceChildrenInCircle::DescribeFields(engine::TypeBuilder<PlaceChildrenInCircle>& t)
{
    t.Field("m_Radius", &PlaceChildrenInCircle::m_Radius);
    t.Field("m_Offset", &PlaceChildrenInCircle::m_Offset);
    t.Field("m_Amplitude", &PlaceChildrenInCircle::m_Amplitude);
    t.Field("m_UpdateOnValidate", &PlaceChildrenInCircle::m_UpdateOnValidate);
}
VARNOCK_REGISTER_COMPONENT(PlaceChildrenInCircle, "PlaceChildrenInCircle");

void PlaceChildrenInCircle::PlaceChildren()
{
    engine::Transform* self = transform();
    const int n = self->childCount();
    const engine::Vector3 centre = self->position();
    for (int i = 0; i < n; ++i)
    {
        // Divided by n, not n - 1, so that on a full turn the last child does not land on the
        // first: with m_Offset 0, four children stand at 0, 90, 180 and 270 degrees. With
        // m_Amplitude 0.5 they stand at 0, 45, 90 and 135. Without children the loop body never
        // runs, so n is not 0 here.
        const float angle =
            m_Offset + m_Amplitude * 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
        engine::Transform* child = self->GetChild(i);
        const engine::Vector3 at =
            centre + engine::Vector3(std::cos(angle) * m_Radius, 0.0f, std::sin(angle) * m_Radius);
        engine::Vector3 facing = centre - at;
        facing.y = 0.0f;
        if (facing.x * facing.x + facing.z * facing.z > 1e-12f)
            child->SetPositionAndRotation(at, engine::LookRotation(facing));
        else
            child->SetPosition(at); // radius 0: no direction to face
    }
}

void Noise::DescribeFields(engine::TypeBuilder<Noise>&) {}
VARNOCK_REGISTER_COMPONENT(Noise, "Noise");

engine::Vector3 Noise::GetNextPerlinPosOnPlane()
{
    const float s = static_cast<float>(s_CurrentValue);
    // The two samples run along different axes of the noise field, so x and z do not simply repeat
    // one value.
    const float p = engine::Perlin::Noise(s, 0.0f), q = engine::Perlin::Noise(0.0f, s);
    return {2.0f * p - 1.0f, 0.0f, 2.0f * q - 1.0f};
}

bool LayerHelper::IsInLayerMask(const engine::GameObject& object, int32_t mask)
{
    // A C++ remainder keeps the sign of the dividend, so 32 is added and the remainder taken
    // again: layer 33 gives bit 1 and layer -1 gives bit 31. The shift below thus stays within 0
    // to 31.
    const int bit = ((object.layer() % 32) + 32) % 32;
    return ((static_cast<uint32_t>(mask) >> bit) & 1u) != 0;
}

float AnimationCurveExtensions::GetMax(const engine::AnimationCurve& curve, float checkInterval)
{
    if (curve.keys.empty())
        return curve.Evaluate(0.0f);
    const float last = curve.keys.back().time;
    // Both ends are sampled up front because the steps can miss the last key: with last = 1 and a
    // step of 0.4 the loop samples 0.4 and 0.8, then stops at 1.2.
    float best = std::max(curve.Evaluate(0.0f), curve.Evaluate(last));
    if (!(checkInterval > 0.0f) || !std::isfinite(checkInterval))
        return best;
    // At most ten million samples, whatever the step: a tiny step on a long curve would never end.
    checkInterval = std::max(checkInterval, last / 1.0e7f);
    // Counted steps, not a running sum, so a long curve does not drift off its sample times.
    for (long i = 1;; ++i)
    {
        const float t = static_cast<float>(i) * checkInterval;
        if (t > last)
            break;
        best = std::max(best, curve.Evaluate(t));
    }
    return best;
}

void SingleHaptic::DescribeFields(engine::TypeBuilder<SingleHaptic>&) {}
VARNOCK_REGISTER_COMPONENT(SingleHaptic, "SingleHaptic");

void SingleHaptic::PlayHaptic()
{
    engine::Haptics::Play(m_HapticType);
}
