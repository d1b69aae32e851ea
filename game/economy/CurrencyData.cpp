#include "game/economy/CurrencyData.h"

#include "engine/core/Object.h"

#include <filesystem>

namespace
{
engine::Ref<CurrencyData> s_Resource;
}

std::string CurrencyData::ResourceName()
{
    return std::filesystem::path(c_ResourceFilePath).stem().string();
}

CurrencyData* CurrencyData::Load()
{
    return s_Resource.Get();
}

void CurrencyData::SetResource(CurrencyData* resource)
{
    s_Resource = resource;
}
