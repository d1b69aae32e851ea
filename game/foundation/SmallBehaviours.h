#pragma once
// Small building blocks for scenes, independent of each other and of the game's code:
//
// - SelfDestroy: removes its object in the first frame more than m_Delay game seconds after it
//   was created.
// - PlaceChildrenInCircle: lays the direct children out on a horizontal circle around the
//   component, each facing the centre (an authoring aid: nothing calls it at run time).
// - Noise: a point on the ground plane from 2D gradient noise.
// - LayerHelper: whether an object's layer is in a layer mask.
// - AnimationCurveExtensions::GetMax: the largest value of a curve sampled from time 0 to its
//   last key. A step that is not positive (or not finite) cannot walk the curve: it samples 0
//   and the last key's time only.
// - SingleHaptic: one haptic of its kind, when scenes call PlayHaptic (a button's click).
// - LargeHeaderAttribute: a header and a sub-header for a field in the authoring tool.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/AnimationCurve.h"
#include "engine/platform/Haptics.h"

#include <cstdint>
#include <string>

class SelfDestroy : public engine::Component
{
    VARNOCK_FIELDS(SelfDestroy);

public:
    float m_Delay = 1.0f; // game seconds
    float m_Time = 0.0f;  // game time at creation

    void Awake() override;
    void Update() override;
};

class PlaceChildrenInCircle : public engine::Component
{
    VARNOCK_FIELDS(PlaceChildrenInCircle);

public:
    float m_Radius = 1.0f;
    float m_Offset = 0.0f;    // radians
    float m_Amplitude = 1.0f; // the share of a full turn the children spread over
    bool m_UpdateOnValidate = false;

    void PlaceChildren();
    bool ReceivesFrameCalls() const override { return false; }
};

class Noise : public engine::Component
{
    VARNOCK_FIELDS(Noise);

public:
    static inline int32_t s_CurrentValue = 0; // the sample position; nothing advances it
    // (2p - 1, 0, 2q - 1) with p the noise at (s, 0) and q at (0, s), s = s_CurrentValue.
    static engine::Vector3 GetNextPerlinPosOnPlane();
    bool ReceivesFrameCalls() const override { return false; }
};

class LayerHelper
{
public:
    // True when bit (the object's layer modulo 32) of `mask` is set.
    static bool IsInLayerMask(const engine::GameObject& object, int32_t mask);
};

class AnimationCurveExtensions
{
public:
    static constexpr float DefaultTimeStep = 1.0f / 60.0f;
    static float GetMax(const engine::AnimationCurve& curve, float checkInterval = DefaultTimeStep);
};

class SingleHaptic : public engine::Component
{
    VARNOCK_FIELDS(SingleHaptic);

public:
    engine::HapticTypes m_HapticType = engine::HapticTypes::Selection;
    void PlayHaptic();
    bool ReceivesFrameCalls() const override { return false; }
};

struct LargeHeaderAttribute
{
    LargeHeaderAttribute(std::string subHeader_, std::string header_)
        : subHeader(std::move(subHeader_)), header(std::move(header_))
    {
    }
    std::string subHeader;
    std::string header;
};
