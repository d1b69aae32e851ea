#pragma once
// Parsing JSON text without exceptions, with the line and column of a syntax error.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::detail
{
// True with `out` set, or false with `error` saying where and what ("line 3, column 7: ...").
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);
} // namespace engine::detail
