#pragma once
// How a field of each C++ type is read from JSON. ReadValue<V> picks the reader from the type:
//
//   bool                      true / false
//   integers                  a whole number within the type's range
//   float, double             a number
//   std::string               a string
//   enumerations              a member name, "ROUND_PLAY" (the type registers its names, Enums)
//   Vector2/3/4, Vector2Int/3Int   [x, y(, z(, w))]
//   Quaternion                Euler degrees [x, y, z]
//   Color                     [r, g, b] or [r, g, b, a], components 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   curves (AnimationCurve)   {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}, times rising
//   std::vector<T>, std::array<T, N>   an array of T
//   Ref<T>                    null, {"object": id}, {"component": id}, {"asset": name} or {"prefab": name}
//   records                   an object of the record's registered fields
//
// A value that cannot be read is reported through the context and leaves the field untouched.

#include "engine/assets/ReadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine
{
namespace detail
{
template <class V>
struct IsRef : std::false_type
{
};
template <class T>
struct IsRef<Ref<T>> : std::true_type
{
    using Target = T;
};
template <class V>
struct IsVector : std::false_type
{
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type
{
    using Element = T;
};
template <class V>
struct IsArray : std::false_type
{
};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type
{
    using Element = T;
    static constexpr std::size_t size = N;
};

// A curve: a `keys` list whose elements carry time, value, inTangent and outTangent.
template <class C>
concept CurveLike = requires(C c) {
    c.keys.clear();
    c.keys.back().time;
    c.keys.back().value;
    c.keys.back().inTangent;
    c.keys.back().outTangent;
};

bool ReadBool(bool& out, const nlohmann::json& j, ReadContext& c);
bool ReadInteger(int64_t& out, int64_t min, int64_t max, const nlohmann::json& j, ReadContext& c);
bool ReadUnsigned(uint64_t& out, uint64_t max, const nlohmann::json& j, ReadContext& c);
bool ReadFloat(double& out, double limit, const nlohmann::json& j, ReadContext& c);
bool ReadString(std::string& out, const nlohmann::json& j, ReadContext& c);
bool ReadEnum(int64_t& out, std::type_index type, const nlohmann::json& j, ReadContext& c);
// Exactly `count` numbers; `whole` asks for whole numbers.
bool ReadNumbers(float* out, int count, bool whole, const nlohmann::json& j, ReadContext& c);
bool ReadQuaternion(Quaternion& out, const nlohmann::json& j, ReadContext& c);
bool ReadColor(Color& out, const nlohmann::json& j, ReadContext& c);
// Checks that `j` is an array, reporting `expected` otherwise.
bool ExpectArray(const nlohmann::json& j, ReadContext& c, const char* expected);
// One curve key: {"time", "value", "inTangent", "outTangent"} (tangents default to 0).
bool ReadCurveKey(float& time, float& value, float& inTangent, float& outTangent, const nlohmann::json& j,
                  ReadContext& c);
bool ExpectCurve(const nlohmann::json& j, ReadContext& c);

// The object a reference names, or null (with a fault) when it cannot be resolved. `container`
// says the target is an object or prefab root, whose components may stand for it.
Object* ReadReferenceTarget(const nlohmann::json& j, ReadContext& c, bool& container);
// `target` itself when `accepts` takes it, else (for containers) the first component of the
// GameObject that `accepts` takes, else null.
Object* FindAccepted(Object* target, bool container, bool (*accepts)(Object*));
void ReportWrongTarget(ReadContext& c, const Object* target, const std::string& wanted);
// The shortest text that reads back as `value`: "0.5", "3".
std::string FormatNumber(double value);
} // namespace detail

template <class V>
void ReadValue(V& out, const nlohmann::json& j, ReadContext& c);

// The values a numeric field may take in content, both ends included (TypeBuilder::Field).
template <class N>
struct FieldRange
{
    static_assert(std::is_arithmetic_v<N>, "a range bounds a number");
    N min;
    N max;
};

// Bounds every field reader applies whatever the field: no text a game shows or names by is
// longer, no list the game walks is longer, and a load stays far from exhausting memory.
inline constexpr std::size_t kMaxTextLength = 4096;
inline constexpr std::size_t kMaxListLength = 10000;

namespace detail
{
// A range bounds a number, or each number of a list.
template <class M>
struct RangedElementOf
{
    using Type = M;
};
template <class E, class A>
struct RangedElementOf<std::vector<E, A>>
{
    using Type = E;
};
template <class M>
using RangedElement = typename RangedElementOf<M>::Type;

// "20,000", "0.5": a bound as a reader writes it.
std::string FormatBound(double value, bool whole);
void ReportOutOfRange(const nlohmann::json& j, ReadContext& c, double min, double max, bool whole);

template <class M, class N>
bool CheckRange(const M& value, const FieldRange<N>& range, const nlohmann::json& j, ReadContext& c)
{
    if constexpr (IsVector<M>::value)
    {
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            PointerScope at(c, i);
            ok = CheckRange(value[i], range, j[i], c) && ok;
        }
        return ok;
    }
    else
    {
        if (value >= range.min && value <= range.max)
            return true;
        ReportOutOfRange(j, c, static_cast<double>(range.min), static_cast<double>(range.max), std::is_integral_v<N>);
        return false;
    }
}
} // namespace detail

// What a value of type V must look like, for messages.
template <class V>
std::string ExpectedText()
{
    using namespace detail;
    if constexpr (std::is_same_v<V, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<V>)
        return "a whole number";
    else if constexpr (std::is_floating_point_v<V>)
        return "a number";
    else if constexpr (std::is_same_v<V, std::string>)
        return "a string";
    else if constexpr (std::is_enum_v<V>)
        return "one of " + Enums::MemberNames(typeid(V));
    else if constexpr (IsRef<V>::value)
        return "a reference to a " + TypeRegistry::NameOf(typeid(typename IsRef<V>::Target)) + " or null";
    else if constexpr (IsVector<V>::value || IsArray<V>::value)
        return "an array";
    else
        return "a " + TypeRegistry::NameOf(typeid(V));
}

template <class V>
void ReadValue(V& out, const nlohmann::json& j, ReadContext& c)
{
    using namespace detail;
    if constexpr (std::is_same_v<V, bool>)
    {
        bool v;
        if (ReadBool(v, j, c))
            out = v;
    }
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>)
    {
        int64_t v;
        if (ReadInteger(v, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), j, c))
            out = static_cast<V>(v);
    }
    else if constexpr (std::is_integral_v<V>)
    {
        uint64_t v;
        if (ReadUnsigned(v, std::numeric_limits<V>::max(), j, c))
            out = static_cast<V>(v);
    }
    else if constexpr (std::is_floating_point_v<V>)
    {
        double v;
        if (ReadFloat(v, static_cast<double>(std::numeric_limits<V>::max()), j, c))
            out = static_cast<V>(v);
    }
    else if constexpr (std::is_same_v<V, std::string>)
        ReadString(out, j, c);
    else if constexpr (std::is_enum_v<V>)
    {
        int64_t v;
        if (ReadEnum(v, typeid(V), j, c))
            out = static_cast<V>(v);
    }
    else if constexpr (std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4>)
    {
        float v[4];
        if (ReadNumbers(v, V::length(), false, j, c))
            for (int i = 0; i < V::length(); ++i)
                out[i] = v[i];
    }
    else if constexpr (std::is_same_v<V, Vector2Int> || std::is_same_v<V, Vector3Int>)
    {
        float v[4];
        if (ReadNumbers(v, V::length(), true, j, c))
            for (int i = 0; i < V::length(); ++i)
                out[i] = static_cast<int>(v[i]);
    }
    else if constexpr (std::is_same_v<V, Quaternion>)
        ReadQuaternion(out, j, c);
    else if constexpr (std::is_same_v<V, Color>)
        ReadColor(out, j, c);
    else if constexpr (IsRef<V>::value)
    {
        using T = typename IsRef<V>::Target;
        bool container = false;
        if (j.is_null())
        {
            out = nullptr;
            return;
        }
        Object* target = ReadReferenceTarget(j, c, container);
        if (!target)
            return;
        Object* accepted = FindAccepted(target, container, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        if (!accepted)
        {
            ReportWrongTarget(c, target, TypeRegistry::NameOf(typeid(T)));
            return;
        }
        out = dynamic_cast<T*>(accepted);
    }
    else if constexpr (IsVector<V>::value)
    {
        using E = typename IsVector<V>::Element;
        if (!ExpectArray(j, c, "an array"))
            return;
        if (j.size() > kMaxListLength)
        {
            c.Fault("an array of " + std::to_string(j.size()) + " elements",
                    "at most " + FormatBound(kMaxListLength, true) + " elements");
            return;
        }
        V result;
        result.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            PointerScope at(c, i);
            E element{};
            ReadValue(element, j[i], c);
            result.push_back(std::move(element));
        }
        out = std::move(result);
    }
    else if constexpr (IsArray<V>::value)
    {
        constexpr std::size_t N = IsArray<V>::size;
        if (!ExpectArray(j, c, "an array"))
            return;
        if (j.size() != N)
        {
            c.Fault("an array of " + std::to_string(j.size()) + " elements",
                    "an array of exactly " + std::to_string(N) + " elements");
            return;
        }
        for (std::size_t i = 0; i < N; ++i)
        {
            PointerScope at(c, i);
            ReadValue(out[i], j[i], c);
        }
    }
    else if constexpr (CurveLike<V>)
    {
        if (!ExpectCurve(j, c))
            return;
        const nlohmann::json& keys = j["keys"];
        V curve = out;
        curve.keys.clear();
        PointerScope atKeys(c, "keys");
        bool ok = true;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            PointerScope at(c, i);
            typename std::remove_reference_t<decltype(curve.keys)>::value_type key{};
            if (!ReadCurveKey(key.time, key.value, key.inTangent, key.outTangent, keys[i], c))
            {
                ok = false;
                continue;
            }
            if (!curve.keys.empty() && key.time < curve.keys.back().time)
            {
                c.Fault("a key at time " + FormatNumber(key.time) + " after a key at time " +
                            FormatNumber(curve.keys.back().time),
                        "keys in rising time order");
                ok = false;
            }
            curve.keys.push_back(key);
        }
        if (ok)
            out = std::move(curve);
    }
    else if constexpr (std::is_class_v<V>)
        ReadRecord(&out, typeid(V), j, c);
    else
        static_assert(sizeof(V) == 0, "this field type cannot be read from content");
}
} // namespace engine
