#pragma once
// Parsing a content file's JSON text without exceptions: the rules of engine/json's ParseJson
// (duplicate keys refused, nesting bounded, messages in words with line and column).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::detail
{
// True with `out` set, or false with `error` saying where and what ("line 3, column 7: ...") and
// `pointer` the JSON pointer of the object holding a duplicate key ("" for any other fault and for
// the document itself).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, std::string& pointer);
} // namespace engine::detail
