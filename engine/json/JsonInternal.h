#pragma once
// Part of engine/json/Json.h (include that header): the record reader behind ReadJson, the glm
// serializers and the VARNOCK_JSON_RECORD macro.

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{
// How strictly ReadJson treats a record's object.
struct JsonReadOptions
{
    // A key that names no declared field is an error ("/speeed: unknown field"); by default such
    // keys are ignored so that older builds read newer files.
    bool rejectUnknownFields = false;
};

namespace json_detail
{
// Where the reader is (as a JSON pointer) and the first error it met.
class JsonReader
{
public:
    explicit JsonReader(JsonReadOptions options = {}) : m_Options(options) {}

    const JsonReadOptions& Options() const { return m_Options; }
    // Records `what` at the current location and returns false, for `return r.Fail(…)`.
    bool Fail(const std::string& what);
    std::string Pointer() const;
    const std::string& Error() const { return m_Error; }

    void Push(std::string token) { m_Path.push_back(std::move(token)); }
    void Pop() { m_Path.pop_back(); }

private:
    JsonReadOptions m_Options;
    std::vector<std::string> m_Path;
    std::string m_Error;
};

// The current location names `token` for as long as it lives.
class JsonScope
{
public:
    JsonScope(JsonReader& r, std::string token) : m_Reader(r) { r.Push(std::move(token)); }
    ~JsonScope() { m_Reader.Pop(); }
    JsonScope(const JsonScope&) = delete;
    JsonScope& operator=(const JsonScope&) = delete;

private:
    JsonReader& m_Reader;
};

// "a number", "a string"… for messages; the value itself for short scalars.
std::string Describe(const Json& j);

bool ReadBool(JsonReader& r, const Json& j, bool& out);
bool ReadInteger(JsonReader& r, const Json& j, int64_t minimum, uint64_t maximum, int64_t& out);
bool ReadUnsigned(JsonReader& r, const Json& j, uint64_t maximum, uint64_t& out);
bool ReadDouble(JsonReader& r, const Json& j, double& out);
bool ReadFloat(JsonReader& r, const Json& j, float& out);
bool ReadString(JsonReader& r, const Json& j, std::string& out);
bool ReadQuaternion(JsonReader& r, const Json& j, Quaternion& out);
bool ReadColor(JsonReader& r, const Json& j, Color& out);
bool ReadKeyframe(JsonReader& r, const Json& j, Keyframe& out);
bool ReadCurve(JsonReader& r, const Json& j, AnimationCurve& out);
// Checks `j` is an object with the components `names` (or an array of that many) and hands
// each component to `readComponent(index, value)`.
bool ReadComponents(JsonReader& r, const Json& j, const char* const* names, int count,
                    bool (*readComponent)(JsonReader&, const Json&, void*, int), void* target);

template <class T> struct IsGlmVec : std::false_type
{
};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type
{
};
template <class T> struct IsStdVector : std::false_type
{
};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type
{
};

struct FieldProbe
{
    template <class F> void operator()(const char*, F&) const {}
};
template <class T>
concept JsonRecord = requires(T& t)
{
    VisitJsonFields(t, FieldProbe{});
};

template <class T> inline constexpr bool kAlwaysFalse = false;

template <class T> bool ReadValue(JsonReader& r, const Json& j, T& out);

template <class Record> bool ReadRecord(JsonReader& r, const Json& j, Record& out)
{
    if (!j.is_object())
        return r.Fail("expected an object, found " + Describe(j));
    bool ok = true;
    std::size_t matched = 0;
    VisitJsonFields(out,
                    [&](const char* name, auto& field)
                    {
                        if (!ok)
                            return;
                        auto it = j.find(name);
                        if (it == j.end())
                            return; // missing: the field keeps its default
                        ++matched;
                        JsonScope scope(r, name);
                        ok = ReadValue(r, *it, field);
                    });
    if (ok && r.Options().rejectUnknownFields && matched < j.size())
    {
        std::vector<std::string> names;
        VisitJsonFields(out, [&](const char* name, auto&) { names.emplace_back(name); });
        for (auto it = j.begin(); it != j.end(); ++it)
        {
            bool known = false;
            for (const std::string& n : names)
                known = known || n == it.key();
            if (!known)
            {
                std::string list;
                for (const std::string& n : names)
                    list += (list.empty() ? "" : ", ") + n;
                JsonScope scope(r, it.key());
                return r.Fail("unknown field (the fields are: " + list + ")");
            }
        }
    }
    return ok;
}

template <class T> bool ReadValue(JsonReader& r, const Json& j, T& out)
{
    if constexpr (std::is_same_v<T, bool>)
        return ReadBool(r, j, out);
    else if constexpr (std::is_enum_v<T>)
    {
        using U = std::underlying_type_t<T>;
        U raw{};
        if (!ReadValue(r, j, raw))
            return false;
        out = static_cast<T>(raw);
        return true;
    }
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
    {
        int64_t v = 0;
        if (!ReadInteger(r, j, std::numeric_limits<T>::min(),
                         static_cast<uint64_t>(std::numeric_limits<T>::max()), v))
            return false;
        out = static_cast<T>(v);
        return true;
    }
    else if constexpr (std::is_integral_v<T>)
    {
        uint64_t v = 0;
        if (!ReadUnsigned(r, j, std::numeric_limits<T>::max(), v))
            return false;
        out = static_cast<T>(v);
        return true;
    }
    else if constexpr (std::is_same_v<T, float>)
        return ReadFloat(r, j, out);
    else if constexpr (std::is_same_v<T, double>)
        return ReadDouble(r, j, out);
    else if constexpr (std::is_same_v<T, std::string>)
        return ReadString(r, j, out);
    else if constexpr (std::is_same_v<T, Json>)
    {
        out = j;
        return true;
    }
    else if constexpr (IsGlmVec<T>::value)
    {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        return ReadComponents(
            r, j, kNames, T::length(),
            [](JsonReader& reader, const Json& value, void* target, int index)
            { return ReadValue(reader, value, (*static_cast<T*>(target))[index]); },
            &out);
    }
    else if constexpr (std::is_same_v<T, Quaternion>)
        return ReadQuaternion(r, j, out);
    else if constexpr (std::is_same_v<T, Color>)
        return ReadColor(r, j, out);
    else if constexpr (std::is_same_v<T, Keyframe>)
        return ReadKeyframe(r, j, out);
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return ReadCurve(r, j, out);
    else if constexpr (IsStdVector<T>::value)
    {
        if (!j.is_array())
            return r.Fail("expected an array, found " + Describe(j));
        T result;
        result.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            JsonScope scope(r, std::to_string(i));
            if (!ReadValue(r, j[i], result[i]))
                return false;
        }
        out = std::move(result);
        return true;
    }
    else if constexpr (JsonRecord<T>)
        return ReadRecord(r, j, out);
    else
        static_assert(kAlwaysFalse<T>, "no JSON reader for this type: declare it with VARNOCK_JSON_RECORD");
}

template <class Record> void WriteRecord(Json& j, const Record& record)
{
    j = Json::object();
    VisitJsonFields(record, [&](const char* name, const auto& field) { j[name] = field; });
}

[[noreturn]] void ThrowReadError(const std::string& error);
} // namespace json_detail

