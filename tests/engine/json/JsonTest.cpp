/*
 * Checks JSON parsing and the reading and writing of records, structs whose listed fields become
 * JSON keys. Text goes through ParseJson into a Json tree, or through ParseJsonRecord straight
 * into a struct that already holds its defaults. Failures are reported by a false return and an
 * error string, and the tests look for a fragment of that string, so wording outside the fragment
 * may change freely. The sample records cover integers, floats, enums, vectors, colours, curves
 * and nested arrays, with defaults that are mostly not zero, so that a field left alone can be
 * told from one that was cleared.
 */
#include "engine/json/Json.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace recordtest
{
enum class Side
{
    Player = 0,
    Enemy = 1,
};

struct Spawn
{
    Vector3 position{0.0f};
    float delay = 0.5f;
    Side side = Side::Enemy;

    friend bool operator==(const Spawn&, const Spawn&) = default;
};
// The names listed here serve as the JSON keys too, so renaming a member changes the format that
// is read and written.
VARNOCK_JSON_RECORD(Spawn, position, delay, side)

struct Wave
{
    std::string name = "wave";
    int count = 3;
    bool boss = false;
    Vector2 minMaxWaitTime{1.0f, 2.0f};
    Vector2Int cell{0, 0};
    Quaternion heading = QuaternionIdentity;
    Color tint;
    AnimationCurve fatigue;
    std::vector<Spawn> spawns;
    // An 8-bit field, so reading has to enforce 0 to 255 instead of letting 256 wrap round to 0.
    uint8_t priority = 1;

    // Compares every member, so the round-trip test notices any field that was not carried over.
    friend bool operator==(const Wave&, const Wave&) = default;
};
VARNOCK_JSON_RECORD(Wave, name, count, boss, minMaxWaitTime, cell, heading, tint, fatigue, spawns, priority)

class Hidden
{
public:
    int Value() const { return m_Value; }

private:
    int m_Value = 7;
    // Placed inside the class, which lets the generated conversions reach a private member.
    VARNOCK_JSON_RECORD_FRIEND(Hidden, m_Value)
};
} // namespace recordtest

using recordtest::Wave;

TEST(Json, ParseErrorsSayWhereAndWhat)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"truncated", "{\"a\": [1, 2",
         "line 1, column 12: syntax error while parsing array - unexpected end"},
        {"second line", "{\n  \"a\": tru\n}", "line 2, column"},
        {"trailing garbage", "{} x", "line 1, column 4"},
        {"empty", "", "line 1, column 1"},
        {"duplicate key", "{\"a\": {\"b\": 1, \"b\": 2}}", "duplicate key \"b\" in the object at /a"},
        {"duplicate key lines", "{\n  \"a\": 1,\n  \"a\": 2\n}", "line 3, column 5: duplicate key \"a\" in the object at / (lines 2 and 3)"},
        {"too large", "[1, 2e400]", "line 1, column"},
        {"deep", std::string(1000, '[') + std::string(1000, ']'), "nesting deeper than 256"},
        {"bad bytes", std::string("[\"\xff\"]"), "\\xff"},
    };
    for (const Case& c : cases)
    {
        // Starts as an object so that the null check below proves a failed parse resets the
        // output.
        Json out = Json::object();
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, out, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(out.is_null()) << c.name;
    }
    Json ok;
    std::string error;
    ASSERT_TRUE(ParseJson("{\"a\": [1, {\"b\": null}], \"c\": \"\\u00fc\"}", ok, error)) << error;
    // The escape for ü has to arrive as its two UTF-8 bytes, C3 BC.
    EXPECT_EQ(ok["c"], "\xc3\xbc");
    EXPECT_TRUE(ok["a"][1]["b"].is_null());
}

TEST(Json, RecordsRoundTripThroughText)
{
    Wave w;
    w.name = "Wave \"3\" — 日本";
    w.count = -12;
    w.boss = true;
    w.minMaxWaitTime = {0.25f, 4.5f};
    w.cell = {-3, 9};
    w.heading = Euler(0, 90, 0);
    w.tint = Color{0.5f, 0.25f, 1.0f, 0.75f};
    // The infinite outgoing tangent makes a stepped key. JSON has no number for infinity, so it
    // travels as the string "Infinity", which the last check looks for.
    w.fatigue =
        AnimationCurve({Keyframe{0, 1, 0, std::numeric_limits<float>::infinity()}, Keyframe{1, 0, -1, 0}});
    w.spawns = {recordtest::Spawn{{1, 2, 3}, 0.1f, recordtest::Side::Player}, recordtest::Spawn{}};
    // Above 127, so it would come back negative if it were handled as a signed byte.
    w.priority = 200;

    std::string text = ToJson(w).dump(2);
    Wave back;
    back.spawns.clear();
    std::string error;
    ASSERT_TRUE(ParseJsonRecord(text, back, error)) << error << "\n" << text;
    // Exact equality, floats included: the text has to carry enough digits to restore the same
    // values.
    EXPECT_EQ(back, w);
    EXPECT_NE(text.find("\"Infinity\""), std::string::npos); // the stepped tangent survives
}

