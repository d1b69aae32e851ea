/*
 * Binds the fields of one kind of enemy wave and validates them, with one helper that applies the
 * same rule to the size range and the wait range.
 */
#include "game/opponents/UnitWaveData.h"

#include <string>

namespace
{
// The sign is tested first, so [-1, -2] is reported once, as negative, and not also as inverted.
// Equal ends pass: [1, 1] is a valid range that always yields 1. The fault text quotes both ends
// as written.
void CheckRange(const engine::Vector2& range, const char* pointer, const char* what, engine::Validation& v)
{
    const std::string written = "[" + engine::FaultNumber(range.x) + ", " + engine::FaultNumber(range.y) + "]";
    if (range.x < 0.0f || range.y < 0.0f)
        v.Fault(pointer, std::string("a negative ") + what + " " + written, "a range of values 0 or more");
    else if (range.x > range.y)
        v.Fault(pointer, std::string("an inverted ") + what + " " + written, "a minimum no larger than the maximum");
}
} // namespace

void UnitWaveData::DescribeFields(engine::TypeBuilder<UnitWaveData>& t)
{
    t.Field("m_MinMaxWaveSizeMultiplier", &UnitWaveData::m_MinMaxWaveSizeMultiplier);
    t.Field("m_ShotSpeed", &UnitWaveData::m_ShotSpeed);
    t.Field("m_MinMaxWaitTime", &UnitWaveData::m_MinMaxWaitTime);
    t.Validate([](const UnitWaveData& w, engine::Validation& v) {
        CheckRange(w.m_MinMaxWaveSizeMultiplier, "/m_MinMaxWaveSizeMultiplier", "wave size range", v);
        CheckRange(w.m_MinMaxWaitTime, "/m_MinMaxWaitTime", "wait range", v);
        if (w.m_ShotSpeed <= 0.0f)
            v.Fault("/m_ShotSpeed", "a shot speed of " + engine::FaultNumber(w.m_ShotSpeed) + " s",
                    "seconds between two sending passes, above 0");
    });
}
VARNOCK_REGISTER_ASSET(UnitWaveData, "UnitWaveData");