// Fills `out` from `j`. On failure returns false, leaves `out` as it was and sets `error` to the
// JSON pointer of the bad value and what is wrong ("/waves/2/minMaxWaitTime/y: expected a number,
// found a string"). Fields missing from an object keep their current (default) values. Never
// throws.
template <class T> bool ReadJson(const Json& j, T& out, std::string& error, JsonReadOptions options = {})
{
    json_detail::JsonReader reader(options);
    T result = out;
    if (!json_detail::ReadValue(reader, j, result))
    {
        error = reader.Error();
        return false;
    }
    out = std::move(result);
    return true;
}

// ParseJson then ReadJson; the error says which step failed.
template <class T>
bool ParseJsonRecord(std::string_view text, T& out, std::string& error, JsonReadOptions options = {})
{
    Json j;
    if (!ParseJson(text, j, error))
        return false;
    return ReadJson(j, out, error, options);
}

template <class T> Json ToJson(const T& value)
{
    return Json(value);
}
} // namespace engine

namespace nlohmann
{
// glm vectors as {"x": …, "y": …, "z": …, "w": …} (as many components as the vector has).
template <glm::length_t L, class T, glm::qualifier Q> struct adl_serializer<glm::vec<L, T, Q>>
{
    static void to_json(json& j, const glm::vec<L, T, Q>& v)
    {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        j = json::object();
        for (glm::length_t i = 0; i < L; ++i)
            j[kNames[i]] = v[i];
    }
    // Throws on bad input; prefer engine::ReadJson, which reports instead.
    static void from_json(const json& j, glm::vec<L, T, Q>& v)
    {
        std::string error;
        if (!engine::ReadJson(j, v, error))
            engine::json_detail::ThrowReadError(error);
    }
};

template <> struct adl_serializer<engine::Quaternion>
{
    static void to_json(json& j, const engine::Quaternion& q)
    {
        j = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
    }
    static void from_json(const json& j, engine::Quaternion& q)
    {
        std::string error;
        if (!engine::ReadJson(j, q, error))
            engine::json_detail::ThrowReadError(error);
    }
};
} // namespace nlohmann

#define VARNOCK_JSON_VISIT_FIELD(field) visit(#field, record.field);

#define VARNOCK_JSON_RECORD_FUNCTIONS(Type, prefix, ...)                                                     \
    template <class Visitor> prefix void VisitJsonFields(Type& record, Visitor&& visit)                      \
    {                                                                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VARNOCK_JSON_VISIT_FIELD, __VA_ARGS__))                     \
    }                                                                                                        \
    template <class Visitor>                                                                                 \
    prefix void VisitJsonFields(const Type& record, Visitor&& visit){                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VARNOCK_JSON_VISIT_FIELD, __VA_ARGS__))} prefix void        \
    to_json(::nlohmann::json& j, const Type& record)                                                         \
    {                                                                                                        \
        ::engine::json_detail::WriteRecord(j, record);                                                       \
    }                                                                                                        \
    prefix void from_json(const ::nlohmann::json& j, Type& record)                                           \
    {                                                                                                        \
        std::string error;                                                                                   \
        if (!::engine::ReadJson(j, record, error))                                                           \
            ::engine::json_detail::ThrowReadError(error);                                                    \
    }

// Declares the JSON fields of a plain struct, at namespace scope next to it (public fields):
//     struct WaveData { float delay = 1.0f; std::vector<Vector3> points; };
//     VARNOCK_JSON_RECORD(WaveData, delay, points)
// Each field is written under its own name and read when present (a missing one keeps its
// in-class default). Field types: bool, integers, float, double, std::string, enums (as integers),
// glm vectors, Quaternion, Color, AnimationCurve, Json, std::vector of any of these, and other
// declared records.
#define VARNOCK_JSON_RECORD(Type, ...) VARNOCK_JSON_RECORD_FUNCTIONS(Type, inline, __VA_ARGS__)
// The same inside the struct or class itself, for one whose fields are private.
#define VARNOCK_JSON_RECORD_FRIEND(Type, ...) VARNOCK_JSON_RECORD_FUNCTIONS(Type, friend, __VA_ARGS__)
