#pragma once
// DebugOptions: the game's live tuning values and its cheat, as the debug panel shows them.
//
// Each option reads and writes the game's own observable values, whose listeners (the shooter's
// skin, the scenery, the fever meter) react at once. Options that reach the shooter through the
// loader's shooter reference read their default and write nothing while there is no shooter.
// RequiredUnits refuses values below 1: a meter of capacity 0 would count as full on every point.

#include "game/crowd/PlayerFever.h"
#include "game/debug/DebugPanel.h"

#include <cstdint>
#include <functional>
#include <string>

class PlayerFever;

namespace varnock::debug
{
class DebugOptions
{
public:
    static DebugOptions& Current();
    // Registers Current with the panel's registry; running it again changes nothing.
    static void OnStartup();

    float UnitsSize() const;
    void SetUnitsSize(float size);
    int32_t SkinID() const;
    void SetSkinID(int32_t id);
    int32_t EnvironmentID() const;
    void SetEnvironmentID(int32_t id);
    PlayerFever::FeverChargeType FeverChargeType() const;
    void SetFeverChargeType(PlayerFever::FeverChargeType type);
    int32_t RequiredUnits() const;
    void SetRequiredUnits(int32_t units); // below 1: refused
    void AddCurrency();

    // Raised by OnPropertyChanged (the option setters do not call it).
    std::function<void(DebugOptions&, const std::string&)> PropertyChanged;
    // The data-binding contract's notification: (sender, property name).
    std::function<void(const void*, const std::string&)> BindingPropertyChanged;
    void OnPropertyChanged(const std::string& propertyName);

    const DebugOptionContainer& Container() const { return m_Container; }

private:
    DebugOptions();
    PlayerFever* Fever() const;
    DebugOptionContainer m_Container;
};
} // namespace varnock::debug
