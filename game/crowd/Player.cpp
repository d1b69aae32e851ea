/*
 * Turns the pointer into two separate flows, bursts of units and sideways travel. A press starts
 * the charge, Update grows it, and Fire turns it into a DelayedFire that waits in m_DelayedFires
 * until ExecuteDelayedFire spawns its units. A drag only adds to m_BufferedMovement, which
 * FixedUpdate spends on m_LocalPhysicPosition at a limited speed. Fire also starts the next
 * charge, so the cycle goes on without a new press unless shooting is frozen.
 */
#include "game/crowd/Player.h"

#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/economy/IncrementalData.h"
#include "engine/platform/Platform.h"

#include <cmath>
#include <limits>

using namespace engine;

void Player::DescribeFields(TypeBuilder<Player>& t)
{
    t.Base<Character>();
    t.Field("m_GameCamera", &Player::m_GameCamera);
    t.Field("m_FireType", &Player::m_FireType);
    t.Field("m_SkinID", &Player::m_SkinID);
    t.Field("m_ChargeCurve", &Player::m_ChargeCurve);
    t.Field("m_ShootDelay", &Player::m_ShootDelay);
    t.Field("m_MoveRigidbody", &Player::m_MoveRigidbody);
    t.Field("m_InputSensitivity", &Player::m_InputSensitivity);
    t.Field("m_MovementSpeed", &Player::m_MovementSpeed);
    t.Field("m_MaxMagnitudeX", &Player::m_MaxMagnitudeX);
    t.Field("m_ChargeSpeedIncremental", &Player::m_ChargeSpeedIncremental);
    t.Field("m_MaxUnitsIncremental", &Player::m_MaxUnitsIncremental);
    t.Field("m_GiantPowerIncremental", &Player::m_GiantPowerIncremental);
}
VARNOCK_REGISTER_COMPONENT(Player, "Player");
VARNOCK_REGISTER_ENUM(EFireType, {"AIM_RELEASE", EFireType::AIM_RELEASE}, {"FREE_FIRE", EFireType::FREE_FIRE},
                      {"CONTINUOUS", EFireType::CONTINUOUS});

// ---- creation ---------------------------------------------------------------------------------

void Player::Awake()
{
    if (!m_GameCamera)
        m_GameCamera = Camera::main();
    SkinID.SetValue(m_SkinID);
    GameInput::OnInputDown.Add(this, &Player::OnInputDown);
    GameInput::OnInputStay.Add(this, &Player::OnInputStay);
    GameInput::OnInputUp.Add(this, &Player::OnInputUp);
    if (ObjectPhysic* physic = m_Physic.Get())
    {
        // The body's local position is read only here. From then on m_LocalPhysicPosition is the
        // master copy that UpdateMovement advances and writes out, so moving the body's transform
        // elsewhere does not last.
        m_PhysicParent = physic->transform()->parent();
        m_LocalPhysicPosition = physic->transform()->localPosition();
    }
    m_DelayedFires.reserve(16);
}

void Player::OnDestroy()
{
    GameInput::OnInputDown.Remove(this, &Player::OnInputDown);
    GameInput::OnInputStay.Remove(this, &Player::OnInputStay);
    GameInput::OnInputUp.Remove(this, &Player::OnInputUp);
}

// ---- derived values ---------------------------------------------------------------------------

float Player::MaxUnitsValue() const
{
    return m_MaxUnitsIncremental ? m_MaxUnitsIncremental->GetCurrentValue() : 1.0f;
}

int32_t Player::CurrentMaxBurst() const
{
    if (m_FireType != EFireType::AIM_RELEASE)
        return 1;
    return static_cast<int32_t>(MaxUnitsValue()); // truncated toward zero
}

float Player::CurrentChargeSpeed() const
{
    return m_ChargeSpeedIncremental ? m_ChargeSpeedIncremental->GetCurrentValue() : 1.0f;
}

float Player::GetAdaptedCharge() const
{
    const int32_t maxBurst = CurrentMaxBurst();
    if (maxBurst <= 0)
        return 0.0f; // no burst possible: the curve would be read at a division by zero
    const float max = static_cast<float>(maxBurst);
    // The raw charge becomes a share of the maximum, is shaped by the curve and is scaled back to
    // units. With a maximum of 4 and a raw charge of 2, a curve giving 0.25 at 0.5 yields 1 unit;
    // the default linear curve yields 2.
    return m_ChargeCurve.Evaluate(m_Charge / max) * max;
}

int32_t Player::ChargeToBurstCount(float _Charge) { return static_cast<int32_t>(std::floor(_Charge)); }

// ---- per frame: the visual, the charge, the delayed fires -------------------------------------

