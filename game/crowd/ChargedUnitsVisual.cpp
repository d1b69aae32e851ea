/*
 * Shows gathered allies as projectile visuals, sends them to storage spots and removes them as the
 * shooter charges. FillUnits must run before PlaceUnitsInStorage, which takes the visuals left
 * active at the front of the shared list. The stored ones go into a second list, from which
 * OnChargeUpdated removes one per event. Random choices are made inside an OwnRandom scope, which
 * swaps the shared generator's state and puts it back.
 */
#include "game/crowd/ChargedUnitsVisual.h"

#include "engine/core/Layers.h"
#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/Player.h"
#include "game/crowd/ProjectileVisual.h"

#include <algorithm>

void ChargedUnitsVisual::DescribeFields(engine::TypeBuilder<ChargedUnitsVisual>& t)
{
    t.Field("m_ScanOffset", &ChargedUnitsVisual::m_ScanOffset);
    t.Field("m_ScanSize", &ChargedUnitsVisual::m_ScanSize);
    t.Field("m_ProjectileVisual", &ChargedUnitsVisual::m_ProjectileVisual);
    t.Field("m_StoragePositions", &ChargedUnitsVisual::m_StoragePositions);
    t.Field("m_Player", &ChargedUnitsVisual::m_Player);
    t.Validate([](const ChargedUnitsVisual& c, engine::Validation& v) {
        if (!c.m_ProjectileVisual)
            v.Fault("/m_ProjectileVisual", "no projectile visual to copy for the gathered allies",
                    "a ProjectileVisual component (the template)");
        if (c.m_ScanSize.x < 0.0f || c.m_ScanSize.y < 0.0f || c.m_ScanSize.z < 0.0f)
            v.Fault("/m_ScanSize", "a gathering box with a negative size", "sizes of 0 or more");
    });
}
VARNOCK_REGISTER_COMPONENT(ChargedUnitsVisual, "ChargedUnitsVisual");

namespace
{
// The visual's own stream of draws: the shared generator's draws, from a state it keeps apart, so
// the game's stream is left where it was.
class OwnRandom
{
public:
    // The game's state is saved in the initialiser list, before the body replaces it with the
    // visual's own.
    explicit OwnRandom(engine::Random::State& own) : m_Own(own), m_Game(engine::Random::GetState())
    {
        engine::Random::SetState(own);
    }
    ~OwnRandom()
    {
        // The advanced state is kept first; restoring the game's state before this would lose it,
        // and each scope would repeat the same draws.
        m_Own = engine::Random::GetState();
        engine::Random::SetState(m_Game);
    }
    // A copy would restore the game's state a second time, undoing draws made in between.
    OwnRandom(const OwnRandom&) = delete;
    OwnRandom& operator=(const OwnRandom&) = delete;

private:
    engine::Random::State& m_Own;
    engine::Random::State m_Game;
};

constexpr uint32_t OWN_RANDOM_SEED = 0x51a7e5u;
} // namespace

// ---- creation ---------------------------------------------------------------------------------

void ChargedUnitsVisual::Awake()
{
    // Its own stream starts from a fixed state, so the visual's choices repeat from run to run
    // without moving the game's.
    {
        // InitState reseeds the shared generator, so its state is held here and put back once the
        // seeded state has been copied out.
        const engine::Random::State game = engine::Random::GetState();
        engine::Random::InitState(OWN_RANDOM_SEED);
        m_RandomState = engine::Random::GetState();
        engine::Random::SetState(game);
    }
    m_Projectiles.clear();
    if (ProjectileVisual* visual = m_ProjectileVisual.Get())
    {
        // The template doubles as entry 0, so the first gathered ally needs no clone. It stays
        // hidden until FillUnits uses it.
        m_Projectiles.push_back(visual);
        visual->SetActive(false);
    }
    m_AvailableSpots.reserve(m_StoragePositions.size());
    m_StoredProjectiles.reserve(m_StoragePositions.size());
    // This buffer is reused between queries. Its raw collider pointers are read only within the
    // FillUnits call that fetched them.
    m_Gathered.reserve(256);
    // Every unit the shooter charges removes one stored visual.
    if (!m_Player)
        m_Player = GetComponent<Player>();
    if (Player* player = m_Player.Get())
    {
        player->m_OnUnitCharged.Add(this, &ChargedUnitsVisual::OnChargeUpdated);
        // Kept apart from m_Player so that OnDestroy unsubscribes from the player actually joined
        // here.
        m_Listened = player;
    }
}

void ChargedUnitsVisual::OnDestroy()
{
    if (Player* player = m_Listened.Get())
        player->m_OnUnitCharged.Remove(this, &ChargedUnitsVisual::OnChargeUpdated);
    m_Listened = nullptr;
}

// ---- gathering --------------------------------------------------------------------------------

