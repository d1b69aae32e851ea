#pragma once
// CurrencyData: the starting amount of the soft currency, a loadable resource named "CurrencyData"
// (the file name of c_ResourceFilePath without its extension).

#include "engine/assets/Assets.h"

#include <cstdint>
#include <string>

class CurrencyData : public engine::Asset
{
    VARNOCK_FIELDS(CurrencyData);

public:
    static constexpr const char* c_ResourceFilePath = "Assets/Incremental/Resources/CurrencyData.asset";

    int32_t m_BaseAmount = 100;
    int32_t BaseAmount() const { return m_BaseAmount; }

    // The resource's name: "CurrencyData".
    static std::string ResourceName();
    // The resource in the installed content database (engine::Resources), or null when there is
    // none.
    static CurrencyData* Load();
};
