#include "engine/json/Json.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
constexpr std::size_t kMaxDepth = 256;

// "~" and "/" are the two characters a JSON pointer token escapes.
std::string EscapePointerToken(const std::string& token)
{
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
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t& v) override { return Value(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        Json& object = *m_Stack.back().value;
        if (object.contains(k))
        {
            m_Error = "duplicate key \"" + k + "\" in the object at " + Pointer();
            return false;
        }
        m_Key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // ex.what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: …" for
        // syntax errors and "[json.exception.out_of_range.406] number overflow …" for numbers;
        // both become "line L, column C: what".
        std::string what = ex.what();
        std::size_t at = what.find(" at line ");
        if (at != std::string::npos)
            m_Error = what.substr(at + 4);
        else
        {
            std::size_t bracket = what.find("] ");
            m_Error = LineAndColumn(position) + ": " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        }
        m_Error = Printable(m_Error);
        return false;
    }

    void SetText(std::string_view text) { m_Text = text; }

    const std::string& Error() const { return m_Error; }

private:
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
        Json* value;
        std::string token; // how the parent reaches this container
    };

    std::string Pointer() const
    {
        std::string p;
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
        auto [value, token] = Place(std::move(container));
        m_Stack.push_back(Frame{value, std::move(token)});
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
    std::string_view m_Text;
};
} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error)
{
    Json result;
    DomBuilder builder(result);
    builder.SetText(text);
    bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!ok)
    {
        out = Json();
        error = builder.Error().empty() ? std::string("unreadable JSON") : builder.Error();
        return false;
    }
    out = std::move(result);
    return true;
}

void to_json(Json& j, const Color& c) { j = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

namespace
{
// JSON has no infinity; a stepped curve segment needs one, so tangents write it as a string.
Json TangentToJson(float v)
{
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
