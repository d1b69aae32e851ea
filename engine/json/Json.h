#pragma once
// JSON for plain records, on nlohmann::json.
//
// - ParseJson: text to a JSON value without exceptions; a failure gives "line L, column C: what".
//   Duplicate keys in an object are an error (the second one would silently win otherwise).
// - Vector2/3/4, Vector2Int/3Int, Quaternion, Color and AnimationCurve convert to and from JSON
//   (objects {"x":…,"y":…}; vectors and quaternions also read from arrays [x, y, …]).
// - VARNOCK_JSON_RECORD(Type, field, …) declares which fields of a plain struct go to JSON; ReadJson
//   then fills one from a JSON value without exceptions and names the JSON pointer of a bad field.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine
{
using Json = nlohmann::json;

// Parses `text` into `out`. On failure returns false, leaves `out` null and sets `error` to where
// and what ("line 3, column 7: syntax error while parsing object - unexpected end of input").
// Never throws. Nesting deeper than 256 levels is rejected rather than risk the stack.
bool ParseJson(std::string_view text, Json& out, std::string& error);
// The same, with `pointer` set to the object that holds a duplicate key ("/a"; "/" for the
// document's own object) and left empty for any other fault. A duplicate key's error names both
// lines: "line 9, column 12: duplicate key \"b\" in the object at /a (lines 4 and 9)".
bool ParseJson(std::string_view text, Json& out, std::string& error, std::string& pointer);

void to_json(Json& j, const Color& c);
void to_json(Json& j, const Keyframe& k);
void to_json(Json& j, const AnimationCurve& c);
} // namespace engine

#include "engine/json/JsonInternal.h"
