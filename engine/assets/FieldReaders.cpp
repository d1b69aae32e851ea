/*
 * Turns JSON values into C++ values for the field templates in the header, checking shape and
 * range on the way. ReadValue picks a reader by field type; the reader tests the JSON kind first,
 * then the value, and writes its result once both hold. A failure returns false or null after a
 * fault is put in the ReadContext, so loading can go on and gather further faults. Lists, vectors
 * and curves are read piece by piece, with a PointerScope marking which piece a fault belongs to.
 * References take two steps: ReadReferenceTarget finds the object, then FindAccepted matches it to
 * the wanted type.
 */
#include "engine/assets/FieldReaders.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::detail
{
using nlohmann::json;

std::string FormatNumber(double value) { return json(value).dump(); }

bool ReadBool(bool& out, const json& j, ReadContext& c)
{
    if (!j.is_boolean())
    {
        c.Fault(DescribeJson(j), "true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

// Both bounds are inclusive, and `out` is written only on success. JSON numbers arrive in three
// storage kinds (signed, unsigned, float), each needing its own comparison so that no value wraps
// before it is checked.
bool ReadInteger(int64_t& out, int64_t min, int64_t max, const json& j, ReadContext& c)
{
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // is_number_integer() is also true for unsigned values, so they are excluded here. The parser
    // stores non-negative literals as unsigned, so 5 takes the next branch and -5 this one.
    if (j.is_number_integer() && !j.is_number_unsigned())
    {
        int64_t v = j.get<int64_t>();
        if (v < min || v > max)
        {
            c.Fault(DescribeJson(j) + ", out of range", range);
            return false;
        }
        out = v;
        return true;
    }
    if (j.is_number_unsigned())
    {
        uint64_t v = j.get<uint64_t>();
        // Compared as unsigned before the cast, so a value above the int64_t range is refused
        // instead of turning negative. `min` is not tested here, which relies on it being zero or
        // less.
        if (v > static_cast<uint64_t>(max))
        {
            c.Fault(DescribeJson(j) + ", out of range", range);
            return false;
        }
        out = static_cast<int64_t>(v);
        return true;
    }
    // A literal with an exponent is stored as a float too, so 1e3 is accepted as 1000.
    if (j.is_number_float())
    {
        double v = j.get<double>();
        // 3.0 is a whole number; 3.5 is not.
        if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(min) && v <= static_cast<double>(max))
        {
            out = static_cast<int64_t>(v);
            return true;
        }
        c.Fault(DescribeJson(j), range);
        return false;
    }
    c.Fault(DescribeJson(j), range);
    return false;
}

bool ReadUnsigned(uint64_t& out, uint64_t max, const json& j, ReadContext& c)
{
    const std::string range = "a whole number from 0 to " + std::to_string(max);
    // A non-negative number may still be stored as signed, for instance in a document built by
    // code. The sign is tested before the value is fetched as unsigned, since -1 would otherwise
    // wrap to a huge number.
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0))
    {
        uint64_t v = j.get<uint64_t>();
        if (v > max)
        {
            c.Fault(DescribeJson(j) + ", out of range", range);
            return false;
        }
        out = v;
        return true;
    }
    // Negative and fractional floats fall through to the shared fault at the end, as do negative
    // integers and values that are not numbers.
    if (j.is_number_float())
    {
        double v = j.get<double>();
        if (std::isfinite(v) && v == std::floor(v) && v >= 0.0 && v <= static_cast<double>(max))
        {
            out = static_cast<uint64_t>(v);
            return true;
        }
    }
    c.Fault(DescribeJson(j), range);
    return false;
}

// `limit` bounds the magnitude on both sides. ReadValue passes the largest value of the field's
// type, so narrowing afterwards cannot give infinity: 1e39 is refused for a float but accepted for
// a double.
bool ReadFloat(double& out, double limit, const json& j, ReadContext& c)
{
    if (!j.is_number())
    {
        c.Fault(DescribeJson(j), "a number");
        return false;
    }
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit)
    {
        c.Fault(DescribeJson(j) + ", out of range", "a finite number within +-" + FormatNumber(limit));
        return false;
    }
    out = v;
    return true;
}

