/*
 * Keeps one list of pushing units per side and turns the difference of their sizes into the motion
 * and the look of a block. Influence zones fill the lists through AddPusher, a unit's Pusher takes
 * it out through RemovePusher, and FixedUpdate reads only their sizes. Leaving the path hands
 * control to StartSinking, whose m_IsDying flag ends all later steps and which reaches Die by a
 * tween or at once. Die and OnDestroy share ReleasePushers to give units their normal layers back.
 * Awake has to come first, as it fetches the body and builds the materials.
 */
#include "game/interactables/PushableBlock.h"

#include "engine/core/Layers.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/crowd/Unit.h"
#include "game/interactables/Pusher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::Vector3;

void PushableBlock::Awake()
{
    // May find none: FixedUpdate then moves the transform directly.
    m_RB = GetComponent<engine::Rigidbody>();
    m_AllySidePushers.reserve(c_ReservedPushers);
    m_EnnemySidePushers.reserve(c_ReservedPushers);
    // Built once from the tunable materials, so a change of leader only swaps a shared pointer.
    // Later edits of m_AllyMat or m_EnemyMat do not reach these copies.
    m_AllyMaterial = std::make_shared<engine::Material>(m_AllyMat);
    m_EnemyMaterial = std::make_shared<engine::Material>(m_EnemyMat);
    for (const std::string* name : {&m_AllyLayer, &m_EnemyLayer, &m_AllyPusherLayer, &m_EnemyPusherLayer})
        if (engine::Layers::NameToLayer(*name) < 0)
            engine::Log::Error("PushableBlock \"" + GetObjectName() + "\": no layer is named \"" + *name +
                                   "\"; its pushers keep the layer they have",
                               this);
}

// The one test that picks a side. AddPusher and RemovePusher both rely on it, so a unit's type has
// to stay the same while it is enrolled, or the removal would search the other list.
bool PushableBlock::IsAllySide(const Unit& _Unit) const
{
    return _Unit.m_UnitType == UnitType::ALLY;
}

// Looked up by name at each use. A negative result means an unknown layer, and callers test for it
// before SetLayer.
int PushableBlock::LayerOf(const std::string& _Name) const
{
    return engine::Layers::NameToLayer(_Name);
}

void PushableBlock::AddPusher(Unit* _Unit)
{
    if (!_Unit)
        return;
    // The unit's own type decides its side, not the zone that found it.
    const bool ally = IsAllySide(*_Unit);
    std::vector<engine::Ref<Unit>>& side = ally ? m_AllySidePushers : m_EnnemySidePushers;
    for (const engine::Ref<Unit>& pusher : side)
        if (pusher.Get() == _Unit)
            return;
    // With an unknown layer the unit keeps its own and is enrolled all the same. Zones may then
    // find it again, and the search above is what stops it counting twice.
    if (const int layer = LayerOf(ally ? m_AllyPusherLayer : m_EnemyPusherLayer); layer >= 0)
        _Unit->gameObject()->SetLayer(layer);
    side.push_back(_Unit);
    // Tells the unit's Pusher which block to leave when the unit is disabled; without this link
    // the entry would stay in the list and go on counting.
    if (Pusher* pusher = _Unit->GetComponent<Pusher>())
        pusher->InitPusher(this);
}

