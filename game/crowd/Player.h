#pragma once
// Player: the player's shooter. A press starts charging; the charge grows at the upgradable charge
// speed, shaped by the charge curve, up to the upgradable maximum burst; releasing fires the whole
// charge as a burst after the shot delay. Dragging sideways slides the shooter within ±m_MaxMagnitudeX.
//
// Charging and delayed fires run once per frame with the frame time; sideways movement runs once per
// physics step. The level run controller writes FreezeShot and Center while the shooter is carried
// between arenas.

#include "engine/assets/Assets.h"
#include "engine/math/AnimationCurve.h"
#include "game/crowd/Character.h"
#include "game/foundation/ValueWithEvent.h"

#include <vector>

namespace engine
{
class Camera;
}
namespace IncrementalFramework
{
class IncrementalData;
}

enum class EFireType : int32_t
{
    AIM_RELEASE = 0, // the charge builds once started; a release fires the whole charge
    FREE_FIRE = 1,   // one unit each time one is charged while the pointer is held
    CONTINUOUS = 2,  // one unit each time one is charged, pointer or not
};

class Player;

struct DelayedFire
{
    Player* m_Player = nullptr;
    float m_Timer = 0.0f;
    float m_Charge = 0.0f;
    float m_NormalizedCharge = 0.0f;
};

class Player : public Character
{
    VARNOCK_FIELDS(Player);

public:
    engine::Ref<engine::Camera> m_GameCamera;
    EFireType m_FireType = EFireType::AIM_RELEASE;
    int32_t m_SkinID = 0;
    ValueWithEvent<int32_t> SkinID;
    engine::AnimationCurve m_ChargeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_ShootDelay = 0.6f;
    engine::Event<> m_OnStartShooting;
    engine::Event<> m_OnStartCharging;
    engine::Event<float> m_OnChargeUpdated;
    engine::Event<int32_t> m_OnUnitCharged;
    bool m_MoveRigidbody = false;
    float m_InputSensitivity = 1.0f;
    float m_MovementSpeed = 10.0f;
    float m_MaxMagnitudeX = 2.0f;
    engine::Ref<IncrementalFramework::IncrementalData> m_ChargeSpeedIncremental;
    engine::Ref<IncrementalFramework::IncrementalData> m_MaxUnitsIncremental;
    engine::Ref<IncrementalFramework::IncrementalData> m_GiantPowerIncremental;
    float m_InputRayPlaneDistance = 10.0f;

    // Derived values
    int32_t CurrentMaxBurst() const;
    float CurrentChargeSpeed() const;
    float CurrentFullChargeTime() const { return static_cast<float>(CurrentMaxBurst()) / CurrentChargeSpeed(); }
    float GetAdaptedCharge() const;
    static int32_t ChargeToBurstCount(float _Charge);

    void StartCharge();
    bool CanFire() override { return !FreezeShot(); }
    void Fire() override;
    Unit* FireBigUnit() override;

    bool IsCharging() const { return m_IsCharging; }
    bool IsInputDown() const { return m_IsInputDown; }
    bool Center() const { return m_Center; }
    void SetCenter(bool center) { m_Center = center; }
    float RawCharge() const { return m_Charge; }
    const std::vector<DelayedFire>& DelayedFires() const { return m_DelayedFires; }
    // Forgets the bursts released but not fired yet (they keep running while the shot is frozen);
    // the level run drops them when an arena is left.
    void DropDelayedFires() { m_DelayedFires.clear(); }
    const engine::Vector3& LocalPhysicPosition() const { return m_LocalPhysicPosition; }
    const engine::Vector3& BufferedMovement() const { return m_BufferedMovement; }

    // Where a screen point lands on the input plane (perpendicular to the view, m_InputRayPlaneDistance
    // ahead of the camera); the zero vector when the ray misses it.
    engine::Vector3 ProjectOnInputPlane(const engine::Vector3& screenPoint) const;
    void Move(const engine::Vector3& _InputMovement);

    // Pointer handlers (subscribed to GameInput's events on creation).
    void OnInputDown(engine::Vector3 screenPosition);
    void OnInputStay(engine::Vector3 screenPosition);
    void OnInputUp(engine::Vector3 screenPosition);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void UpdateCharge(float deltaTime);
    void UpdateDelayedFires(float deltaTime);
    void ExecuteDelayedFire(const DelayedFire& fire);
    void UpdateMovement(float stepTime);
    float MaxUnitsValue() const;

    engine::Vector3 m_LocalPhysicPosition{0.0f};
    engine::Ref<engine::Transform> m_PhysicParent;
    std::vector<DelayedFire> m_DelayedFires;
    bool m_IsInputDown = false;
    float m_Charge = 0.0f;
    float m_NextUnitCharge = 1.0f;
    engine::Vector3 m_LastMousePoint{0.0f};
    engine::Vector3 m_BufferedMovement{0.0f};
    bool m_IsCharging = false;
    bool m_Center = false;
};
