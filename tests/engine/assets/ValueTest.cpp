// How each kind of field value is read, and what is reported when it cannot be: one component
// field per case, in a one-object prefab.
#include "TestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using test::TestMover;

namespace
{
// One row of the table below. A row either reads fine, with a null fault and a check to run on the
// loaded mover, or fails, with a fault fragment and a null check. The test calls check only when
// fault is null, so a row that reads fine must have one.
struct Case
{
    const char* field;
    // Raw JSON text, so a string value carries its own quotes.
    std::string json;
    const char* fault;                           // fragment of the one expected fault; null: reads fine
    const char* pointer;                         // below the field's own pointer
    std::function<bool(const TestMover&)> check; // for values that read fine
};

// Puts the row's field on a TestMover, which must stay the first component because the expected
// pointers start with /root/components/0. The ids "mover" and "target" are there for the rows that
// refer to a component; the TestTarget is what m_Goal and m_Targets can point to.
std::string Prefab(const Case& c)
{
    return std::string(R"({"root": {"components": [{"type": "TestMover", "id": "mover", ")") + c.field + "\": " + c.json +
           "}, {\"type\": \"TestTarget\", \"id\": \"target\"}]}}";
}

// A JSON array of `count` copies of `element`.
std::string Many(const char* element, int count)
{
    // The separator goes before each element but the first: two copies of "0" give [0, 0], and a
    // count of 0 gives [].
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::string(element);
    return text + "]";
}

// Several rows sit on an edge. 4294967295 would become -1 if it were narrowed to int before the
// range check, so its fault must still show the number as written. The alpha byte 80 in
// "#FF000080" is 128 of 255, and a colour of three numbers gets alpha 1. A turn of 90 degrees
// about y carries the z axis onto x. The m_Force keys (0, 0) and (2, 4) have flat tangents, so the
// curve is at 2 half-way.
const Case kCases[] = {
    {"m_BaseSpeed", "2.5", nullptr, "", [](const TestMover& m) { return m.m_BaseSpeed == 2.5f; }},
    {"m_BaseSpeed", "\"2\"", "the string \"2\"", "", nullptr},
    {"m_BaseSpeed", "1e300", "out of range", "", nullptr},
    {"m_Count", "3.0", nullptr, "", [](const TestMover& m) { return m.m_Count == 3; }},
    {"m_Count", "3.5", "the number 3.5", "", nullptr},
    {"m_Count", "3000000000", "out of range", "", nullptr},
    {"m_Count", "true", "true", "", nullptr},
    {"m_Small", "-1", "the number -1", "", nullptr},
    {"m_Loop", "1", "the number 1", "", nullptr},
    {"m_Label", "\"gun\"", nullptr, "", [](const TestMover& m) { return m.m_Label == "gun"; }},
    {"m_Label", "\"" + std::string(5000, 'x') + "\"", "a string of 5000 bytes", "", nullptr},
    {"m_Lanes", "20000", nullptr, "", [](const TestMover& m) { return m.m_Lanes == 20000; }},
    {"m_Lanes", "100000000", "the number 100000000, out of range", "", nullptr},
    {"m_Lanes", "4294967295", "the number 4294967295, out of range", "", nullptr},
    {"m_Lanes", "0", "the number 0, out of range", "", nullptr},
    {"m_Gains", "[0.5, 10]", nullptr, "", [](const TestMover& m) { return m.m_Gains.size() == 2; }},
    {"m_Gains", "[1, 11]", "the number 11, out of range", "/1", nullptr},
    {"m_Path", Many("[0, 0, 0]", 10001), "an array of 10001 elements", "", nullptr},
    {"m_Mode", "\"JUMP\"", nullptr, "", [](const TestMover& m) { return m.m_Mode == test::ETestMode::JUMP; }},
    {"m_Mode", "2", "the number 2", "", nullptr},
    {"m_Tint", "\"#FF000080\"", nullptr, "",
     [](const TestMover& m) { return m.m_Tint.r == 1.0f && m.m_Tint.g == 0.0f && std::fabs(m.m_Tint.a - 128.0f / 255.0f) < 1e-6f; }},
    {"m_Tint", "[0.5, 0.25, 0]", nullptr, "", [](const TestMover& m) { return m.m_Tint.g == 0.25f && m.m_Tint.a == 1.0f; }},
    {"m_Tint", "\"#GG0000\"", "the string \"#GG0000\"", "", nullptr},
    {"m_Tint", "[1, 2]", "an array of 2", "", nullptr},
    {"m_Size", "[1, 2]", nullptr, "", [](const TestMover& m) { return m.m_Size.y == 2.0f; }},
    {"m_Cell", "[1, 2]", nullptr, "", [](const TestMover& m) { return m.m_Cell.x == 1 && m.m_Cell.y == 2; }},
    {"m_Cell", "[1.5, 2]", "the number 1.5", "/0", nullptr},
    {"m_Cell", "[2147483647, 0]", "the number 2147483647, out of range", "/0", nullptr},
    {"m_Turn", "[0, 90, 0]", nullptr, "",
     [](const TestMover& m) { return std::fabs((m.m_Turn * Vector3(0, 0, 1)).x - 1.0f) < 1e-5f; }},
    {"m_Pair", "[1, 2, 3]", "an array of 3 elements", "", nullptr},
    {"m_Path", "[[0, 0, 0], [1, 2, 3]]", nullptr, "", [](const TestMover& m) { return m.m_Path.size() == 2 && m.m_Path[1].z == 3.0f; }},
    {"m_Path", "[[0, 0, 0], [0, 0]]", "an array of 2", "/1", nullptr},
    {"m_Path", "{}", "an object", "", nullptr},
    {"m_Curve", R"({"keys": [{"time": 0, "value": 1, "inTangent": 2}, {"time": 1, "value": 0, "outTangent": "Infinity"}]})",
     nullptr, "",
     [](const TestMover& m) {
         // JSON has no literal for infinity, so the tangent is written as the string "Infinity".
         return m.m_Curve.keys.size() == 2 && m.m_Curve.keys[0].inTangent == 2.0f && std::isinf(m.m_Curve.keys[1].outTangent);
     }},
    {"m_Force", R"({"keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 2, "value": 4, "inTangent": 0}]})", nullptr, "",
     [](const TestMover& m) { return m.m_Force.keys.size() == 2 && std::fabs(m.m_Force.Evaluate(1.0f) - 2.0f) < 1e-4f; }},
    {"m_Force", R"({"keys": []})", nullptr, "", [](const TestMover& m) { return m.m_Force.keys.empty(); }},
    {"m_Curve", R"({"keys": [{"time": 0}]})", "a key without \"time\" or \"value\"", "/keys/0", nullptr},
    {"m_Curve", R"({"keys": [], "points": []})", "unknown curve property \"points\"", "/points", nullptr},
    {"m_Band", R"({"m_MinLevel": 1, "m_Bogus": 2})", "unknown field \"m_Bogus\" of TestRecord", "/m_Bogus", nullptr},
    {"m_Band", R"({"m_MinLevel": 1, "m_MaxLevel": 3})", nullptr, "", [](const TestMover& m) { return m.m_Band.m_MaxLevel == 3; }},
    {"m_Target", "null", nullptr, "", [](const TestMover& m) { return !m.m_Target; }},
    {"m_Target", R"({"object": "x", "asset": "y"})", "an object with 2 keys", "", nullptr},
    {"m_Target", R"({"thing": "x"})", "a reference of unknown kind \"thing\"", "", nullptr},
    {"m_Target", R"({"object": 3})", "the number 3", "/object", nullptr},
    {"m_Target", R"("Barrel")", "the string \"Barrel\"", "", nullptr},
    {"m_Data", R"({"prefab": "Self"})", "a GameObject without a TestData", "", nullptr},
    {"m_Data", R"({"asset": "Pool"})", "a reference to \"Pool\", a TestPool", "", nullptr},
    {"m_Muzzle", R"({"component": "mover"})", "a reference to \"GameObject\", a TestMover", "", nullptr},
    {"m_Goal", R"({"component": "target"})", nullptr, "", [](const TestMover& m) { return m.m_Goal && m.m_Goal->Points() == 1; }},
    {"m_Goal", R"({"asset": "Data"})", "a TestData", "", nullptr},
    {"m_Targets", R"([{"component": "target"}, null, {"object": "nobody"}])", "no object with local id \"nobody\"", "/2", nullptr},
};
} // namespace

