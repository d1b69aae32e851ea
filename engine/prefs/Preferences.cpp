/*
 * Keeps integer entries in a map that mirrors one JSON file. Opening a store reads the file,
 * parses it and checks it against the format, and adopts the entries only when all three steps
 * succeed; a bad file is moved aside, and an unreadable one makes the store read-only. A change
 * edits the map, sets m_Dirty and calls Write(), which clears the flag only once the file is
 * written. While the flag is set, the next change or Save() therefore tries the write again.
 */
#include "engine/prefs/Preferences.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableFile.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace engine
{
namespace
{
constexpr const char* kFormatName = "varnock-preferences";
// ReadEntries() accepts exactly this number and Load() moves any other file aside, so raising it
// without also accepting the old number would make players start from defaults.
constexpr int kFormatVersion = 1;
// A store of a handful of integers is a few hundred bytes; anything near this is not ours.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end)
    {
        unsigned char c = *p;
        int extra;
        uint32_t cp;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
            return false;
        // The lead byte counts in end - p, so a three-byte form (extra = 2) needs 3 bytes left.
        // With 2 left, 2 <= 2 refuses it before p[i] could read past the end.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The smallest code point that needs each length, indexed by extra. C0 AF decodes to 0x2F,
        // below kMinimum[1] = 0x80, so this overlong slash is refused.
        static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Builds the JSON pointer of an entry for error messages. "~" and "/" have a meaning in pointers
// and are escaped, in one pass so that an added "~" is not escaped again: the key "a/b" gives
// "/entries/a~1b".
std::string PointerTo(const std::string& key)
{
    std::string token;
    for (char c : key)
        token += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return "/entries/" + token;
}

// Checks the parsed file against the format; false with the JSON pointer and problem when it
// does not match.
bool ReadEntries(const Json& root, std::map<std::string, int>& entries, std::string& reason)
{
    if (!root.is_object())
    {
        reason = "/: expected an object, found " + std::string(root.type_name());
        return false;
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormatName)
    {
        reason = std::string("/format: expected \"") + kFormatName + "\"";
        return false;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion)
    {
        reason = "/version: expected " + std::to_string(kFormatVersion) +
                 (version == root.end() ? std::string(", found nothing") : ", found " + version->dump());
        return false;
    }
    auto list = root.find("entries");
    if (list == root.end() || !list->is_object())
    {
        reason = "/entries: expected an object";
        return false;
    }
    for (auto it = list->begin(); it != list->end(); ++it)
    {
        const Json& v = it.value();
        // is_number_integer() is also true for unsigned values, which need their own comparison:
        // 18446744073709551615 read as int64_t would turn into -1 and pass the range check. A
        // value such as 3.0 is a float and is refused.
        bool isInteger = v.is_number_integer();
        if (isInteger && v.is_number_unsigned())
            isInteger = v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
        else if (isInteger)
            isInteger = v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (!isInteger)
        {
            reason = PointerTo(it.key()) + ": expected a 32-bit integer, found " + v.dump();
            return false;
        }
        entries[it.key()] = v.get<int>();
    }
    return true;
}
} // namespace

Preferences::Preferences(std::string filePath) : m_FilePath(std::move(filePath))
{
    Load();
}

std::string Preferences::DefaultFilePath()
{
    return DataFolder::Path() + "/preferences.json";
}

void Preferences::SetAfterWriteHook(std::function<void()> hook)
{
    DurableFile::SetAfterWriteHook(std::move(hook));
}

bool Preferences::HasKey(const std::string& key) const
{
    return m_Entries.count(key) != 0;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_Entries.find(key);
    return it == m_Entries.end() ? defaultValue : it->second;
}

bool Preferences::SetInt(const std::string& key, int value)
{
    if (!IsValidUtf8(key))
    {
        Log::Error("Preferences: refused a key that is not valid UTF-8 (" + std::to_string(key.size()) +
                   " bytes)");
        return false;
    }
    // An unchanged value skips the disk only while the file is up to date; after a failed write,
    // setting the same value again is a retry.
    auto it = m_Entries.find(key);
    if (it != m_Entries.end() && it->second == value && !m_Dirty)
        return true;
    // The change is made in the map first because its size is measured on the whole serialised
    // store, so the old value has to be kept for undoing it.
    bool existed = it != m_Entries.end();
    int previous = existed ? it->second : 0;
    m_Entries[key] = value;
    if (StoredSize() > static_cast<std::size_t>(kMaxFileSize))
    {
        // Written, the store could never be read back: refuse the change rather than lose
        // everything at the next start.
        if (existed)
            m_Entries[key] = previous;
        else
            m_Entries.erase(key);
        Log::Error("Preferences: refused to set a key of " + std::to_string(key.size()) +
                   " bytes: the file would grow past the 16 MB a preferences file may have");
        return false;
    }
    // Set only after the size check, so a refused change does not mark the restored entries as
    // unsaved.
    m_Dirty = true;
    return Write();
}

bool Preferences::DeleteKey(const std::string& key)
{
    // The erase happens inside the condition. Deleting a key that is not there still goes on to
    // Write() when an earlier change is unsaved.
    if (m_Entries.erase(key) == 0 && !m_Dirty)
        return true;
    m_Dirty = true;
    return Write();
}

bool Preferences::DeleteAll()
{
    if (m_Entries.empty() && !m_Dirty)
        return true;
    m_Entries.clear();
    m_Dirty = true;
    return Write();
}

bool Preferences::Save()
{
    // With nothing unsaved this returns true without touching the disk.
    return m_Dirty ? Write() : true;
}

void Preferences::Load()
{
    m_Entries.clear();
    m_Dirty = false;

    // A temporary file is what a write left when the process died before its rename: that write
    // never completed, so the file itself holds the last complete state.
    std::string reason;
    if (!DurableFile::RemoveTemporary(m_FilePath, reason))
        Log::Warning("Preferences: could not remove the leftover " + m_FilePath + ".tmp (" + reason +
                     "); the next write tries again");

    std::string text;
    switch (DurableFile::Read(m_FilePath, kMaxFileSize, text, reason))
    {
    case DurableFile::ReadResult::Read:
        break;
    case DurableFile::ReadResult::Missing:
        return; // no file yet: the defaults
    case DurableFile::ReadResult::Unreadable:
        BecomeReadOnly(reason);
        return;
    case DurableFile::ReadResult::Bad:
        MoveAside(reason);
        return;
    }
    Json root;
    if (!ParseJson(text, root, reason))
    {
        MoveAside(reason);
        return;
    }
    // ReadEntries() may have stored some entries before it meets a bad one. Filling a local map
    // keeps m_Entries empty in that case instead of half loaded.
    std::map<std::string, int> entries;
    if (!ReadEntries(root, entries, reason))
    {
        MoveAside(reason);
        return;
    }
    m_Entries = std::move(entries);
}

// The store stays writable whether or not the rename works, so after a failed one the next change
// tries to replace the unusable file.
void Preferences::MoveAside(const std::string& what)
{
    std::string aside, error;
    if (DurableFile::MoveAside(m_FilePath, aside, error))
    {
        Log::Error("Preferences file " + m_FilePath + " is unusable (" + what + "); moved it to " + aside +
                   " and started from defaults");
        return;
    }
    Log::Error("Preferences file " + m_FilePath + " is unusable (" + what + ") and could not be moved aside (" +
               error + "); started from defaults");
}

void Preferences::BecomeReadOnly(const std::string& what)
{
    // The text doubles as the read-only flag: IsReadOnly() and Write() test whether it is empty,
    // so `what` must not be empty here.
    m_ReadOnlyReason = what;
    Log::Error("Preferences file " + m_FilePath + " could not be read (" + what +
               "); this session keeps its changes in memory only and leaves the file untouched");
}

// Measures by serialising everything, since escapes make key lengths misleading: a quote in a key
// takes two bytes in the file. A SetInt() that changes something thus serialises the store here
// and, unless it is refused or read-only, again in Write().
std::size_t Preferences::StoredSize() const
{
    return Serialise().size();
}

std::string Preferences::Serialise() const
{
    // "entries" starts as an explicit empty object so that an empty store is written as {}; a null
    // there would be refused by ReadEntries() at the next open.
    Json root = {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", Json::object()}};
    Json& entries = root["entries"];
    for (const auto& [key, value] : m_Entries)
        entries[key] = value;
    // Keys were checked to be UTF-8 on the way in, so "replace" never fires; it only keeps dump()
    // from ever throwing. Compact: the size limit is on bytes, and indentation would spend them.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Every early return leaves m_Dirty as it was. On a read-only store the flag therefore stays set
// after the first change, and even setting the same value again logs an error and returns false.
bool Preferences::Write()
{
    if (!m_ReadOnlyReason.empty())
    {
        // The file may hold the player's progress that could not be read this time: writing
        // over it would throw that away.
        Log::Error("Could not save preferences to " + m_FilePath + ": it could not be read at start (" +
                   m_ReadOnlyReason + "), so it is left untouched; the change lives for this session only");
        return false;
    }
    const std::string text = Serialise();
    // DeleteKey(), DeleteAll() and Save() do not check the size themselves, so the limit is
    // applied here for every write. A text of exactly 16777216 bytes still passes.
    if (text.size() > static_cast<std::size_t>(kMaxFileSize))
    {
        Log::Error("Could not save preferences to " + m_FilePath + ": the file would be larger than 16 MB, "
                   "which reading refuses; the file keeps its previous content");
        return false;
    }
    std::string error, warning;
    if (!DurableFile::Write(m_FilePath, text, error, warning))
    {
        Log::Error("Could not save preferences to " + m_FilePath + ": " + error +
                   "; the file keeps its previous content");
        return false;
    }
    // A warning comes with a successful write: the new content is in place, so the change counts
    // as saved and is not retried.
    if (!warning.empty())
        Log::Warning("Preferences saved to " + m_FilePath + ", but " + warning);
    m_Dirty = false;
    return true;
}
} // namespace engine
