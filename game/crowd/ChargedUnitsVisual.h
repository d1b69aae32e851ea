#pragma once
// ChargedUnitsVisual: after a runner section the allies gathered around the shooter turn into
// projectile visuals that hop into storage spots beside it, and vanish one by one as the shooter
// charges units.
//
//   FillUnits()            (the runner end line is crossed) one visual on every allied collider in
//                          the gathering box, more cloned from the template as needed; the rest
//                          hidden. The visuals made so far are kept and reused.
//   PlaceUnitsInStorage()  (the carrier arrives after the runner section) the active visuals, in
//                          order, each take a random free spot, leave their parent where they stand
//                          and hop there (a jump tween of height 3 over 0.5 s, after a random
//                          0.05–0.5 s); visuals left without a spot stay where they are.
//   OnChargeUpdated(units) (the shooter's unit-charged event) one random stored visual vanishes.
//
// Presentation only: it never changes the game. Its random choices come from a stream of its own,
// so a scene with or without it draws the same spreads and spawns from the shared generator.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Collider;
}
class Player;
class ProjectileVisual;

class ChargedUnitsVisual : public engine::Component
{
    VARNOCK_FIELDS(ChargedUnitsVisual);

public:
    static constexpr float JUMP_HEIGHT = 3.0f;
    static constexpr float JUMP_DURATION = 0.5f;
    static constexpr float MIN_JUMP_DELAY = 0.05f;
    static constexpr float MAX_JUMP_DELAY = 0.5f;

    // ---- tunable ----
    engine::Vector3 m_ScanOffset{0.0f}; // centre of the gathering box, in this object's axes
    engine::Vector3 m_ScanSize{1.0f};   // full size of the gathering box
    engine::Ref<ProjectileVisual> m_ProjectileVisual; // the template, and the first visual
    std::vector<engine::Ref<engine::Transform>> m_StoragePositions;
    // Whose unit-charged event removes stored visuals; the Player on this object when not set.
    engine::Ref<Player> m_Player;

    void FillUnits();
    void PlaceUnitsInStorage();
    // One stored visual vanishes; the number of units is not used.
    void OnChargeUpdated(int32_t units);

    const std::vector<engine::Ref<ProjectileVisual>>& Projectiles() const { return m_Projectiles; }
    const std::vector<engine::Ref<ProjectileVisual>>& StoredProjectiles() const { return m_StoredProjectiles; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<Player> m_Listened;
    std::vector<engine::Ref<ProjectileVisual>> m_Projectiles;       // every visual made (never shrinks)
    std::vector<engine::Ref<engine::Transform>> m_AvailableSpots;   // free during a placement
    std::vector<engine::Ref<ProjectileVisual>> m_StoredProjectiles; // placed in storage
    std::vector<engine::Collider*> m_Gathered;                      // the gathering query's results
    engine::Random::State m_RandomState;                            // the visual's own random stream
};