// Loads each row into a database of its own, so no fault or name from one row reaches the next,
// and then takes the branch for values that read fine or the one for faults.
TEST(FieldValues, EachKindReadsOrReportsWhereAndWhat)
{
    for (const Case& c : kCases)
    {
        // Names the row in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        AssetDatabase db;
        // Data and Pool give the reference rows an asset of the right and of the wrong type to
        // name. Pool has to set m_Prefab, or its own validation would add a fault to every row.
        ContentFaults faults = db.LoadFiles({
            {"prefabs/Self.json", Prefab(c)},
            {"assets/Data.json", R"({"type": "TestData"})"},
            {"assets/Pool.json", R"({"type": "TestPool", "m_Prefab": {"prefab": "Self"}})"},
        });
        if (!c.fault)
        {
            // Stops the test here on a fault, before the prefab is looked up and dereferenced. The
            // message is built only on failure, when front() has an element to return.
            ASSERT_TRUE(faults.empty()) << faults.front().ToString();
            const TestMover* mover = db.FindPrefab("Self")->GetComponent<TestMover>();
            EXPECT_TRUE(c.check(*mover));
            continue;
        }
        // Exactly one: a bad value must not bring further faults with it. The message tests for an
        // empty list first, as back() needs an element.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Self.json");
        // For m_Gains = [1, 11] this is /root/components/0/m_Gains/1: the field's own pointer,
        // then the row's part for the element inside it.
        EXPECT_EQ(faults[0].pointer, std::string("/root/components/0/") + c.field + c.pointer);
        // Only a fragment has to match, so the wording around it can change without touching the
        // table.
        EXPECT_NE(faults[0].problem.find(c.fault), std::string::npos) << faults[0].ToString();
        // A fault must also say what would have been accepted, whatever the words.
        EXPECT_FALSE(faults[0].expected.empty());
    }
}

