#pragma once
// CurrencyData: the starting amount of the soft currency, a loadable resource named "CurrencyData"
// (the file name of c_ResourceFilePath without its extension).

#include "game/foundation/DataAsset.h"

#include <cstdint>
#include <string>

class CurrencyData : public DataAsset
{
public:
    static constexpr const char* c_ResourceFilePath = "Assets/Incremental/Resources/CurrencyData.asset";

    int32_t m_BaseAmount = 100;
    int32_t BaseAmount() const { return m_BaseAmount; }

    // The resource's name: "CurrencyData".
    static std::string ResourceName();
    // The loaded resource, or null when the content has none.
    static CurrencyData* Load();
    // Where Load() looks until the content database provides resources (tests and the host set
    // it; null clears it). Not owned.
    static void SetResource(CurrencyData* resource);

    std::unique_ptr<DataAsset> Clone() const override { return std::make_unique<CurrencyData>(*this); }
};