void ChargedUnitsVisual::FillUnits()
{
    ProjectileVisual* visualTemplate = m_ProjectileVisual.Get();
    if (!visualTemplate)
        return;
    // 1. the box, in this object's axes
    const engine::Transform* own = transform();
    // The offset turns with this object but is not scaled by it.
    const engine::Vector3 centre = own->position() + own->rotation() * m_ScanOffset;
    // The query takes half sizes: a box of (4, 2, 6) passes (2, 1, 3).
    const engine::Vector3 halfExtents = m_ScanSize * 0.5f;
    const uint32_t allies = engine::Layers::GetMask({"Ally"});
    // 2. the allies in it, and a visual for each
    engine::Physics::OverlapBox(centre, halfExtents, m_Gathered, own->rotation(), allies);
    const std::size_t gathered = m_Gathered.size();
    // Only the shortfall is cloned: 3 visuals and 5 allies make 2 more. With fewer allies than
    // visuals nothing is made or destroyed.
    while (m_Projectiles.size() < gathered)
        m_Projectiles.push_back(engine::Instantiate(visualTemplate, visualTemplate->transform()->parent()));
    // 3.
    for (std::size_t i = 0; i < m_Projectiles.size(); ++i)
    {
        ProjectileVisual* visual = m_Projectiles[i].Get();
        if (!visual)
            continue;
        // A hop still under way from an earlier placement would carry it off.
        engine::Tweens::Kill(visual->transform());
        // With 5 visuals and 3 allies, entries 0 to 2 move onto the allies and 3 and 4 are hidden.
        // This keeps the active ones at the front, which PlaceUnitsInStorage relies on.
        if (i < gathered)
        {
            const engine::Transform* ally = m_Gathered[i]->transform();
            visual->transform()->SetPositionAndRotation(ally->position(), ally->rotation());
            visual->SetActive(true);
        }
        else
            visual->SetActive(false);
    }
}

// ---- storage ----------------------------------------------------------------------------------

void ChargedUnitsVisual::PlaceUnitsInStorage()
{
    // 1.
    m_AvailableSpots.assign(m_StoragePositions.begin(), m_StoragePositions.end());
    // Empty entries go first, so that whichever spot is picked below can be used without a check.
    std::erase_if(m_AvailableSpots, [](const engine::Ref<engine::Transform>& spot) { return !spot; });
    // Each placement starts a fresh stored list; visuals from an earlier one no longer count for
    // depletion.
    m_StoredProjectiles.clear();
    // 2.
    OwnRandom draws(m_RandomState);
    for (const engine::Ref<ProjectileVisual>& entry : m_Projectiles)
    {
        ProjectileVisual* visual = entry.Get();
        // The first inactive visual marks the end of those FillUnits placed, so the loop stops
        // instead of skipping on. Running out of spots ends it too.
        if (!visual || !visual->gameObject()->activeInHierarchy() || m_AvailableSpots.empty())
            break;
        // The upper bound is excluded: 4 free spots give an index from 0 to 3.
        const std::size_t pick =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_AvailableSpots.size())));
        engine::Transform* spot = m_AvailableSpots[pick].Get();
        // Detached with its world position kept, so the visual does not jump when it leaves its
        // parent and is no longer carried along by it.
        visual->transform()->SetParent(nullptr, true);
        // Each visual draws its spot and then its delay from the same stream; changing that order
        // changes the layouts that repeat from run to run. The last hop lands at most 1 second
        // after placement, 0.5 of delay plus 0.5 of flight.
        const float delay = engine::Random::Range(MIN_JUMP_DELAY, MAX_JUMP_DELAY);
        engine::Tweens::Jump(visual->transform(), spot->position(), JUMP_HEIGHT, 1, JUMP_DURATION).SetDelay(delay);
        // Taking the spot out of the list keeps two visuals from landing on the same one.
        m_AvailableSpots.erase(m_AvailableSpots.begin() + static_cast<std::ptrdiff_t>(pick));
        m_StoredProjectiles.push_back(visual);
    }
}

// ---- depletion --------------------------------------------------------------------------------

void ChargedUnitsVisual::OnChargeUpdated(int32_t)
{
    // Leaving here avoids picking from an empty list and leaves the visual's random stream where
    // it was.
    if (m_StoredProjectiles.empty())
        return;
    OwnRandom draws(m_RandomState);
    const std::size_t pick =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_StoredProjectiles.size())));
    if (ProjectileVisual* visual = m_StoredProjectiles[pick].Get())
    {
        engine::Tweens::Kill(visual->transform()); // it may vanish before it lands
        visual->SetActive(false);
    }
    // The entry goes even if its visual no longer exists, so each event shortens the list by one
    // until it is empty.
    m_StoredProjectiles.erase(m_StoredProjectiles.begin() + static_cast<std::ptrdiff_t>(pick));
}
