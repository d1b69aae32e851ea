#pragma once
// PushableBlock: a tug-of-war block between the two crowds. Units that its influence zones find
// are enrolled as pushers of their own side; each physics step the block slides along its own
// forward axis at m_VelocityByPusher per pusher of advantage (allies push it forward), shows the
// advantage as a number, takes the leading side's material and bends towards the losing side.
// Pushed past either end of its path it sinks to m_DeathYPos over m_DeathDuration (a tween) and
// disappears, releasing its pushers; deactivating the block stops the sinking.
//
// Pushers move to their side's pusher layer while they push (so the zones, and the other crowd's
// queries, look past them) and back to their side's layer when released. A pusher leaves the block
// when its unit's object is disabled (death or return to the pool, see Pusher), when the block
// dies, and when the block is destroyed (its arena's content replaced by a new level).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class MeshRenderer;
class Rigidbody;
class Text;
} // namespace engine
class Unit;

class PushableBlock : public engine::Component
{
    VARNOCK_FIELDS(PushableBlock);

public:
    // ---- tunable ----
    // Speed per pusher of advantage, world units per second.
    float m_VelocityByPusher = 0.5f;
    // Layer names: the normal layers of ally and enemy units, and the layers they push on.
    std::string m_AllyLayer = "Ally";
    std::string m_EnemyLayer = "Enemy";
    std::string m_AllyPusherLayer = "AllyPusher";
    std::string m_EnemyPusherLayer = "EnemyPusher";
    // The two ends of the block's path.
    engine::Ref<engine::Transform> m_PushPathStart;
    engine::Ref<engine::Transform> m_PushPathEnd;
    // Shows the pusher difference (may be none).
    engine::Ref<engine::Text> m_DiffText;
    // The block's material while allies, or enemies, lead.
    engine::Material m_AllyMat;
    engine::Material m_EnemyMat;
    engine::Ref<engine::MeshRenderer> m_BlockRenderer;
    bool m_EnableBend = false;
    // Carries the two blend shapes: 0 bends towards one side, 1 towards the other.
    engine::Ref<engine::MeshRenderer> m_BlockSkinnedMeshRend;
    // Blend weight at full bend, and the pusher difference that gives it.
    int32_t m_BlendShapeMaxValue = 100;
    int32_t m_UnitForMaxBlendShapeVal = 10;
    // Blend weight change per second.
    float m_BendSpeed = 200.0f;
    // Height the block sinks to, and the sinking time in seconds.
    float m_DeathYPos = -3.0f;
    float m_DeathDuration = 1.0f;

    // Room made for each side's pushers on creation, so enrolling a crowd in the middle of a fight
    // does not grow the lists (more still fit; they grow then).
    static constexpr std::size_t c_ReservedPushers = 256;

    // ---- run-time state ----
    std::vector<engine::Ref<Unit>> m_AllySidePushers;
    std::vector<engine::Ref<Unit>> m_EnnemySidePushers;
    engine::Vector3 m_Velocity{0.0f};
    engine::Ref<engine::Rigidbody> m_RB;
    // Which material is shown: true = the ally one.
    bool m_AllySide = false;
    float m_ElapsedPercent = 0.0f;
    // Current signed bend.
    float m_TargetBlendShapeVal = 0.0f;
    bool m_IsDying = false;

    int32_t AllyCount() const { return static_cast<int32_t>(m_AllySidePushers.size()); }
    int32_t EnemyCount() const { return static_cast<int32_t>(m_EnnemySidePushers.size()); }

    void Awake() override;
    void OnDisable() override;
    // Pushers still enrolled go back to their sides' layers.
    void OnDestroy() override;
    // The block motion.
    void FixedUpdate() override;

    // Enrols `_Unit` on its own side (ALLY → allies, anything else → enemies) unless it is there
    // already: its object goes to the side's pusher layer.
    void AddPusher(Unit* _Unit);
    // Releases `_Unit` from its side, back on the side's normal layer.
    void RemovePusher(Unit* _Unit);
    // Distance from the path start as a share of the path length; negative behind the start, 0
    // without a path (missing ends, or both at one point).
    float GetElapsedPercent() const;
    // Every pusher released (back on its layer, without a target), the block deactivated.
    void Die();

private:
    // Every pusher back on its side's normal layer (and, when asked, without a target); both
    // lists emptied.
    void ReleasePushers(bool _LoseTarget);
    // Down to m_DeathYPos over m_DeathDuration (a tween on the block), then Die.
    void StartSinking();
    bool IsAllySide(const Unit& _Unit) const;
    int LayerOf(const std::string& _Name) const;
    void ShowDifference(int32_t _Difference);

    std::shared_ptr<engine::Material> m_AllyMaterial, m_EnemyMaterial;
    int32_t m_ShownDifference = -1;
    engine::Tween m_Sinking;
};
