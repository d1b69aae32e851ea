/*
 * Carries an object along a path in groups of at most POINTS_COUNT points, each group being one
 * routine. Initialize comes first, then MoveToNextPoint once per group, with the arrival callback
 * marking when the next may be asked for. While it travels, the carrier turns toward its target,
 * and the separate visual turns to face straight ahead and back to its starting rotation near the
 * end.
 */
#include "game/crowd/PlayerTransporter.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Math.h"

#include <utility>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Takes the visual's present rotation as its rest pose, so it must be called while the visual is
// at rest, not in the middle of a move. It has to be stored before Reinitialize writes it back.
void PlayerTransporter::Initialize()
{
    if (Transform* visual = m_Visual.Get())
        m_InitialVisualRot = visual->localRotation();
    Reinitialize();
}

// Resets the path index and the visual only: the carrier is not moved and a running move is not
// stopped.
void PlayerTransporter::Reinitialize()
{
    m_CurrentPathIndex = 0;
    if (Transform* visual = m_Visual.Get())
        visual->SetLocalRotation(m_InitialVisualRot);
}

bool PlayerTransporter::IsMoving() const
{
    const engine::Scene* scene = GetScene();
    return m_Move.IsValid() && scene && const_cast<engine::Scene*>(scene)->Routines().IsRunning(m_Move);
}

void PlayerTransporter::MoveToNextPoint(std::function<void()> onArrived, float delay)
{
    if (IsMoving())
    {
        engine::Log::Error("PlayerTransporter \"" + GetObjectName() +
                           "\": a move was asked for while the carrier is still moving; it is refused (ask for the "
                           "next move once the arrival callback has come)",
                           this);
        return;
    }
    // 1.
    m_NextPoints = {};
    m_NextPointsCount = 0;
    // 2.
    const int32_t length = m_Path ? static_cast<int32_t>(m_Path->size()) : 0;
    // Starts at 1 because the current index stands for the point already reached. If POINTS_COUNT
    // were 3, a path of 5 points would give points 1, 2 and 3, then point 4 alone, then an empty
    // move.
    for (int32_t k = 1; k <= POINTS_COUNT; ++k)
    {
        if (m_CurrentPathIndex + k >= length)
            break;
        m_NextPoints[static_cast<std::size_t>(m_NextPointsCount++)] = (*m_Path)[static_cast<std::size_t>(m_CurrentPathIndex + k)];
    }
    // 3. Even when fewer points were added.
    m_CurrentPathIndex += POINTS_COUNT;
    // 4. The routine holds its own copy of the points, so the list can be inspected (or the next
    //    move asked for from the arrival callback) without touching the running move.
    m_Move = StartRoutine(MoveRoutine(delay, m_NextPoints, m_NextPointsCount, std::move(onArrived)));
}

void PlayerTransporter::TurnVisual(const Quaternion& from, const Quaternion& to, float v) const
{
    if (Transform* visual = m_Visual.Get())
        visual->SetLocalRotation(engine::Slerp(from, to, v / m_RotateDuration));
}

