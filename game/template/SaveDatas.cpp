/*
 * Converts the save record to and from JSON text. Reading checks syntax, root type, key and range
 * in that order and stops at the first failure, so the error names one problem.
 */
#include "game/template/SaveDatas.h"

#include "engine/json/Json.h"

std::string SaveDatas::ToJson() const
{
    return engine::Json{{"m_LevelIndex", m_LevelIndex}}.dump();
}

bool SaveDatas::FromJson(std::string_view text, SaveDatas& out, std::string& error)
{
    engine::Json root;
    if (!engine::ParseJson(text, root, error))
        return false;
    if (!root.is_object())
    {
        error = "/: expected an object, found " + std::string(root.type_name());
        return false;
    }
    const auto index = root.find("m_LevelIndex");
    if (index == root.end())
    {
        error = "/m_LevelIndex: missing";
        return false;
    }
    const std::string expected = "/m_LevelIndex: expected a whole number from 0 to " + std::to_string(kMaxLevelIndex);
    // Read as the widest type first, so a huge number is reported rather than wrapped.
    bool inRange = false;
    // Whole numbers without a minus sign are stored as unsigned, negative ones as signed. A value
    // such as 4.0 is a float, matches neither branch and is refused.
    if (index->is_number_unsigned())
        inRange = index->get<uint64_t>() <= static_cast<uint64_t>(kMaxLevelIndex);
    else if (index->is_number_integer())
        inRange = index->get<int64_t>() >= 0 && index->get<int64_t>() <= kMaxLevelIndex;
    if (!inRange)
    {
        error = expected + ", found " + index->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        return false;
    }
    // The range check makes this narrowing exact; unchecked, 4294967297 would become 1.
    out.m_LevelIndex = static_cast<int32_t>(index->get<int64_t>());
    return true;
}