void Player::Update()
{
    const float dt = Time::deltaTime();
    FollowVisual();
    if (m_IsCharging)
        UpdateCharge(dt);
    // Runs after the charge, so a burst queued by UpdateCharge already loses this frame's time: a
    // delay of 0.6 with a frame of 0.02 leaves 0.58.
    UpdateDelayedFires(dt);
}

void Player::StartCharge()
{
    if (m_IsCharging || !CanFire())
        return;
    // Only the threshold of the next unit event returns to 1. m_Charge is left alone, so a part
    // below one unit that Fire kept goes on growing.
    m_NextUnitCharge = 1.0f;
    m_IsCharging = true;
    m_OnStartCharging.Invoke();
}

void Player::UpdateCharge(float deltaTime)
{
    // 1. fill
    m_Charge = std::min(m_Charge + CurrentChargeSpeed() * deltaTime, static_cast<float>(CurrentMaxBurst()));
    // 2. read once: a fire below restarts the charge but the rest of this step still uses `a`
    const float a = GetAdaptedCharge();
    // 3. automatic fire
    if (a >= 1.0f && (m_FireType == EFireType::CONTINUOUS || (m_FireType == EFireType::FREE_FIRE && m_IsInputDown)))
        Fire();
    // 4. a whole unit more
    if (a >= m_NextUnitCharge)
    {
        m_NextUnitCharge += 1.0f;
        m_OnUnitCharged.Invoke(static_cast<int32_t>(std::floor(a)));
        Haptics::Play(HapticTypes::Selection);
    }
    // 5.
    m_OnChargeUpdated.Invoke(a);
}

void Player::Fire()
{
    // 1.
    if (!CanFire())
        return;
    // 2.
    const float a = GetAdaptedCharge();
    const int32_t maxBurst = CurrentMaxBurst();
    // Copies the charge now, because it is reset below while the burst waits. A release below one
    // unit makes a record too, which ExecuteDelayedFire drops with a count of 0. A delay of 0
    // still goes through the queue; only a negative one executes inside this call.
    DelayedFire fire{this, m_ShootDelay, a, maxBurst > 0 ? a / static_cast<float>(maxBurst) : 0.0f};
    // 3.
    if (m_ShootDelay >= 0.0f)
        m_DelayedFires.push_back(fire);
    else
        ExecuteDelayedFire(fire);
    // 4. listeners still see the charge being fired
    m_OnStartShooting.Invoke();
    // 5. a charge below one unit stays in place
    if (ChargeToBurstCount(a) >= 1)
    {
        m_Charge = 0.0f;
        m_OnChargeUpdated.Invoke(0.0f);
    }
    // 6.
    m_IsCharging = false;
    // m_IsCharging must be false by now, or StartCharge would return at once. It asks CanFire
    // again, so a listener that froze the shooter above leaves it not charging.
    StartCharge();
}

void Player::UpdateDelayedFires(float deltaTime)
{
    // Only the fires queued before this step count down now; one queued by a fire's listeners
    // starts counting next frame.
    std::size_t pending = m_DelayedFires.size();
    // Moves on only past a burst that stays, since erasing one shifts the next into its place. The
    // size is tested again each round because a fire's listeners may empty the queue through
    // DropDelayedFires.
    std::size_t i = 0;
    while (pending-- > 0 && i < m_DelayedFires.size())
    {
        float timer = m_DelayedFires[i].m_Timer - deltaTime;
        if (timer <= 0.0f)
        {
            // Copied and erased before it runs: listeners may add to or clear the vector, which
            // could leave a reference into it dangling.
            DelayedFire fire = m_DelayedFires[i];
            m_DelayedFires.erase(m_DelayedFires.begin() + static_cast<std::ptrdiff_t>(i));
            ExecuteDelayedFire(fire);
        }
        else
        {
            m_DelayedFires[i].m_Timer = timer;
            ++i;
        }
    }
}

// CanFire is not asked again, so a burst released before a freeze still spawns. The haptic follows
// the size: for a burst out of a maximum of 8, 8 units give Success, 7 (0.875) HeavyImpact, 5
// (0.625) MediumImpact and 4 (exactly 0.5) LightImpact. OnFire is raised once per burst, not per
// unit.
void Player::ExecuteDelayedFire(const DelayedFire& fire)
{
    // 1.
    const int32_t n = ChargeToBurstCount(fire.m_Charge);
    // 2. (a burst with no crowd to join spawns nothing either, and is not reported as a shot)
    if (n == 0 || !HasCrowd())
        return;
    CrowdController* crowd = m_CrowdController.Get();
    for (int32_t k = 0; k < n; ++k)
        SpawnNewUnit(ESpawnType::SPREAD_RANDOMNESS, crowd->m_UnitPool.Get());
    // 3.
    if (n == static_cast<int32_t>(MaxUnitsValue()))
        Haptics::Play(HapticTypes::Success);
    else if (fire.m_NormalizedCharge > 0.8f)
        Haptics::Play(HapticTypes::HeavyImpact);
    else if (fire.m_NormalizedCharge > 0.5f)
        Haptics::Play(HapticTypes::MediumImpact);
    else
        Haptics::Play(HapticTypes::LightImpact);
    // 4.
    OnFire.Invoke();
}

