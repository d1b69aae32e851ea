#pragma once
// A recorded session: the pointer record of every frame (MouseDataSave, one record per frame)
// and what a replay needs to play the same frames again — the random seed, the frame time, the
// screen size, the save it started from, and the identity of the content it was played on.
//
// File: the pointer record's JSON object with one more key, "session":
//   {"m_MouseRecord":[…], "session":{"player":"novice","seed":1,"frameTime":0.016666668,
//    "screenWidth":540,"screenHeight":960,"content":"fnv1a64:…","preferences":"…"}}

#include "game/devtools/MouseRecord.h"

#include <cstdint>
#include <string>

namespace varnock::devtools
{
struct SessionRecord
{
    MouseDataSave input;
    std::string player = "human"; // the bot's kind, or "human"
    uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 540;
    int screenHeight = 960;
    std::string content;     // ContentIdentity of the content folder
    std::string preferences; // the preferences file the session started from ("" when none)
};

// A hash of every file under `folder` (relative path and bytes, in path order): two folders with
// the same identity play the same. "" with `error` set when the folder cannot be read.
std::string ContentIdentity(const std::string& folder, std::string& error);

std::string SessionRecordToText(const SessionRecord& record);
// False with `error` naming where ("m_MouseRecord[7].m_Hold: not a boolean", "session.seed: not
// a whole number from 0 to 4294967295") for anything malformed or truncated.
bool SessionRecordFromText(std::string_view text, SessionRecord& out, std::string& error);
// Writes the file durably (a temporary file beside it, flushed, then renamed over it), so an
// interrupted write never leaves a truncated record. False with `error` naming the path.
bool WriteSessionRecordFile(const std::string& path, const SessionRecord& record, std::string& error);
// Reads and checks a record file; `error` starts with the path.
bool ReadSessionRecordFile(const std::string& path, SessionRecord& out, std::string& error);
} // namespace varnock::devtools
