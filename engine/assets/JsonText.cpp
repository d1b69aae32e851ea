#include "engine/assets/JsonTextInternal.h"

#include "engine/json/Json.h"

namespace engine::detail
{
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, std::string& pointer)
{
    if (ParseJson(text, out, error, pointer))
        return true;
    // A fault's pointer names the document as "", not "/".
    if (pointer == "/")
        pointer.clear();
    return false;
}
} // namespace engine::detail
