/*
 * Holds a walkway's markers and resizes its ground from them. Validation insists on the end
 * marker, the player position and the step base, while the start marker and the ground may be
 * absent; the editing methods then skip what they lack. Moving the markers does not resize the
 * ground, so GeneratePlatform has to be called after SetHandlesPosition.
 */
#include "game/level/Platform.h"

#include "engine/math/Math.h"
#include "game/level/StepBase.h"

void Platform::DescribeFields(engine::TypeBuilder<Platform>& t)
{
    t.Field("m_StartTr", &Platform::m_StartTr);
    t.Field("m_EndTr", &Platform::m_EndTr);
    t.Field("m_PlayerPosition", &Platform::m_PlayerPosition);
    t.Field("m_StepBase", &Platform::m_StepBase);
    t.Field("m_Width", &Platform::m_Width);
    t.Field("m_Ground", &Platform::m_Ground);
    // The generator places the step base at the end marker and the level path starts at the
    // player's spot: a platform without them cannot be laid out.
    t.Validate([](const Platform& p, engine::Validation& v) {
        if (!p.m_EndTr)
            v.Fault("/m_EndTr", "a platform without an end marker", "a reference to the walkway's end point");
        if (!p.m_PlayerPosition)
            v.Fault("/m_PlayerPosition", "a platform without the player's position",
                    "a reference to the point where the shooter stands");
        if (!p.m_StepBase)
            v.Fault("/m_StepBase", "a platform without a step base", "a reference to the StepBase of the same template");
        if (p.m_Width < 0.0f)
            v.Fault("/m_Width", "a negative walkway width", "a width of 0 or more");
    });
}
VARNOCK_REGISTER_COMPONENT(Platform, "Platform");

StepBase* Platform::GetStepBase() const
{
    return m_StepBase.Get();
}

void Platform::GeneratePlatform(float _Width, const engine::Vector3& _StartPos, const engine::Vector3& _EndPos)
{
    engine::Transform* ground = m_Ground.Get();
    if (!ground)
        return;
    ground->SetPosition(_StartPos);
    // The ground sits at the start point, not midway, and keeps its rotation and height. A start
    // of (0, 0, 0), an end of (0, 0, 20), a width of 12 and a height of 1 give a scale of (12, 1,
    // 20).
    ground->SetLocalScale({_Width, ground->localScale().y, engine::Distance(_StartPos, _EndPos)});
}

void Platform::GeneratePlatform()
{
    engine::Transform* start = m_StartTr.Get();
    engine::Transform* end = m_EndTr.Get();
    if (!start || !end)
        return;
    GeneratePlatform(m_Width, start->position(), end->position());
}

void Platform::SetHandlesPosition(const engine::Vector3& _StartPosition, const engine::Vector3& _EndPosition)
{
    // The start moves first, so an end marker parented under it still lands on its own point.
    if (engine::Transform* start = m_StartTr.Get())
        start->SetPosition(_StartPosition);
    if (engine::Transform* end = m_EndTr.Get())
        end->SetPosition(_EndPosition);
}
