/*
 * Turns JSON text into a Json tree, and tree nodes into engine values and back. ParseJson drives
 * DomBuilder through nlohmann's SAX interface: each callback places a value in the innermost open
 * container, and returning false stops the parse. The json_detail readers take one node each and
 * share a JsonReader; a reader that fails records the path and reason through Fail, and its false
 * is passed straight up. The to_json functions write forms that the readers accept, infinite
 * tangents included.
 */
#include "engine/json/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
// Counts containers open at once: 256 nested arrays are accepted and the 257th is refused by Open.
constexpr std::size_t kMaxDepth = 256;

// "~" and "/" are the two characters a JSON pointer token escapes.
std::string EscapePointerToken(const std::string& token)
{
    // Built in one pass into a new string, so the tilde written for a slash is not escaped again:
    // a/b~c becomes a~1b~0c.
    std::string out;
    for (char c : token)
    {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// A character iterator that publishes how far the parser has read: SAX callbacks carry no
// position, and a duplicate key's message names the lines of both keys.
class ReadingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // furthest points to one variable shared by all copies, because the parser advances its own
    // copy of the iterator and the caller sees only that variable.
    ReadingIterator(const char* at, const char** furthest) : m_At(at), m_Furthest(furthest) {}
    reference operator*() const { return *m_At; }
    ReadingIterator& operator++()
    {
        ++m_At;
        if (m_At > *m_Furthest)
            *m_Furthest = m_At;
        return *this;
    }
    ReadingIterator operator++(int)
    {
        ReadingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const ReadingIterator& a, const ReadingIterator& b) { return a.m_At == b.m_At; }
    friend bool operator!=(const ReadingIterator& a, const ReadingIterator& b) { return a.m_At != b.m_At; }

private:
    const char* m_At;
    const char** m_Furthest;
};

// Builds the value like nlohmann's own DOM parser, but rejects duplicate keys and deep nesting and
// keeps the first error as text instead of throwing.
class DomBuilder final : public nlohmann::json_sax<Json>
{
public:
    explicit DomBuilder(Json& root) : m_Root(root) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    // The parser passes its own token buffer by reference and fills it afresh for the next token,
    // so it can be moved from.
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t& v) override { return Value(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        // The parser has just read the key's closing quote.
        const std::size_t end = static_cast<std::size_t>(*m_Read - m_Text.data());
        const std::size_t line = LineOf(end == 0 ? 0 : end - 1);
        Frame& frame = m_Stack.back();
        // emplace leaves an existing entry alone, so on a repeat first still holds the earlier
        // key's line.
        auto [first, added] = frame.keyLines.emplace(k, line);
        if (!added)
        {
            m_Error = LineAndColumn(end) + ": duplicate key \"" + k + "\" in the object at " + Pointer() +
                      " (lines " + std::to_string(first->second) + " and " + std::to_string(line) + ")";
            m_Error = Printable(m_Error);
            m_ErrorPointer = Pointer();
            return false;
        }
        m_Key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // ex.what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: …" or
        // "[json.exception.out_of_range.406] number overflow …"; both become "line L, column C:
        // what". nlohmann counts a line break it has read as the start of the next line ("line 3,
        // column 0" for a bad token ending line 2), so the place comes from the offset instead.
        std::string what = ex.what();
        std::size_t bracket = what.find("] ");
        if (bracket != std::string::npos)
            what = what.substr(bracket + 2);
        // Only syntax errors carry nlohmann's own place, up to the first colon and space; an
        // overflow message keeps its whole text.
        if (what.rfind("parse error", 0) == 0)
        {
            std::size_t colon = what.find(": ");
            if (colon != std::string::npos)
                what = what.substr(colon + 2);
        }
        m_Error = LineAndColumn(position) + ": " + what;
        m_Error = Printable(m_Error);
        return false;
    }

    // `read` is where the parser's iterator publishes how far it has read.
    void SetText(std::string_view text, const char** read)
    {
        m_Text = text;
        m_Read = read;
    }

    const std::string& Error() const { return m_Error; }
    // The object holding a duplicate key ("/a"), or "" when the fault is elsewhere.
    const std::string& ErrorPointer() const { return m_ErrorPointer; }

private:
    // The 1-based line of the character at `offset`, counted on from the last one asked: the
    // parser only moves forward, so counting costs one pass over the text in all.
    std::size_t LineOf(std::size_t offset)
    {
        offset = std::min(offset, m_Text.size());
        for (; m_LineCounted < offset; ++m_LineCounted)
            if (m_Text[m_LineCounted] == '\n')
                ++m_Line;
        return m_Line;
    }

    // `position` counts the characters read, so the offending one is at position - 1.
    std::string LineAndColumn(std::size_t position) const
    {
        std::size_t end = position == 0 ? 0 : std::min(position - 1, m_Text.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < end; ++i)
        {
            if (m_Text[i] == '\n')
            {
                ++line;
                lineStart = i + 1;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
    }

    // The parser quotes what it last read, which can be any bytes; keep the message plain text.
    static std::string Printable(const std::string& s)
    {
        std::string out;
        // Unsigned, because a negative char shifted right would index before kHex. The byte 0xe9
        // becomes \xe9: 14 picks the e and 9 the 9.
        for (unsigned char c : s)
        {
            if (c < 0x20 || c >= 0x7f)
            {
                static const char* kHex = "0123456789abcdef";
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            else
                out += static_cast<char>(c);
        }
        return out;
    }

    struct Frame
    {
        // Points into the tree being built. It stays valid because values are added only to the
        // innermost open container, so no ancestor array can grow and move this one while its
        // frame is on the stack.
        Json* value;
        std::string token; // how the parent reaches this container
        std::map<std::string, std::size_t> keyLines; // an object's keys so far, and the line of each
    };

    std::string Pointer() const
    {
        std::string p;
        // Starts at 1 since the root's frame has an empty token. The path names the innermost open
        // container, not the key or value being read.
        for (std::size_t i = 1; i < m_Stack.size(); ++i)
            p += "/" + EscapePointerToken(m_Stack[i].token);
        return p.empty() ? "/" : p;
    }

    // Places a value where the parser is and returns it together with its pointer token.
    std::pair<Json*, std::string> Place(Json&& v)
    {
        if (m_Stack.empty())
        {
            m_Root = std::move(v);
            return {&m_Root, std::string()};
        }
        Json& parent = *m_Stack.back().value;
        if (parent.is_array())
        {
            parent.push_back(std::move(v));
            return {&parent.back(), std::to_string(parent.size() - 1)};
        }
        // key() has already refused a repeated name, so this creates a new member and never
        // overwrites one.
        Json& slot = parent[m_Key];
        slot = std::move(v);
        return {&slot, m_Key};
    }

    bool Value(Json&& v)
    {
        Place(std::move(v));
        return true;
    }

    bool Open(Json&& container)
    {
        if (m_Stack.size() >= kMaxDepth)
        {
            m_Error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels at " + Pointer();
            return false;
        }
        // The token is copied out of m_Key here, before keys inside the new container replace it;
        // the frame keeps it for Pointer.
        auto [value, token] = Place(std::move(container));
        m_Stack.push_back(Frame{value, std::move(token), {}});
        return true;
    }

    bool Close()
    {
        m_Stack.pop_back();
        return true;
    }

    Json& m_Root;
    std::vector<Frame> m_Stack;
    std::string m_Key;
    std::string m_Error;
    std::string m_ErrorPointer;
    std::string_view m_Text;
    const char** m_Read = nullptr;
    // m_LineCounted is the offset up to which line breaks have been counted and m_Line the line
    // reached there, so the two must move together.
    std::size_t m_Line = 1;
    std::size_t m_LineCounted = 0;
};
} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error)
{
    std::string pointer;
    return ParseJson(text, out, error, pointer);
}

bool ParseJson(std::string_view text, Json& out, std::string& error, std::string& pointer)
{
    // Built aside so that out never holds half a document: it gets the finished tree, or null on
    // failure. error and pointer are written only on failure, so after a success they keep what
    // the caller had in them.
    Json result;
    DomBuilder builder(result);
    const char* read = text.data();
    builder.SetText(text, &read);
    // Both iterators share read, which must outlive this call, as the builder looks at it through
    // m_Read.
    bool ok = Json::sax_parse(ReadingIterator(text.data(), &read), ReadingIterator(text.data() + text.size(), &read),
                              &builder);
    if (!ok)
    {
        out = Json();
        error = builder.Error().empty() ? std::string("unreadable JSON") : builder.Error();
        pointer = builder.ErrorPointer();
        return false;
    }
    out = std::move(result);
    return true;
}

void to_json(Json& j, const Color& c)
{
    // nlohmann takes a list of pairs that each start with a string as an object, not as an array
    // of arrays.
    j = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}

namespace
{
// JSON has no infinity; a stepped curve segment needs one, so tangents write it as a string.
Json TangentToJson(float v)
{
    // ReadTangent accepts exactly these two strings, so the spellings must change together.
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    return v;
}
} // namespace

void to_json(Json& j, const Keyframe& k)
{
    j = Json{{"time", k.time},
             {"value", k.value},
             {"inTangent", TangentToJson(k.inTangent)},
             {"outTangent", TangentToJson(k.outTangent)}};
}

void to_json(Json& j, const AnimationCurve& c)
{
    Json keys = Json::array();
    for (const Keyframe& k : c.keys)
        keys.push_back(k);
    j = Json{{"keys", std::move(keys)}};
}
} // namespace engine

namespace engine::json_detail
{
namespace
{
std::string EscapeToken(const std::string& token)
{
    return EscapePointerToken(token);
}
} // namespace

bool JsonReader::Fail(const std::string& what)
{
    // Keeps the first failure only. The path is taken now, so a reader must call this while m_Path
    // still leads to the faulty value. The false result lets callers return the call directly.
    if (m_Error.empty())
        m_Error = Pointer() + ": " + what;
    return false;
}

std::string JsonReader::Pointer() const
{
    std::string p;
    for (const std::string& token : m_Path)
        p += "/" + EscapeToken(token);
    return p.empty() ? "/" : p;
}

std::string Describe(const Json& j)
{
    switch (j.type())
    {
    case Json::value_t::string:
    {
        // dump throws on invalid UTF-8 by default; the replace handler keeps the building of an
        // error message from failing. Above 40 bytes the text is left out, which keeps messages
        // short.
        const std::string& s = j.get_ref<const std::string&>();
        return s.size() <= 40 ? "the string " + j.dump(-1, ' ', false, Json::error_handler_t::replace)
                              : std::string("a string");
    }
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::null:
        return "null";
    default:
        return j.dump();
    }
}

bool ReadBool(JsonReader& r, const Json& j, bool& out)
{
    if (!j.is_boolean())
        return r.Fail("expected true or false, found " + Describe(j));
    out = j.get<bool>();
    return true;
}

bool ReadInteger(JsonReader& r, const Json& j, int64_t minimum, uint64_t maximum, int64_t& out)
{
    std::string range = "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    // Tested first because is_number_integer is also true for unsigned values. The parser stores
    // whole numbers without a minus sign as unsigned.
    if (j.is_number_unsigned())
    {
        uint64_t v = j.get<uint64_t>();
        if (v > maximum)
            return r.Fail("expected " + range + ", found " + j.dump());
        out = static_cast<int64_t>(v);
        return true;
    }
    if (j.is_number_integer())
    {
        int64_t v = j.get<int64_t>();
        // The v >= 0 test guards the cast: -1 would turn into 18446744073709551615 and fail any
        // smaller maximum.
        if (v < minimum || (v >= 0 && static_cast<uint64_t>(v) > maximum))
            return r.Fail("expected " + range + ", found " + j.dump());
        out = v;
        return true;
    }
    // 3.0 is a whole number written as a float; accept it, refuse 3.5.
    if (j.is_number_float())
    {
        double d = j.get<double>();
        // 9007199254740992 is 2^53, above which a double no longer holds every whole number, so
        // 1e16 is refused even when it lies inside the range.
        if (std::floor(d) == d && d >= static_cast<double>(minimum) && d <= static_cast<double>(maximum) &&
            std::fabs(d) < 9.007199254740992e15)
        {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return r.Fail("expected " + range + ", found " + Describe(j));
}

bool ReadUnsigned(JsonReader& r, const Json& j, uint64_t maximum, uint64_t& out)
{
    int64_t v = 0;
    // Handled here because a value above the int64_t range, such as 18446744073709551615, would
    // not fit ReadInteger's result. Negative numbers and floats go on to it with a minimum of 0,
    // so -1 is refused and 3.0 gives 3.
    if (j.is_number_unsigned())
    {
        uint64_t u = j.get<uint64_t>();
        if (u > maximum)
            return r.Fail("expected an integer from 0 to " + std::to_string(maximum) + ", found " + j.dump());
        out = u;
        return true;
    }
    if (!ReadInteger(r, j, 0, maximum, v))
        return false;
    out = static_cast<uint64_t>(v);
    return true;
}

bool ReadDouble(JsonReader& r, const Json& j, double& out)
{
    if (!j.is_number())
        return r.Fail("expected a number, found " + Describe(j));
    out = j.get<double>();
    return true;
}

bool ReadFloat(JsonReader& r, const Json& j, float& out)
{
    double d = 0.0;
    if (!ReadDouble(r, j, d))
        return false;
    // Checked in double, before the cast, since converting a value beyond float's range is
    // undefined: 1e39 is refused, 3e38 passes.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return r.Fail("the number " + j.dump() + " is too large for a 32-bit float");
    out = static_cast<float>(d);
    return true;
}

bool ReadString(JsonReader& r, const Json& j, std::string& out)
{
    if (!j.is_string())
        return r.Fail("expected a string, found " + Describe(j));
    out = j.get<std::string>();
    return true;
}

// Reads count components from an array by position or from an object by name; the callback knows
// the real type behind target. Other names in the object are ignored. Components are handed over
// one at a time, so a failure at index 2 comes after 0 and 1 have been read.
bool ReadComponents(JsonReader& r, const Json& j, const char* const* names, int count,
                    bool (*readComponent)(JsonReader&, const Json&, void*, int), void* target)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + names[i];
    if (j.is_array())
    {
        if (static_cast<int>(j.size()) != count)
            return r.Fail("expected " + std::to_string(count) + " numbers (" + list +
                          "), found an array of " + std::to_string(j.size()));
        for (int i = 0; i < count; ++i)
        {
            JsonScope scope(r, std::to_string(i));
            if (!readComponent(r, j[static_cast<std::size_t>(i)], target, i))
                return false;
        }
        return true;
    }
    if (!j.is_object())
        return r.Fail("expected an object with " + list + ", found " + Describe(j));
    for (int i = 0; i < count; ++i)
    {
        auto it = j.find(names[i]);
        if (it == j.end())
        {
            JsonScope scope(r, names[i]);
            return r.Fail("missing (expected " + list + ")");
        }
        JsonScope scope(r, names[i]);
        if (!readComponent(r, *it, target, i))
            return false;
    }
    return true;
}

bool ReadQuaternion(JsonReader& r, const Json& j, Quaternion& out)
{
    static const char* const kNames[] = {"x", "y", "z", "w"};
    return ReadComponents(
        r, j, kNames, 4,
        [](JsonReader& reader, const Json& value, void* target, int index)
        {
            Quaternion& q = *static_cast<Quaternion*>(target);
            // Addressed by name, so the JSON order x, y, z, w holds whatever order the quaternion
            // stores its members in. The values are not normalised.
            float* slots[] = {&q.x, &q.y, &q.z, &q.w};
            return ReadFloat(reader, value, *slots[index]);
        },
        &out);
}

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool ReadColor(JsonReader& r, const Json& j, Color& out)
{
    // "#rrggbb" / "#rrggbbaa", the way colours are copied from a picker.
    if (j.is_string())
    {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#')
        {
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            // Pairs start at offsets 1, 3, 5 and, for nine characters, 7. "#ff8000" gives 255, 128
            // and 0, so 1.0, about 0.502 and 0.0, and alpha keeps its 1.0.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
            {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                ok = ok && hi >= 0 && lo >= 0;
                if (ok)
                    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok)
            {
                out = Color{channels[0], channels[1], channels[2], channels[3]};
                return true;
            }
        }
        return r.Fail("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or {r, g, b, a}), found " + Describe(j));
    }
    // Filled aside and copied at the end, so out is untouched when a later channel fails. An array
    // of three numbers leaves c.a at Color's default.
    Color c;
    float* slots[] = {&c.r, &c.g, &c.b, &c.a};
    static const char* const kNames[] = {"r", "g", "b", "a"};
    if (j.is_array())
    {
        if (j.size() != 3 && j.size() != 4)
            return r.Fail("expected 3 or 4 numbers (r, g, b[, a]), found an array of " +
                          std::to_string(j.size()));
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            JsonScope scope(r, std::to_string(i));
            if (!ReadFloat(r, j[i], *slots[i]))
                return false;
        }
        out = c;
        return true;
    }
    if (!j.is_object())
        return r.Fail("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or {r, g, b, a}), found " + Describe(j));
    for (int i = 0; i < 4; ++i)
    {
        auto it = j.find(kNames[i]);
        JsonScope scope(r, kNames[i]);
        if (it == j.end())
        {
            if (i == 3)
                break; // alpha is optional: opaque
            return r.Fail("missing (expected r, g, b and optionally a)");
        }
        if (!ReadFloat(r, *it, *slots[i]))
            return false;
    }
    out = c;
    return true;
}

namespace
{
// Strings are matched exactly, capital and sign included, so "infinity" and "+Infinity" are
// refused.
bool ReadTangent(JsonReader& r, const Json& j, float& out)
{
    if (j.is_string())
    {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "Infinity" || s == "-Infinity")
        {
            out = s[0] == '-' ? -std::numeric_limits<float>::infinity()
                              : std::numeric_limits<float>::infinity();
            return true;
        }
        return r.Fail("expected a number, \"Infinity\" or \"-Infinity\", found " + Describe(j));
    }
    return ReadFloat(r, j, out);
}
} // namespace

bool ReadKeyframe(JsonReader& r, const Json& j, Keyframe& out)
{
    if (!j.is_object())
        return r.Fail("expected a key {time, value, inTangent, outTangent}, found " + Describe(j));
    // Starts from the caller's key so that absent tangents keep its values; ReadCurve passes a
    // fresh Keyframe for each entry.
    Keyframe k = out;
    struct Field
    {
        const char* name;
        float* slot;
        bool tangent;
        bool required;
    };
    const Field fields[] = {{"time", &k.time, false, true},
                            {"value", &k.value, false, true},
                            {"inTangent", &k.inTangent, true, false},
                            {"outTangent", &k.outTangent, true, false}};
    for (const Field& f : fields)
    {
        auto it = j.find(f.name);
        JsonScope scope(r, f.name);
        if (it == j.end())
        {
            if (f.required)
                return r.Fail("missing (a key needs time and value)");
            continue;
        }
        if (!(f.tangent ? ReadTangent(r, *it, *f.slot) : ReadFloat(r, *it, *f.slot)))
            return false;
    }
    out = k;
    return true;
}

bool ReadCurve(JsonReader& r, const Json& j, AnimationCurve& out)
{
    // {"keys": [...]} or the bare array of keys.
    const Json* keys = &j;
    // Stays empty for a bare array; then no path step is pushed, as the array is the curve itself.
    std::string token;
    if (j.is_object())
    {
        auto it = j.find("keys");
        if (it == j.end())
            return r.Fail("expected a curve {\"keys\": [...]}, found an object without keys");
        keys = &*it;
        token = "keys";
    }
    if (!keys->is_array())
        return r.Fail("expected a curve {\"keys\": [...]}, found " + Describe(j));
    if (!token.empty())
        r.Push(token);
    AnimationCurve curve(std::vector<Keyframe>{});
    // ok is carried through the loop instead of returning early, because the Push above must be
    // matched by the Pop below on failure too.
    bool ok = true;
    for (std::size_t i = 0; ok && i < keys->size(); ++i)
    {
        JsonScope scope(r, std::to_string(i));
        Keyframe k;
        ok = ReadKeyframe(r, (*keys)[i], k);
        // Equal times pass and only going back fails: 0, 1, 1 is accepted, 0, 1, 0.5 is not. The i
        // > 0 test keeps back() off an empty list.
        if (ok && i > 0 && k.time < curve.keys.back().time)
            ok = r.Fail("keys must be in time order (" + std::to_string(k.time) + " comes after " +
                        std::to_string(curve.keys.back().time) + ")");
        if (ok)
            curve.keys.push_back(k);
    }
    if (!token.empty())
        r.Pop();
    // An empty array is a valid curve without keys; on failure out keeps its old value.
    if (ok)
        out = std::move(curve);
    return ok;
}

// Does not return in either build: it throws nlohmann's exception carrying the text or, with
// exceptions disabled, prints the text and aborts.
void ThrowReadError(const std::string& error)
{
#if defined(__cpp_exceptions)
    throw Json::other_error::create(501, error, nullptr);
#else
    std::fprintf(stderr, "JSON read failed: %s\n", error.c_str());
    std::abort();
#endif
}
} // namespace engine::json_detail
