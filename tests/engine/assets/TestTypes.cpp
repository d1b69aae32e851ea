/*
 * Binds the JSON keys of content files to the members of the test types, so that the engine's
 * loader can fill them. Each DescribeFields lists its fields on a TypeBuilder, and the macro that
 * follows registers the type under the name content uses for it. Where a filled value can still be
 * wrong as a whole, a Validate callback checks it and reports a Fault with a pointer that starts
 * at the type's own field, since a record may sit inside another object.
 */
#include "TestTypes.h"

namespace test
{
// Content gives a mode by these strings: "JUMP" reads as ETestMode::JUMP, while the number 2 is a
// fault.
VARNOCK_REGISTER_ENUM(ETestMode, {"IDLE", ETestMode::IDLE}, {"RUN", ETestMode::RUN}, {"JUMP", ETestMode::JUMP});

void TestRecord::DescribeFields(engine::TypeBuilder<TestRecord>& t)
{
    t.Field("m_MinLevel", &TestRecord::m_MinLevel);
    t.Field("m_MaxLevel", &TestRecord::m_MaxLevel);
    t.Field("m_Names", &TestRecord::m_Names);
    t.Validate([](const TestRecord& r, engine::Validation& v) {
        // An m_MaxLevel of -1 leaves the band open, so the defaults 0 and -1 pass. Levels 1 and 3
        // pass too; 1 and 1 do not, as the upper level must be strictly greater.
        if (r.m_MaxLevel != -1 && r.m_MaxLevel <= r.m_MinLevel)
            v.Fault("/m_MaxLevel", "an empty band", "m_MaxLevel above m_MinLevel, or -1");
    });
}
VARNOCK_REGISTER_RECORD(TestRecord, "TestRecord");

void TestData::DescribeFields(engine::TypeBuilder<TestData>& t)
{
    t.Field("m_Amount", &TestData::m_Amount);
    t.Field("m_Multipliers", &TestData::m_Multipliers);
    t.Field("m_Bands", &TestData::m_Bands);
    t.Field("m_Next", &TestData::m_Next);
    t.Validate([](const TestData& d, engine::Validation& v) {
        // Goes on after a fault, so {1, 0.5, 0.2} is reported twice, at /m_Multipliers/1 and
        // /m_Multipliers/2. An empty list passes.
        for (std::size_t i = 0; i < d.m_Multipliers.size(); ++i)
            if (d.m_Multipliers[i] < 1.0f)
                v.Fault("/m_Multipliers/" + std::to_string(i), "a gate multiplier below 1", "a multiplier of 1 or more");
    });
}
VARNOCK_REGISTER_ASSET(TestData, "TestData");

void TestPool::DescribeFields(engine::TypeBuilder<TestPool>& t)
{
    t.Field("m_Prefab", &TestPool::m_Prefab);
    t.Field("m_Size", &TestPool::m_Size);
    t.Validate([](const TestPool& p, engine::Validation& v) {
        if (!p.m_Prefab)
            v.Fault("/m_Prefab", "a pool without a prefab", "a reference {\"prefab\": name}");
    });
}
VARNOCK_REGISTER_ASSET(TestPool, "TestPool");

void TestTarget::DescribeFields(engine::TypeBuilder<TestTarget>& t) { t.Field("m_Points", &TestTarget::m_Points); }
VARNOCK_REGISTER_COMPONENT(TestTarget, "TestTarget");

void TestMover::Awake()
{
    // Tells a mover that woke without a target from one that never woke; m_AwakeSawTarget is false
    // in both cases.
    m_Awoken = true;
    m_AwakeSawTarget = static_cast<bool>(m_Target);
}

void TestMover::DescribeFields(engine::TypeBuilder<TestMover>& t)
{
    t.Field("m_BaseSpeed", &TestMover::m_BaseSpeed);
    t.Field("m_Count", &TestMover::m_Count);
    // The braces are inclusive bounds: 20000 reads, 0 is a fault.
    t.Field("m_Lanes", &TestMover::m_Lanes, {1, 20000});
    // On a list the bounds hold for each element, so [1, 11] is reported at /1.
    t.Field("m_Gains", &TestMover::m_Gains, {0.5f, 10.0f});
    t.Field("m_Small", &TestMover::m_Small);
    t.Field("m_Loop", &TestMover::m_Loop);
    t.Field("m_Label", &TestMover::m_Label);
    t.Field("m_Mode", &TestMover::m_Mode);
    t.Field("m_Size", &TestMover::m_Size);
    t.Field("m_Offset", &TestMover::m_Offset);
    t.Field("m_Cell", &TestMover::m_Cell);
    t.Field("m_Turn", &TestMover::m_Turn);
    t.Field("m_Tint", &TestMover::m_Tint);
    t.Field("m_Curve", &TestMover::m_Curve);
    t.Field("m_Force", &TestMover::m_Force);
    t.Field("m_Path", &TestMover::m_Path);
    t.Field("m_Pair", &TestMover::m_Pair);
    t.Field("m_Band", &TestMover::m_Band);
    t.Field("m_Target", &TestMover::m_Target);
    t.Field("m_Muzzle", &TestMover::m_Muzzle);
    t.Field("m_Partner", &TestMover::m_Partner);
    t.Field("m_Goal", &TestMover::m_Goal);
    t.Field("m_Data", &TestMover::m_Data);
    t.Field("m_Spawn", &TestMover::m_Spawn);
    t.Field("m_Targets", &TestMover::m_Targets);
}
VARNOCK_REGISTER_COMPONENT(TestMover, "TestMover");

void TestAttackable::DescribeFields(engine::TypeBuilder<TestAttackable>& t)
{
    t.Field("m_MaxLife", &TestAttackable::m_MaxLife);
    t.Validate([](const TestAttackable& a, engine::Validation& v) {
        if (a.m_MaxLife == 0)
            v.Fault("/m_MaxLife", "a life of 0", "a positive life, or a negative one for no life");
    });
}
VARNOCK_REGISTER_COMPONENT(TestAttackable, "TestAttackable");

void TestBlock::DescribeFields(engine::TypeBuilder<TestBlock>& t)
{
    // Brings in the base's m_MaxLife, which therefore is not listed again here.
    t.Base<TestAttackable>();
    t.Field("m_Mass", &TestBlock::m_Mass);
}
VARNOCK_REGISTER_COMPONENT(TestBlock, "TestBlock");
} // namespace test
