/*
 * Describes and checks the starting amount, and loads its asset under a name derived from the path
 * constant.
 */
#include "game/economy/CurrencyData.h"


#include <filesystem>

void CurrencyData::DescribeFields(engine::TypeBuilder<CurrencyData>& t)
{
    // The range admits negative numbers; the validator below reports them with its own message.
    t.Field("m_BaseAmount", &CurrencyData::m_BaseAmount, {-1000000000, 1000000000});
    t.Validate([](const CurrencyData& d, engine::Validation& v) {
        if (d.m_BaseAmount < 0)
            v.Fault("/m_BaseAmount", "a negative starting amount", "0 or more");
    });
}
VARNOCK_REGISTER_ASSET(CurrencyData, "CurrencyData");

std::string CurrencyData::ResourceName()
{
    return std::filesystem::path(c_ResourceFilePath).stem().string();
}

CurrencyData* CurrencyData::Load()
{
    return engine::Resources::Load<CurrencyData>(ResourceName());
}