TEST(Json, MissingFieldsKeepTheirDefaultsAndShortFormsRead)
{
    Wave w;
    std::string error;
    // Exercises the short forms: a hex string for the colour, plain arrays for vector and
    // quaternion, and a bare array of keys for the curve. The unknown "extra" is ignored under the
    // default options.
    ASSERT_TRUE(ParseJsonRecord(R"({"count": 5, "tint": "#ff800080", "minMaxWaitTime": [3, 4],
                                    "heading": [0, 0, 0, 1], "fatigue": [{"time": 0, "value": 2}],
                                    "spawns": [{"position": {"x": 1, "y": 2, "z": 3}}], "extra": 1})",
                                w, error))
        << error;
    EXPECT_EQ(w.count, 5);
    EXPECT_EQ(w.name, "wave");
    // The hex pairs run r, g, b, a. Both g and a are 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(w.tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(w.tint.a, 128.0f / 255.0f);
    EXPECT_EQ(w.minMaxWaitTime, Vector2(3, 4));
    // A curve with a single key has the same value at any time.
    EXPECT_FLOAT_EQ(w.fatigue.Evaluate(0.7f), 2.0f);
    ASSERT_EQ(w.spawns.size(), 1u);
    // A record inside an array also begins with its own defaults, so giving only a position leaves
    // delay and side as declared.
    EXPECT_FLOAT_EQ(w.spawns[0].delay, 0.5f);
    EXPECT_EQ(w.spawns[0].side, recordtest::Side::Enemy);

    recordtest::Hidden h;
    ASSERT_TRUE(ParseJsonRecord(R"({"m_Value": 41})", h, error)) << error;
    EXPECT_EQ(h.Value(), 41);
    EXPECT_EQ(ToJson(h).dump(), R"({"m_Value":41})");
}

TEST(Json, ABadFieldIsNamedByItsPointerAndNothingChanges)
{
    struct Case
    {
        const char* text;
        const char* says;
    };
    // Each path points to the exact value at fault, with array positions counted from 0, so
    // "/spawns/1/position/z" is in the second spawn. 3000000000 passes the 32-bit maximum, and
    // 1e39 fits a double but not a float, whose limit is about 3.4e38.
    const Case cases[] = {
        {R"({"count": "three"})",
         "/count: expected an integer from -2147483648 to 2147483647, found the string \"three\""},
        {R"({"count": 3000000000})", "/count: expected an integer"},
        {R"({"count": 2.5})", "/count: expected an integer"},
        {R"({"priority": 256})", "/priority: expected an integer from 0 to 255"},
        {R"({"priority": -1})", "/priority: expected an integer from 0 to 255"},
        {R"({"boss": 1})", "/boss: expected true or false"},
        {R"({"minMaxWaitTime": {"x": 1}})", "/minMaxWaitTime/y: missing"},
        {R"({"minMaxWaitTime": [1, 2, 3]})", "/minMaxWaitTime: expected 2 numbers"},
        {R"({"cell": {"x": 1.5, "y": 0}})", "/cell/x: expected an integer"},
        {R"({"heading": {"x": 0, "y": 0, "z": 0, "w": null}})", "/heading/w: expected a number, found null"},
        {R"({"tint": "#12345"})", "/tint: expected a colour"},
        {R"({"tint": {"r": 1, "g": 1}})", "/tint/b: missing"},
        {R"({"fatigue": {"keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}})",
         "/fatigue/keys/1: keys must be in time order"},
        {R"({"fatigue": {"keys": [{"time": 0, "value": 0, "inTangent": "up"}]}})",
         "/fatigue/keys/0/inTangent"},
        {R"({"spawns": [{}, {"position": {"x": 1, "y": 2, "z": "3"}}]})",
         "/spawns/1/position/z: expected a number"},
        {R"({"spawns": [{"delay": 1e39}]})", "/spawns/0/delay: the number 1e+39 is too large"},
        {R"({"spawns": {"delay": 1}})", "/spawns: expected an array, found an object"},
        {R"([1, 2])", "/: expected an object, found an array"},
    };
    for (const Case& c : cases)
    {
        Wave w;
        // Set to something other than the default, so that a failed read which reset or replaced
        // the record would show as well.
        w.name = "untouched";
        std::string error;
        EXPECT_FALSE(ParseJsonRecord(c.text, w, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n  got: " << error;
        EXPECT_EQ(w.name, "untouched");
        EXPECT_EQ(w.count, 3);
    }

    Wave strict;
    std::string error;
    JsonReadOptions options;
    // Off by default, as the accepted "extra" field above shows. Switched on, it turns a misspelt
    // key into an error instead of a silently kept default.
    options.rejectUnknownFields = true;
    EXPECT_FALSE(ParseJsonRecord(R"({"count": 1, "cuont": 2})", strict, error, options));
    EXPECT_NE(error.find("/cuont: unknown field"), std::string::npos) << error;
}

TEST(Json, ValueTypesConvertBothWays)
{
    Json j = Vector3(1, 2, 3);
    // Whole floats are written with a fraction, which keeps them apart from the integers of the
    // Int vectors.
    EXPECT_EQ(j.dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(j.get<Vector3>(), Vector3(1, 2, 3));
    EXPECT_EQ(Json(Vector4(1, 2, 3, 4)).get<Vector4>(), Vector4(1, 2, 3, 4));
    EXPECT_EQ(Json(Vector3Int(-1, 0, 5)).get<Vector3Int>(), Vector3Int(-1, 0, 5));
    Quaternion q = Euler(10, 20, 30);
    // Exact comparison works because widening a float to a double and narrowing it again loses
    // nothing.
    EXPECT_EQ(Json(q).get<Quaternion>(), q);
    Color c{0.1f, 0.2f, 0.3f, 0.4f};
    Color back;
    std::string error;
    // Reports failure by return value and message, so it also serves builds without exceptions,
    // where the throwing get below is compiled out.
    ASSERT_TRUE(ReadJson(Json(c), back, error)) << error;
    EXPECT_EQ(back, c);
#if defined(__cpp_exceptions)
    EXPECT_THROW(Json::parse(R"({"x": 1})").get<Vector3>(), Json::exception);
#endif
}