// The parameters are taken by value because the routine outlives the call that started it. With no
// points left it skips the travel, but still runs the closing turn of the visual and calls
// onArrived, so a caller waiting for the arrival is not left hanging.
engine::Routine PlayerTransporter::MoveRoutine(float delay, std::array<engine::Ref<Transform>, POINTS_COUNT> points,
                                               int32_t count, std::function<void()> onArrived)
{
    // 1.
    if (delay > 0.0f)
        co_await engine::WaitForSeconds(delay);

    Transform* carrier = transform();
    // A duration of 0 would divide by zero in the turn: like a negative one, it means no turn.
    const bool turnsVisual = m_RotateDuration > 0.0f && m_Visual.Get() != nullptr;

    // 2.
    const Quaternion startVisualRot = m_Visual.Get() ? m_Visual.Get()->localRotation() : Quaternion(1, 0, 0, 0);
    const Quaternion forwardVisualRot(1.0f, 0.0f, 0.0f, 0.0f);
    float v = 0.0f;
    float totalLength = 0.0f;
    Vector3 from = carrier->position();
    for (int32_t i = 0; i < count; ++i)
        if (Transform* point = points[static_cast<std::size_t>(i)].Get())
        {
            totalLength += glm::distance(from, point->position());
            from = point->position();
        }
    // Used only to decide when the visual turns back; each segment works out its own time. From 0
    // through points at 4 and 10 on a line, a speed of 5 gives 2 seconds.
    const float totalDuration = totalLength / m_MoveSpeed;
    float T = 0.0f;

    // 3.
    Transform* last = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* point = points[static_cast<std::size_t>(i)].Get();
        if (!point)
            continue; // a path point destroyed under the move: travel on to the next one
        last = point;
        // 3.1
        const Vector3 start = carrier->position();
        const Vector3 target = point->position();
        const float d = glm::distance(start, target) / m_MoveSpeed;
        float t = 0.0f;
        // 3.2
        while (t <= d)
        {
            const float dt = engine::Time::deltaTime();
            // A zero-length segment has arrived as soon as it starts.
            const Vector3 position = engine::Lerp(start, target, d > 0.0f ? t / d : 1.0f);
            carrier->SetPosition(position);
            // Standing on the target there is no direction to look along: keep the heading.
            const Vector3 toTarget = target - position;
            // Compares squared lengths, so the heading is kept once the target is within 0.0001
            // units.
            if (glm::dot(toTarget, toTarget) > 1e-8f)
                carrier->SetRotation(
                    engine::Slerp(carrier->rotation(), engine::LookRotation(toTarget), m_RotateLerpSpeed * dt));
            if (turnsVisual)
            {
                if (T <= m_RotateDuration)
                {
                    TurnVisual(startVisualRot, forwardVisualRot, v);
                    v += dt;
                }
                else if (T >= totalDuration - m_RotateDuration)
                {
                    // With a turn of 0.5 s in a move of 3 s, the visual straightens until 0.5,
                    // stays straight until 2.5 and then turns back. The middle stretch sets v to 0
                    // so that this second turn starts from its beginning.
                    TurnVisual(forwardVisualRot, startVisualRot, v);
                    v += dt;
                }
                else
                    v = 0.0f;
            }
            co_await engine::NextFrame();
            carrier = transform();
            T += engine::Time::deltaTime();
            t += engine::Time::deltaTime();
        }
    }

    // 4.
    if (last)
        carrier->SetRotation(last->rotation());

    // 5.
    if (turnsVisual)
    {
        // Finishes the turn back from wherever the travel left v. The last fraction drawn can fall
        // short of 1, so the exact starting rotation is set afterwards.
        while (v <= m_RotateDuration)
        {
            TurnVisual(forwardVisualRot, startVisualRot, v);
            co_await engine::NextFrame();
            v += engine::Time::deltaTime();
        }
        if (Transform* visual = m_Visual.Get())
            visual->SetLocalRotation(startVisualRot);
    }

    // 6. The move is over before the callback runs, so the callback may ask for the next one.
    m_Move = {};
    if (onArrived)
        onArrived();
}

void PlayerTransporter::DescribeFields(engine::TypeBuilder<PlayerTransporter>& t)
{
    t.Field("m_RotateDuration", &PlayerTransporter::m_RotateDuration);
    t.Field("m_MoveSpeed", &PlayerTransporter::m_MoveSpeed);
    t.Field("m_RotateLerpSpeed", &PlayerTransporter::m_RotateLerpSpeed);
    t.Field("m_Visual", &PlayerTransporter::m_Visual);
    t.Validate([](const PlayerTransporter& p, engine::Validation& v) {
        // Written as a negated test so that a NaN speed is faulted too; a plain "0 or less" test
        // would let it pass. Travel times divide by this speed.
        if (!(p.m_MoveSpeed > 0.0f))
            v.Fault("/m_MoveSpeed", "a carrier that never arrives (speed " + std::to_string(p.m_MoveSpeed) + ")",
                    "a travel speed above 0, world units per second");
        // A rate of 0 is allowed: the carrier then keeps its heading while it travels and takes
        // the last point's rotation on arrival.
        if (p.m_RotateLerpSpeed < 0.0f)
            v.Fault("/m_RotateLerpSpeed", "a negative turn rate", "a turn rate of 0 or more (share of the angle per second)");
    });
}
VARNOCK_REGISTER_COMPONENT(PlayerTransporter, "PlayerTransporter");
