/*
 * Turns a recorded session into JSON text and back, and computes a hash that identifies a content
 * folder. Writing puts a "session" object beside the pointer record's own keys and replaces the
 * target file through a temporary one. Reading parses the text, restores the pointer record, then
 * checks each session field and the frame indices before reporting success. Failures return false,
 * or an empty string from ContentIdentity, with the reason in `error`.
 */
#include "game/devtools/SessionRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace varnock::devtools
{
namespace
{
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Folds bytes into `h`, which carries the state from call to call, so the order of calls matters.
// The multiplication wraps modulo 2^64.
void Mix(uint64_t& h, const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        // Without the unsigned cast, a byte such as 0xE9 could be sign-extended to -23 and flip
        // the upper bits of the hash as well.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
}
} // namespace

// Hashes the relative name and the bytes of each regular file, so moving the whole folder keeps
// the identity while renaming a file inside it changes the input.
std::string ContentIdentity(const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
    {
        error = folder + ": not a folder";
        return {};
    }
    std::vector<std::string> files;
    // A failed increment ends the loop with `ec` set, so a partial listing is reported below
    // instead of being hashed.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    if (ec)
    {
        error = folder + ": " + ec.message();
        return {};
    }
    // Directory iteration has no specified order; sorting makes the same files give the same hash.
    std::sort(files.begin(), files.end());
    uint64_t h = kFnvOffset;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files)
    {
        // The extra byte is the name's terminating null, which marks where the name ends and the
        // contents begin.
        Mix(h, name.c_str(), name.size() + 1);
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        if (!in)
        {
            error = (fs::path(folder) / name).string() + ": cannot be read";
            return {};
        }
        while (in)
        {
            // The last read usually comes up short and ends the loop, so only gcount() bytes are
            // mixed: 70000 bytes are taken as 65536 and then 4464.
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            Mix(h, buffer.data(), static_cast<size_t>(in.gcount()));
        }
        const char separator = 0;
        Mix(h, &separator, 1);
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string SessionRecordToText(const SessionRecord& record)
{
    engine::Json json = MouseDataSaveToJson(record.input);
    json["session"] = {{"player", record.player},
                       {"seed", record.seed},
                       {"frameTime", record.frameTime},
                       {"screenWidth", record.screenWidth},
                       {"screenHeight", record.screenHeight},
                       {"content", record.content},
                       {"preferences", record.preferences}};
    return json.dump() + "\n";
}

namespace
{
// The returned pointer refers into `session` and is valid only while that object lives unchanged.
const engine::Json* Field(const engine::Json& session, const char* key, std::string& error)
{
    const auto it = session.find(key);
    if (it == session.end())
    {
        error = std::string("session: no \"") + key + "\"";
        return nullptr;
    }
    return &*it;
}

// Writes `out` only on success. Whole values in floating form pass too: 3.0 is accepted, 3.5 is
// refused because its floor is 3.
bool WholeNumber(const engine::Json& session, const char* key, double low, double high, double& out,
                 std::string& error)
{
    const engine::Json* v = Field(session, key, error);
    if (!v)
        return false;
    const double d = v->is_number() ? v->get<double>() : NAN;
    // The range test is negated so that NAN, which stands for a value that is not a number, fails
    // it; `d < low || d > high` would let it through.
    if (!(d >= low && d <= high) || d != std::floor(d))
    {
        char text[160];
        std::snprintf(text, sizeof text, "session.%s: not a whole number from %.0f to %.0f", key, low, high);
        error = text;
        return false;
    }
    out = d;
    return true;
}

bool Text(const engine::Json& session, const char* key, std::string& out, std::string& error)
{
    const engine::Json* v = Field(session, key, error);
    if (!v)
        return false;
    if (!v->is_string())
    {
        error = std::string("session.") + key + ": not a string";
        return false;
    }
    out = v->get<std::string>();
    return true;
}
} // namespace

// `out` is reset first and filled along the way, so after a failure it may hold part of a record
// and should not be used.
bool SessionRecordFromText(std::string_view text, SessionRecord& out, std::string& error)
{
    out = {};
    engine::Json json;
    if (!engine::ParseJson(text, json, error))
        return false;
    if (!MouseDataSaveFromJson(json, out.input, error))
        return false;
    const auto session = json.find("session");
    if (session == json.end() || !session->is_object())
    {
        error = session == json.end() ? "no \"session\": a pointer record without what a replay needs"
                                      : "session: not an object";
        return false;
    }
    double seed = 0, width = 0, height = 0;
    // The chain stops at the first bad field, so `error` names that one. The upper bound of the
    // seed is the largest uint32_t, which keeps the cast below in range.
    if (!Text(*session, "player", out.player, error) ||
        !WholeNumber(*session, "seed", 0, 4294967295.0, seed, error) ||
        !WholeNumber(*session, "screenWidth", 1, 16384, width, error) ||
        !WholeNumber(*session, "screenHeight", 1, 16384, height, error) ||
        !Text(*session, "content", out.content, error) ||
        !Text(*session, "preferences", out.preferences, error))
        return false;
    const engine::Json* frameTime = Field(*session, "frameTime", error);
    if (!frameTime)
        return false;
    const double dt = frameTime->is_number() ? frameTime->get<double>() : NAN;
    if (!(dt >= 0.001 && dt <= 0.1))
    {
        error = "session.frameTime: not a number from 0.001 to 0.1 seconds";
        return false;
    }
    out.seed = static_cast<uint32_t>(seed);
    out.frameTime = static_cast<float>(dt);
    out.screenWidth = static_cast<int>(width);
    out.screenHeight = static_cast<int>(height);
    // Each frame's record carries its index: a record out of order is a damaged file.
    for (size_t i = 0; i < out.input.m_MouseRecord.size(); ++i)
        if (out.input.m_MouseRecord[i].m_FrameTime != static_cast<float>(i))
        {
            // A lost frame is caught as well: without frame 5, entry 5 holds 6 and is refused.
            error = "m_MouseRecord[" + std::to_string(i) +
                    "].m_FrameTime: " + std::to_string(out.input.m_MouseRecord[i].m_FrameTime) + " where " +
                    std::to_string(i) + " was recorded";
            return false;
        }
    return true;
}

// Writes beside the target and then renames, so a failed write leaves an existing file at `path`
// as it was.
bool WriteSessionRecordFile(const std::string& path, const SessionRecord& record, std::string& error)
{
    namespace fs = std::filesystem;
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << SessionRecordToText(record);
        out.flush();
        if (!out)
        {
            error = temporary + ": cannot be written";
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec)
    {
        // The message is taken before remove() reuses `ec` and overwrites the rename's error.
        error = path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ReadSessionRecordFile(const std::string& path, SessionRecord& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!SessionRecordFromText(text, out, error))
    {
        // Parsing knows nothing of the file, so its message gets the path in front here.
        error = path + ": " + error;
        return false;
    }
    return true;
}
} // namespace varnock::devtools