void PushableBlock::RemovePusher(Unit* _Unit)
{
    if (!_Unit)
        return;
    const bool ally = IsAllySide(*_Unit);
    std::vector<engine::Ref<Unit>>& side = ally ? m_AllySidePushers : m_EnnemySidePushers;
    // A unit that is not in the list falls through with its layer untouched. That is the normal
    // case after ReleasePushers has emptied the lists while a Pusher still refers to this block.
    for (std::size_t i = 0; i < side.size(); ++i)
        if (side[i].Get() == _Unit)
        {
            if (const int layer = LayerOf(ally ? m_AllyLayer : m_EnemyLayer); layer >= 0)
                _Unit->gameObject()->SetLayer(layer);
            // Erasing shifts the later entries, so the loop must end here; one match is enough, as
            // AddPusher lets no unit in twice.
            side.erase(side.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

float PushableBlock::GetElapsedPercent() const
{
    const engine::Transform* start = m_PushPathStart.Get();
    const engine::Transform* end = m_PushPathEnd.Get();
    if (!start || !end)
        return 0.0f;
    const Vector3 path = end->position() - start->position();
    const Vector3 rel = transform()->position() - start->position();
    const float pathLength = glm::length(path);
    // Both ends at one point make no path: the block never sinks, as without ends.
    if (!(pathLength > 0.0f))
        return 0.0f;
    // A length has no sign, so the dot product tells which side of the start the block is on;
    // exactly 0 counts as ahead.
    const float sign = glm::dot(path, rel) < 0.0f ? -1.0f : 1.0f;
    return sign * glm::length(rel) / pathLength;
}

void PushableBlock::FixedUpdate()
{
    // A sinking block belongs to its tween: another step here would move it against the tween or
    // start a second sinking.
    if (m_IsDying)
        return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform* own = transform();
    // 1.
    const int32_t d = AllyCount() - EnemyCount();
    // 2.
    m_Velocity = engine::Vectors::forward * (static_cast<float>(d) * m_VelocityByPusher);
    // 3.
    //    (A block nobody leads stays where it is without a move, which the physics would read again.)
    if (d != 0)
    {
        // The body's own position is the base when there is a body, as it is also the body that
        // gets moved.
        const Vector3 from = m_RB.Get() ? m_RB.Get()->position() : own->position();
        // m_Velocity.z serves as the signed speed along the block's own forward axis. Five allies
        // against two enemies at 0.5 per pusher give 1.5 units per second, or 0.03 in a step of
        // 0.02 s.
        const Vector3 to = from + own->forward() * (m_Velocity.z * dt);
        if (engine::Rigidbody* rb = m_RB.Get())
            rb->MovePosition(to);
        else
            own->SetPosition(to);
    }
    // 4.
    m_ElapsedPercent = GetElapsedPercent();
    // Exactly 0 or 1 is still on the path. A block without a usable path reports 0 and so never
    // sinks.
    if (m_ElapsedPercent < 0.0f || m_ElapsedPercent > 1.0f)
    {
        // Returning afterwards leaves label, material and bend as the last step set them. It also
        // matters when StartSinking has already run Die, which empties the lists.
        StartSinking();
        return;
    }
    // 5.
    ShowDifference(std::abs(d));
    // 6.
    if (d < 0 && m_AllySide)
    {
        // The flag limits the swap to a change of leader. On a tie neither branch runs, so the
        // last leader's material stays.
        m_AllySide = false;
        if (engine::MeshRenderer* renderer = m_BlockRenderer.Get())
            renderer->SetSharedMaterial(m_EnemyMaterial);
    }
    else if (d > 0 && !m_AllySide)
    {
        m_AllySide = true;
        if (engine::MeshRenderer* renderer = m_BlockRenderer.Get())
            renderer->SetSharedMaterial(m_AllyMaterial);
    }
    // 7.
    if (m_EnableBend)
    {
        // Content refuses a full-bend difference of 0 or less; were it there, any advantage bends
        // fully rather than dividing by zero.
        const float target =
            m_UnitForMaxBlendShapeVal > 0
                ? static_cast<float>(d) / static_cast<float>(m_UnitForMaxBlendShapeVal) *
                      static_cast<float>(m_BlendShapeMaxValue)
                : static_cast<float>((d > 0) - (d < 0)) * static_cast<float>(m_BlendShapeMaxValue);
        // The bend follows its target at a limited rate. A lead of 5 with full bend at 10 and a
        // maximum weight of 100 aims at 50; at 200 per second and steps of 0.02 s it moves by 4 a
        // step and arrives in the 13th.
        m_TargetBlendShapeVal = engine::Mathf::MoveTowards(m_TargetBlendShapeVal, target, m_BendSpeed * dt);
        if (engine::MeshRenderer* bent = m_BlockSkinnedMeshRend.Get())
        {
            // One signed value drives two shapes whose weights are not negative, so one of them is
            // always 0: -30 gives shape 0 a weight of 30, and +30 gives it to shape 1.
            bent->SetBlendShapeWeight(0, m_TargetBlendShapeVal < 0.0f ? -m_TargetBlendShapeVal : 0.0f);
            bent->SetBlendShapeWeight(1, m_TargetBlendShapeVal < 0.0f ? 0.0f : m_TargetBlendShapeVal);
        }
    }
}

void PushableBlock::ShowDifference(int32_t _Difference)
{
    // The label changes only when the number does: a new text costs a layout.
    if (_Difference == m_ShownDifference)
        return;
    // Starts at -1, which an absolute difference never equals, so the first step writes the label
    // even for 0.
    m_ShownDifference = _Difference;
    if (engine::Text* label = m_DiffText.Get())
        label->SetText(std::to_string(_Difference));
}

void PushableBlock::StartSinking()
{
    // Set before anything else, as it is what keeps FixedUpdate from coming back here.
    m_IsDying = true;
    // A sinking time of 0 or less removes the block in this very step, where it stands.
    if (!(m_DeathDuration > 0.0f))
    {
        Die();
        return;
    }
    m_Sinking = engine::Tweens::MoveY(transform(), m_DeathYPos, m_DeathDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(this)
                    .OnComplete([this] {
                        // The handle is dropped before Die, because deactivating the block leads
                        // to OnDisable, which would otherwise kill the tween that is just
                        // completing.
                        m_Sinking = {};
                        Die();
                    });
}

// Pushers stay enrolled here; only Die and OnDestroy release them all.
void PushableBlock::OnDisable()
{
    // Deactivated by other means while it sinks (its arena hidden): the sinking stops with it.
    m_Sinking.Kill();
    m_Sinking = {};
}

void PushableBlock::OnDestroy()
{
    // Destroyed with its arena's content while units still push it (a new level is built): they
    // go back to their sides' layers now, as their Pusher will find no block to leave when they
    // are next disabled, and a unit left on a pusher layer would come out of its pool unseen by
    // the other side.
    ReleasePushers(false);
}

// References to units that no longer exist are skipped. The loops walk the live lists, so nothing
// called inside them may add or remove a pusher.
void PushableBlock::ReleasePushers(bool _LoseTarget)
{
    const int allyLayer = LayerOf(m_AllyLayer);
    const int enemyLayer = LayerOf(m_EnemyLayer);
    for (const engine::Ref<Unit>& pusher : m_AllySidePushers)
        if (Unit* unit = pusher.Get())
        {
            if (allyLayer >= 0)
                unit->gameObject()->SetLayer(allyLayer);
            if (_LoseTarget)
                unit->SetTarget(nullptr);
        }
    for (const engine::Ref<Unit>& pusher : m_EnnemySidePushers)
        if (Unit* unit = pusher.Get())
        {
            if (enemyLayer >= 0)
                unit->gameObject()->SetLayer(enemyLayer);
            if (_LoseTarget)
                unit->SetTarget(nullptr);
        }
    // Emptied only after both loops; a later RemovePusher for one of these units then finds
    // nothing and leaves its layer alone.
    m_AllySidePushers.clear();
    m_EnnemySidePushers.clear();
}

void PushableBlock::Die()
{
    ReleasePushers(true);
    gameObject()->SetActive(false);
}

void PushableBlock::DescribeFields(engine::TypeBuilder<PushableBlock>& t)
{
    t.Field("m_VelocityByPusher", &PushableBlock::m_VelocityByPusher);
    t.Field("m_AllyLayer", &PushableBlock::m_AllyLayer);
    t.Field("m_EnemyLayer", &PushableBlock::m_EnemyLayer);
    t.Field("m_AllyPusherLayer", &PushableBlock::m_AllyPusherLayer);
    t.Field("m_EnemyPusherLayer", &PushableBlock::m_EnemyPusherLayer);
    t.Field("m_PushPathStart", &PushableBlock::m_PushPathStart);
    t.Field("m_PushPathEnd", &PushableBlock::m_PushPathEnd);
    t.Field("m_DiffText", &PushableBlock::m_DiffText);
    t.Field("m_AllyMat", &PushableBlock::m_AllyMat);
    t.Field("m_EnemyMat", &PushableBlock::m_EnemyMat);
    t.Field("m_BlockRenderer", &PushableBlock::m_BlockRenderer);
    t.Field("m_EnableBend", &PushableBlock::m_EnableBend);
    t.Field("m_BlockSkinnedMeshRend", &PushableBlock::m_BlockSkinnedMeshRend);
    t.Field("m_BlendShapeMaxValue", &PushableBlock::m_BlendShapeMaxValue);
    t.Field("m_UnitForMaxBlendShapeVal", &PushableBlock::m_UnitForMaxBlendShapeVal);
    t.Field("m_BendSpeed", &PushableBlock::m_BendSpeed);
    t.Field("m_DeathYPos", &PushableBlock::m_DeathYPos);
    t.Field("m_DeathDuration", &PushableBlock::m_DeathDuration);
    // The two bend settings are checked only when bending is on, so a rigid block may leave them
    // unset.
    t.Validate([](const PushableBlock& b, engine::Validation& v) {
        if (b.m_EnableBend && b.m_UnitForMaxBlendShapeVal <= 0)
            v.Fault("/m_UnitForMaxBlendShapeVal",
                    "a full bend at a pusher difference of " + std::to_string(b.m_UnitForMaxBlendShapeVal),
                    "a difference of 1 or more pushers");
        if (b.m_EnableBend && !b.m_BlockSkinnedMeshRend)
            v.Fault("/m_BlockSkinnedMeshRend", "a bending block without the renderer that bends",
                    "a reference to the MeshRenderer carrying the two blend shapes ({\"component\": id})");
        if (b.m_BendSpeed < 0.0f)
            v.Fault("/m_BendSpeed", "a negative bend speed", "a blend weight change per second of 0 or more");
        // The two arrays run in parallel: entry i of one names the field whose value is entry i of
        // the other, so their order must match.
        const char* const names[] = {"/m_AllyLayer", "/m_EnemyLayer", "/m_AllyPusherLayer", "/m_EnemyPusherLayer"};
        const std::string* values[] = {&b.m_AllyLayer, &b.m_EnemyLayer, &b.m_AllyPusherLayer, &b.m_EnemyPusherLayer};
        for (int i = 0; i < 4; ++i)
            if (values[i]->empty())
                v.Fault(names[i], "an empty layer name", "the name of a layer of project.json");
    });
}
VARNOCK_REGISTER_COMPONENT(PushableBlock, "PushableBlock");