// The same check for the keys of an object rather than of a component's fields: name, active,
// layer, transform, components and children.
TEST(FieldValues, ObjectPropertiesAreCheckedToo)
{
    const struct
    {
        const char* node;
        // A whole pointer from the top of the file, unlike Case::pointer, which starts below the
        // field.
        const char* pointer;
        const char* fault;
    } cases[] = {
        {R"({"name": 3})", "/root/name", "the number 3"},
        {R"({"active": "no"})", "/root/active", "the string \"no\""},
        {R"({"layer": 8})", "/root/layer", "the number 8"},
        {R"({"transform": {"position": [0, 0]}})", "/root/transform/position", "an array of 2"},
        {R"({"transform": {"skew": [0, 0, 0]}})", "/root/transform/skew", "unknown transform property"},
        {R"({"components": {}})", "/root/components", "an object"},
        {R"({"components": [{"type": "Transform"}]})", "/root/components/0/type", "unknown component type \"Transform\""},
        {R"({"components": [{"type": "TestData"}]})", "/root/components/0/type", "not a component type"},
        {R"({"components": [{"type": "TestTarget", "enabled": 0}]})", "/root/components/0/enabled", "the number 0"},
        {R"({"children": [3]})", "/root/children/0", "the number 3"},
        // Keys with "/" and "~" are escaped in pointers as "~1" and "~0".
        {R"({"components": [{"type": "TestTarget", "a/b~c": 1}]})", "/root/components/0/a~1b~0c", "unknown field \"a/b~c\""},
        {R"({"children": [{"prefab": "Self"}]})", "/root/children/0/prefab", "placed inside itself"},
    };
    for (const auto& c : cases)
    {
        // The node alone identifies the row.
        SCOPED_TRACE(c.node);
        AssetDatabase db;
        // The node becomes the root of the prefab, as in {"root": {"layer": 8}}. The file has to
        // be called Self, because the last row places a prefab of that name inside itself.
        ContentFaults faults = db.LoadFiles({{"prefabs/Self.json", std::string(R"({"root": )") + c.node + "}"}});
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].pointer, c.pointer);
        // find returns npos when the fragment is absent; the whole fault is then printed.
        EXPECT_NE(faults[0].problem.find(c.fault), std::string::npos) << faults[0].ToString();
    }
}