std::string FormatBound(double value, bool whole)
{
    // From 1e18 up the value is printed with %g, which keeps the cast to long long below within
    // its range.
    if (!whole || std::fabs(value) >= 1e18)
    {
        // As a designer writes it: "0.5", "100", not the float's widened digits.
        char text[32];
        // Six significant digits hide the error of a float widened to double: 0.1f prints as
        // "0.1", where FormatNumber would print 0.10000000149011612.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // Thousands grouped, so a bound reads at a glance: "20,000".
    std::string digits = std::to_string(static_cast<long long>(std::fabs(value)));
    // Works from the right so that earlier insertions do not shift later positions: "1234567"
    // becomes "1234,567", then "1,234,567". Three digits or fewer skip the loop.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    // The sign is added after grouping, so it is never counted as a digit.
    return (value < 0 ? "-" : "") + digits;
}

void ReportOutOfRange(const json& j, ReadContext& c, double min, double max, bool whole)
{
    c.Fault(DescribeJson(j) + ", out of range",
            std::string(whole ? "a whole number" : "a number") + " from " + FormatBound(min, whole) + " to " +
                FormatBound(max, whole));
}

bool ReadString(std::string& out, const json& j, ReadContext& c)
{
    if (!j.is_string())
    {
        c.Fault(DescribeJson(j), "a string");
        return false;
    }
    // The size is in bytes, so non-ASCII text reaches the limit with fewer characters. The fault
    // gives only the length and does not repeat the oversized text.
    if (j.get_ref<const std::string&>().size() > kMaxTextLength)
    {
        c.Fault("a string of " + std::to_string(j.get_ref<const std::string&>().size()) + " bytes",
                "a string of at most " + FormatBound(kMaxTextLength, true) + " bytes");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadEnum(int64_t& out, std::type_index type, const json& j, ReadContext& c)
{
    // Tested before the JSON itself, because without registered names no text could match. The
    // fault then points at the missing registration and not at the content.
    if (!Enums::IsRegistered(type))
    {
        c.Fault("a value of the enumeration " + TypeRegistry::NameOf(type) + ", whose member names are not registered",
                "the enumeration to be registered with VARNOCK_REGISTER_ENUM");
        return false;
    }
    if (!j.is_string())
    {
        c.Fault(DescribeJson(j), "one of " + Enums::MemberNames(type));
        return false;
    }
    if (!Enums::Find(type, j.get_ref<const std::string&>(), out))
    {
        c.Fault(DescribeJson(j) + ", not a member of " + TypeRegistry::NameOf(type),
                "one of " + Enums::MemberNames(type));
        return false;
    }
    return true;
}

// On failure `out` may be partly filled, with 0 for the elements that could not be read. Callers
// pass a local buffer and copy it to the field only when this returns true.
bool ReadNumbers(float* out, int count, bool whole, const json& j, ReadContext& c)
{
    // Indexed by `count`, which must therefore be from 0 to 4.
    static const char* const kShapes[] = {"", "[x]", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
    std::string expected = std::string("an array of ") + std::to_string(count) + (whole ? " whole numbers " : " numbers ") +
                           kShapes[count];
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count))
    {
        c.Fault(DescribeJson(j), expected);
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count; ++i)
    {
        PointerScope at(c, static_cast<std::size_t>(i));
        if (whole)
        {
            // Whole numbers travel through a float here: beyond 2^24 it would round them, and
            // INT_MAX would round up past what an int holds when turned back.
            constexpr int64_t kExact = int64_t{1} << 24;
            int64_t v = 0;
            // The reader is called on the left of && so that it runs even after an earlier
            // failure; one pass reports every bad element.
            ok = ReadInteger(v, -kExact, kExact, j[i], c) && ok;
            out[i] = static_cast<float>(v);
        }
        else
        {
            double v = 0.0;
            // Limited to the float range so that the cast below stays finite.
            ok = ReadFloat(v, static_cast<double>(std::numeric_limits<float>::max()), j[i], c) && ok;
            out[i] = static_cast<float>(v);
        }
    }
    return ok;
}

bool ReadQuaternion(Quaternion& out, const json& j, ReadContext& c)
{
    // Read into a local first, so a bad angle leaves the quaternion as it was.
    float euler[3];
    if (!ReadNumbers(euler, 3, false, j, c))
        return false;
    out = Euler(euler[0], euler[1], euler[2]);
    return true;
}

namespace
{
// Gives 0 to 15, or -1 for a character that is not a hex digit; both letter cases are accepted.
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}
} // namespace

bool ReadColor(Color& out, const json& j, ReadContext& c)
{
    const char* expected = "a colour [r, g, b] or [r, g, b, a] with components from 0 to 1, or \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (j.is_string())
    {
        const std::string& s = j.get_ref<const std::string&>();
        // Seven characters are '#' and three pairs, nine are '#' and four pairs. Strings of other
        // lengths go to the fault below.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#')
        {
            // Alpha starts at 1, so a colour without a fourth component is opaque.
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            // `i` steps over pairs of digits while `k` counts channels. "#FF8000" gives 255/255 =
            // 1, 128/255 = about 0.502, and 0.
            for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k)
            {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                ok = ok && hi >= 0 && lo >= 0;
                // Also computed when a digit was bad, but `ok` is then false and the channels are
                // dropped.
                channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok)
            {
                out = {channels[0], channels[1], channels[2], channels[3]};
                return true;
            }
        }
        c.Fault(DescribeJson(j), expected);
        return false;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    {
        c.Fault(DescribeJson(j), expected);
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!ReadNumbers(channels, static_cast<int>(j.size()), false, j, c))
        return false;
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ExpectArray(const json& j, ReadContext& c, const char* expected)
{
    if (j.is_array())
        return true;
    c.Fault(DescribeJson(j), expected);
    return false;
}

// Checks only the outer shape; ReadValue reads the keys afterwards and can index "keys" because
// this returned true.
bool ExpectCurve(const json& j, ReadContext& c)
{
    const char* expected = "a curve {\"keys\": [{\"time\", \"value\", \"inTangent\", \"outTangent\"}, ...]}";
    if (!j.is_object())
    {
        c.Fault(DescribeJson(j), expected);
        return false;
    }
    bool ok = true;
    // An unknown property fails the curve but does not end the check, so a missing or malformed
    // "keys" is reported in the same pass.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "keys")
        {
            PointerScope at(c, it.key());
            c.Fault("an unknown curve property \"" + it.key() + "\"", "only \"keys\"");
            ok = false;
        }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array())
    {
        c.Fault(keys == j.end() ? "a curve without \"keys\"" : "\"keys\" that is " + DescribeJson(*keys), expected);
        return false;
    }
    return ok;
}

// The outputs may be partly written when this returns false, so ReadValue skips such a key and
// keeps the field's old curve.
bool ReadCurveKey(float& time, float& value, float& inTangent, float& outTangent, const json& j, ReadContext& c)
{
    if (!j.is_object())
    {
        c.Fault(DescribeJson(j), "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
        return false;
    }
    bool ok = true;
    // These record that the property was present, not that it was valid: a "time" holding text
    // gets one fault for its value and none for being missing.
    bool hasTime = false, hasValue = false;
    inTangent = outTangent = 0.0f;
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        PointerScope at(c, it.key());
        float* target = nullptr;
        if (it.key() == "time")
            target = &time, hasTime = true;
        else if (it.key() == "value")
            target = &value, hasValue = true;
        else if (it.key() == "inTangent")
            target = &inTangent;
        else if (it.key() == "outTangent")
            target = &outTangent;
        if (!target)
        {
            c.Fault("an unknown key property \"" + it.key() + "\"", "time, value, inTangent or outTangent");
            ok = false;
            continue;
        }
        // A step in a curve is an infinite tangent, which JSON spells as a string.
        if ((target == &inTangent || target == &outTangent) && it.value().is_string())
        {
            const std::string& s = it.value().get_ref<const std::string&>();
            // Infinity is set directly because ReadFloat refuses values that are not finite. Other
            // strings, and these two on time or value, go on to ReadFloat and are reported as not
            // being a number.
            if (s == "Infinity" || s == "-Infinity")
            {
                *target = (s[0] == '-' ? -1.0f : 1.0f) * std::numeric_limits<float>::infinity();
                continue;
            }
        }
        double v = 0.0;
        if (ReadFloat(v, static_cast<double>(std::numeric_limits<float>::max()), it.value(), c))
            *target = static_cast<float>(v);
        else
            ok = false;
    }
    if (!hasTime || !hasValue)
    {
        c.Fault("a key without \"time\" or \"value\"", "both \"time\" and \"value\"");
        ok = false;
    }
    return ok;
}

// Null JSON is handled by ReadValue before this call, so here it counts as a malformed reference.
Object* ReadReferenceTarget(const json& j, ReadContext& c, bool& container)
{
    const char* expected =
        "null or a reference {\"object\": id}, {\"component\": id}, {\"asset\": name} or {\"prefab\": name}";
    // Exactly one key is required, so that the kind is unambiguous: an object naming both "object"
    // and "asset" is refused, with its key count in the fault.
    if (!j.is_object() || j.size() != 1)
    {
        c.Fault(DescribeJson(j) + (j.is_object() ? " with " + std::to_string(j.size()) + " keys" : ""), expected);
        return nullptr;
    }
    auto it = j.begin();
    ReferenceKind kind;
    if (it.key() == "object")
        kind = ReferenceKind::Object;
    else if (it.key() == "component")
        kind = ReferenceKind::Component;
    else if (it.key() == "asset")
        kind = ReferenceKind::Asset;
    else if (it.key() == "prefab")
        kind = ReferenceKind::Prefab;
    else
    {
        c.Fault("a reference of unknown kind \"" + it.key() + "\"", expected);
        return nullptr;
    }
    if (!it.value().is_string())
    {
        PointerScope at(c, it.key());
        c.Fault(DescribeJson(it.value()), "a name or local id string");
        return nullptr;
    }
    // Set only once the kind is known; the earlier returns leave the caller's value alone, and the
    // caller stops on null anyway.
    container = kind == ReferenceKind::Object || kind == ReferenceKind::Prefab;
    std::string whyNot;
    // Without a resolver the target is null and `whyNot` stays empty, which selects the general
    // message below.
    Object* target = c.Resolver() ? c.Resolver()->Resolve(kind, it.value().get<std::string>(), whyNot) : nullptr;
    if (!target)
        c.Fault(whyNot.empty() ? "a reference that cannot be resolved here" : whyNot, "a reference to something that exists");
    return target;
}

Object* FindAccepted(Object* target, bool container, bool (*accepts)(Object*))
{
    // The target itself comes first, so a reference to a GameObject yields the object and not one
    // of its components.
    if (accepts(target))
        return target;
    // References by component id or asset name must match directly; other components of the same
    // object are not searched.
    if (!container)
        return nullptr;
    auto* object = dynamic_cast<GameObject*>(target);
    if (!object)
        return nullptr;
    // Component order decides: with two components of a fitting type, the first in the list is
    // returned. The pointer is borrowed, as the object keeps ownership.
    for (const auto& component : object->Components())
        if (accepts(component.get()))
            return component.get();
    return nullptr;
}

// Called after FindAccepted found nothing. `target` must not be null, since it is dereferenced to
// get its runtime type.
void ReportWrongTarget(ReadContext& c, const Object* target, const std::string& wanted)
{
    std::string what = TypeRegistry::NameOf(typeid(*target));
    // A component is named after its object.
    auto* component = dynamic_cast<const Component*>(target);
    const std::string& name = component && component->gameObject() ? component->GetObjectName() : target->GetName();
    // "without a" is added only for a GameObject, where the components were searched too; other
    // targets are simply of the wrong type.
    c.Fault("a reference to \"" + name + "\", a " + what + (dynamic_cast<const GameObject*>(target) ? " without a " + wanted : ""),
            "a reference to a " + wanted);
}
} // namespace engine::detail