Unit* Player::FireBigUnit()
{
    Unit* unit = Character::FireBigUnit();
    if (unit)
    {
        unit->m_MaxLife = m_GiantPowerIncremental
                              ? static_cast<int32_t>(m_GiantPowerIncremental->GetCurrentValue())
                              : unit->m_MaxLife;
        unit->Init(); // so that its life equals the giant power
    }
    return unit;
}

// ---- input ------------------------------------------------------------------------------------

void Player::OnInputDown(Vector3 screenPosition)
{
    m_IsInputDown = true;
    // Anchors the drag at the touched point. Without it the first OnInputStay would measure from
    // where the previous drag ended, and the shooter would slide.
    m_LastMousePoint = ProjectOnInputPlane(screenPosition);
    StartCharge();
}

void Player::OnInputStay(Vector3 screenPosition)
{
    Vector3 q = ProjectOnInputPlane(screenPosition);
    Move(q - m_LastMousePoint);
    m_LastMousePoint = q;
}

void Player::OnInputUp(Vector3)
{
    if (m_IsInputDown)
        Fire();
    m_IsInputDown = false;
}

Vector3 Player::ProjectOnInputPlane(const Vector3& screenPoint) const
{
    const Camera* camera = m_GameCamera.Get();
    if (!camera)
        return Vector3(0.0f);
    const Transform* view = camera->transform();
    const Vector3 normal = view->forward();
    const Vector3 planePoint = view->position() + normal * m_InputRayPlaneDistance;
    Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y});
    float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-6f)
        return Vector3(0.0f);
    // A ray that leaves the camera's position with a denom of 0.8 meets a plane 10 ahead at t =
    // 12.5. A negative t means the plane lies behind the ray's origin.
    float t = glm::dot(planePoint - ray.origin, normal) / denom;
    if (t < 0.0f)
        return Vector3(0.0f);
    return ray.origin + ray.direction * t;
}

void Player::Move(const Vector3& _InputMovement)
{
    if (m_Center)
        return;
    // Only the world x component of the finger movement counts.
    m_BufferedMovement += Vectors::right * (_InputMovement.x * m_InputSensitivity);
}

// ---- per physics step: sideways movement ------------------------------------------------------

void Player::FixedUpdate() { UpdateMovement(Time::fixedDeltaTime()); }

void Player::UpdateMovement(float stepTime)
{
    // 1.
    Vector3 p = m_LocalPhysicPosition;
    // 2. recentring replaces whatever was buffered
    if (m_Center)
    {
        // In effect an exact test for 0. It can be met because the last recentring step takes the
        // whole buffer, which is -p.x, and so lands on 0 itself.
        if (std::fabs(p.x) <= std::numeric_limits<float>::denorm_min())
        {
            m_BufferedMovement = Vector3(0.0f);
            return;
        }
        m_BufferedMovement = Vectors::right * (-p.x);
    }
    // 3.
    Vector3 step(0.0f);
    const float buffered = glm::length(m_BufferedMovement);
    if (buffered > 0.0f)
    {
        // At a speed of 10 and a step of 0.02 s this is 0.2 units, so a buffer of 0.5 is spent as
        // 0.2, 0.2 and 0.1. The test above keeps an empty buffer from dividing by zero.
        step = m_BufferedMovement / buffered * m_MovementSpeed * stepTime;
        if (glm::length(step) > buffered)
        {
            step = m_BufferedMovement;
            m_BufferedMovement = Vector3(0.0f);
        }
        else
        {
            m_BufferedMovement -= step;
        }
    }
    // 4. movement cut by the clamp is not kept
    p += step;
    // With a limit of 2, a step of 0.2 from 1.9 ends at 2; the buffer has already paid for the
    // other 0.1.
    p.x = Mathf::Clamp(p.x, -m_MaxMagnitudeX, m_MaxMagnitudeX);
    m_LocalPhysicPosition = p;
    // 5.
    ObjectPhysic* physic = m_Physic.Get();
    if (!physic)
        return;
    if (m_MoveRigidbody && physic->Rigidbody())
    {
        Transform* parent = m_PhysicParent.Get();
        Vector3 world = parent ? parent->position() + parent->rotation() * p : p;
        physic->Rigidbody()->MovePosition(world);
    }
    else
    {
        physic->transform()->SetLocalPosition(p);
    }
}
