#include "engine/assets/JsonTextInternal.h"

namespace engine::detail
{
namespace
{
// The DOM builder, with syntax errors recorded instead of thrown (the browser build may run
// without exception support).
class RecordingParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json>
{
public:
    explicit RecordingParser(nlohmann::json& out) : json_sax_dom_parser(out, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex)
    {
        m_Failed = true;
        m_Position = position;
        m_LastToken = lastToken;
        m_Message = ex.what();
        return false;
    }

    bool m_Failed = false;
    std::size_t m_Position = 0;
    std::string m_LastToken;
    std::string m_Message;
};
} // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error)
{
    out = nlohmann::json();
    RecordingParser parser(out);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &parser, nlohmann::json::input_format_t::json, true);
    if (ok && !parser.m_Failed)
        return true;
    // The parser's position counts characters read, one past the offending one.
    std::size_t at = parser.m_Position > 0 ? parser.m_Position - 1 : 0;
    if (at > text.size())
        at = text.size();
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
    }
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string detail = parser.m_Message;
    if (auto colon = detail.find(": "); colon != std::string::npos && detail.rfind("[json.exception", 0) == 0)
    {
        auto second = detail.find(": ", colon + 2);
        detail = second != std::string::npos ? detail.substr(second + 2) : detail.substr(colon + 2);
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail;
    out = nlohmann::json();
    return false;
}
} // namespace engine::detail
