/*
 * Turns the pointer state of one frame into a record and back, and carries a list of such records
 * to JSON text and out again. Recording goes from CaptureFrameRecord through a MouseDataSave to
 * text; replay parses and checks that text, after which ApplyFrameRecord takes a record together
 * with its follower. Reading is all or nothing: the output is emptied at the start and again on
 * failure, and the error string names the first fault found.
 */
#include "game/devtools/MouseRecord.h"

#include "engine/platform/Input.h"

#include <cmath>

namespace varnock::devtools
{
FrameMouseRecord CaptureFrameRecord(int index)
{
    FrameMouseRecord r;
    // A float holds whole numbers exactly up to 16777216, so indices stay distinct up to there.
    r.m_FrameTime = static_cast<float>(index);
    const engine::Vector2 p = engine::Input::mousePosition();
    r.m_MousePosition = engine::Vector3(p.x, p.y, 0.0f);
    r.m_Enter = engine::Input::GetMouseButtonDown(0);
    r.m_Hold = engine::Input::GetMouseButton(0);
    r.m_Exit = engine::Input::GetMouseButtonUp(0);
    return r;
}

// The move goes first so that a press or release lands at the record's own position. A record with
// m_Hold alone sends just the move: the flag is read here only on the follower.
void ApplyFrameRecord(const FrameMouseRecord& record, const FrameMouseRecord* next)
{
    const engine::Vector2 p(record.m_MousePosition.x, record.m_MousePosition.y);
    engine::Input::PointerMove(p);
    if (record.m_Enter && record.m_Exit)
    {
        // Held on into the next step when it holds without a press of its own.
        const bool heldAfter = next && !next->m_Enter && (next->m_Hold || next->m_Exit);
        // Enter and Exit together do not tell their order. If the next record has Enter false and
        // Hold true, the calls are down, up, down, which leaves the button down for that step;
        // with no next record they stop at down, up.
        engine::Input::PointerDown(p);
        engine::Input::PointerUp(p);
        if (heldAfter)
            engine::Input::PointerDown(p);
    }
    else if (record.m_Enter)
        engine::Input::PointerDown(p);
    else if (record.m_Exit)
        engine::Input::PointerUp(p);
}

engine::Json MouseDataSaveToJson(const MouseDataSave& save)
{
    engine::Json records = engine::Json::array();
    for (const FrameMouseRecord& r : save.m_MouseRecord)
        records.push_back(
            {{"m_FrameTime", r.m_FrameTime},
             {"m_MousePosition",
              {{"x", r.m_MousePosition.x}, {"y", r.m_MousePosition.y}, {"z", r.m_MousePosition.z}}},
             {"m_Enter", r.m_Enter},
             {"m_Hold", r.m_Hold},
             {"m_Exit", r.m_Exit}});
    return engine::Json{{"m_MouseRecord", std::move(records)}};
}

std::string MouseDataSaveToText(const MouseDataSave& save)
{
    return MouseDataSaveToJson(save).dump();
}

namespace
{
bool ReadNumber(const engine::Json& object, const char* key, const std::string& where, float& out,
                std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end())
    {
        error = where + ": no \"" + key + "\"";
        return false;
    }
    if (!it->is_number())
    {
        error = where + "." + key + ": not a number";
        return false;
    }
    const double v = it->get<double>();
    // The bound sits just under the largest float, about 3.4e38, so the narrowing below cannot
    // overflow: 1e39 is a valid double but is refused here.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38)
    {
        error = where + "." + key + ": out of range";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadBool(const engine::Json& object, const char* key, const std::string& where, bool& out,
              std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end())
    {
        error = where + ": no \"" + key + "\"";
        return false;
    }
    // Strict on type: a 0 or 1 in place of false or true is refused.
    if (!it->is_boolean())
    {
        error = where + "." + key + ": not a boolean";
        return false;
    }
    out = it->get<bool>();
    return true;
}
} // namespace

// An empty array is accepted and gives an empty recording. Keys not asked for are ignored, and
// m_FrameTime is not compared with the record's place in the array.
bool MouseDataSaveFromJson(const engine::Json& json, MouseDataSave& out, std::string& error)
{
    out = {};
    if (!json.is_object())
    {
        error = "the record is not a JSON object";
        return false;
    }
    const auto records = json.find("m_MouseRecord");
    if (records == json.end())
    {
        error = "no \"m_MouseRecord\"";
        return false;
    }
    if (!records->is_array())
    {
        error = "m_MouseRecord: not an array";
        return false;
    }
    out.m_MouseRecord.reserve(records->size());
    for (size_t i = 0; i < records->size(); ++i)
    {
        const engine::Json& item = (*records)[i];
        const std::string where = "m_MouseRecord[" + std::to_string(i) + "]";
        if (!item.is_object())
        {
            error = where + ": not an object";
            out = {};
            return false;
        }
        FrameMouseRecord r;
        const auto position = item.find("m_MousePosition");
        bool ok = ReadNumber(item, "m_FrameTime", where, r.m_FrameTime, error);
        if (ok && position == item.end())
        {
            error = where + ": no \"m_MousePosition\"";
            ok = false;
        }
        else if (ok && !position->is_object())
        {
            error = where + ".m_MousePosition: not an object";
            ok = false;
        }
        const std::string at = where + ".m_MousePosition";
        // The chain stops at the first failure, so `position` is dereferenced only once it is
        // known to be an object, and `error` is not overwritten. A string for x in record 3 gives
        // "m_MouseRecord[3].m_MousePosition.x: not a number".
        ok = ok && ReadNumber(*position, "x", at, r.m_MousePosition.x, error) &&
             ReadNumber(*position, "y", at, r.m_MousePosition.y, error) &&
             ReadNumber(*position, "z", at, r.m_MousePosition.z, error) &&
             ReadBool(item, "m_Enter", where, r.m_Enter, error) &&
             ReadBool(item, "m_Hold", where, r.m_Hold, error) &&
             ReadBool(item, "m_Exit", where, r.m_Exit, error);
        if (!ok)
        {
            out = {};
            return false;
        }
        out.m_MouseRecord.push_back(r);
    }
    return true;
}

bool MouseDataSaveFromText(std::string_view text, MouseDataSave& out, std::string& error)
{
    engine::Json json;
    if (!engine::ParseJson(text, json, error))
    {
        // MouseDataSaveFromJson, which otherwise empties `out`, is not reached when the text does
        // not parse.
        out = {};
        return false;
    }
    return MouseDataSaveFromJson(json, out, error);
}
} // namespace varnock::devtools
