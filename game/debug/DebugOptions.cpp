/*
 * Publishes a handful of live game values and one cheat as panel options, each a getter and setter
 * pair working on doubles. The constructor fills a container with lambdas that call the typed
 * accessors, and OnStartup hands that container to the registry the panel reads. No value is
 * cached here: the accessors go straight to the unit size, the environment ID, or the player and
 * its fever component, so the panel shows what the game currently holds.
 */
#include "game/debug/DebugOptions.h"

#include "engine/log/Log.h"
#include "game/camera/EnvironmentHandler.h"
#include "game/crowd/Player.h"
#include "game/crowd/Unit.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/flow/VarnockGameModeLoader.h"

namespace varnock::debug
{
DebugOptions& DebugOptions::Current()
{
    // Built on the first call and kept at one address. The registry stores a pointer to its
    // container and the option lambdas capture this, so both rely on the object never moving.
    static DebugOptions options;
    return options;
}

void DebugOptions::OnStartup()
{
    DebugOptionsRegistry::Register(&Current().m_Container);
}

DebugOptions::DebugOptions()
{
    m_Container.title = "Debug options";
    auto& o = m_Container.options;
    {
        // The range and step are applied by the panel's stepping, not by SetUnitsSize: from 4.95 a
        // step up gives 5.05, which is clamped to 5.0.
        DebugOption size{"UnitsSize", [this] { return static_cast<double>(UnitsSize()); },
                         [this](double v) { SetUnitsSize(static_cast<float>(v)); }};
        size.step = 0.1;
        size.minimum = 0.1;
        size.maximum = 5.0;
        size.decimals = 2;
        o.push_back(size);
    }
    o.push_back({"SkinID", [this] { return static_cast<double>(SkinID()); },
                 [this](double v) { SetSkinID(static_cast<int32_t>(v)); }, 1.0, 0.0, 99.0});
    o.push_back({"EnvironmentID", [this] { return static_cast<double>(EnvironmentID()); },
                 [this](double v) { SetEnvironmentID(static_cast<int32_t>(v)); }, 1.0, 0.0, 99.0});
    {
        DebugOption charge{
            "FeverChargeType", [this] { return static_cast<double>(FeverChargeType()); },
            [this](double v)
            { SetFeverChargeType(static_cast<PlayerFever::FeverChargeType>(static_cast<int>(v))); }};
        // The position in this list is cast directly to the enum, so the names must stay in the
        // order of its values.
        charge.choices = {"KILLS", "SHOOT", "MULTIPLY"};
        o.push_back(charge);
    }
    o.push_back({"RequiredUnits", [this] { return static_cast<double>(RequiredUnits()); },
                 [this](double v) { SetRequiredUnits(static_cast<int32_t>(v)); }, 1.0, 1.0, 1000.0});
    m_Container.actions.push_back({"AddCurrency", [this] { AddCurrency(); }});
}

// Looked up on each call instead of being stored, because the player may be absent or replaced.
// Callers must handle null.
PlayerFever* DebugOptions::Fever() const
{
    Player* player = VarnockGameModeLoader::s_Player.Get();
    return player ? player->GetComponent<PlayerFever>() : nullptr;
}

float DebugOptions::UnitsSize() const
{
    return Unit::s_SizeModifier;
}
void DebugOptions::SetUnitsSize(float size)
{
    // Units already placed keep their scale until something applies the modifier again.
    Unit::s_SizeModifier = size;
}

int32_t DebugOptions::SkinID() const
{
    Player* player = VarnockGameModeLoader::s_Player.Get();
    return player ? player->SkinID.Value() : 0;
}
void DebugOptions::SetSkinID(int32_t id)
{
    if (Player* player = VarnockGameModeLoader::s_Player.Get())
        player->SkinID.SetValue(id);
}

int32_t DebugOptions::EnvironmentID() const
{
    // Static, unlike the skin, so it can be read and written without a player.
    return EnvironmentHandler::s_EnvironmentID.Value();
}
void DebugOptions::SetEnvironmentID(int32_t id)
{
    EnvironmentHandler::s_EnvironmentID.SetValue(id);
}

PlayerFever::FeverChargeType DebugOptions::FeverChargeType() const
{
    const PlayerFever* fever = Fever();
    return fever ? fever->ChargeType() : PlayerFever::FeverChargeType::KILLS;
}
void DebugOptions::SetFeverChargeType(PlayerFever::FeverChargeType type)
{
    if (PlayerFever* fever = Fever())
        fever->FeverChargeTypeEventVal.SetValue(type);
}

int32_t DebugOptions::RequiredUnits() const
{
    const PlayerFever* fever = Fever();
    return fever ? fever->RequiredUnits() : 0;
}
void DebugOptions::SetRequiredUnits(int32_t units)
{
    // Tested before the fever lookup, so a bad value is logged even when there is no player. The
    // old value stays in force.
    if (units < 1)
    {
        engine::Log::Warning("RequiredUnits " + std::to_string(units) +
                             " refused: the fever meter needs at least 1");
        return;
    }
    if (PlayerFever* fever = Fever())
        fever->RequiredUnitsEventVal.SetValue(units);
}

void DebugOptions::AddCurrency()
{
    IncrementalFramework::IncrementalCurrency::AddCurrency(1000);
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName)
{
    // Either callback may be unset, and calling an empty std::function throws, hence the two
    // checks.
    if (PropertyChanged)
        PropertyChanged(*this, propertyName);
    if (BindingPropertyChanged)
        BindingPropertyChanged(this, propertyName);
}
} // namespace varnock::debug
