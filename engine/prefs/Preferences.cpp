#include "engine/prefs/Preferences.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsInternal.h"

#include <cerrno>
#include <filesystem>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine
{
namespace
{
constexpr const char* kFormatName = "varnock-preferences";
constexpr int kFormatVersion = 1;
// A store of a handful of integers is a few hundred bytes; anything near this is not ours.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

std::function<void()>& AfterWriteHook()
{
    static std::function<void()> hook;
    return hook;
}

prefs_internal::WriteStageHook& StageHook()
{
    static prefs_internal::WriteStageHook hook = nullptr;
    return hook;
}

void ReachStage(prefs_internal::WriteStage stage)
{
    if (StageHook())
        StageHook()(stage);
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

std::string FolderOf(const std::string& file)
{
    std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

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
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

enum class ReadResult
{
    Read,
    Unreadable, // a passing failure (no file descriptors left, an I/O error, a permission): the
                // content was never seen, so nothing proves it bad
    Bad,        // what is there was examined and is not a preferences file
};

// Reads the whole file, with a reason when it cannot.
ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& reason)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        reason = "it cannot be opened: " + ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        reason = "it cannot be examined: " + ErrnoText(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
    {
        reason = S_ISDIR(st.st_mode)   ? "it is a folder, not a file"
                 : S_ISREG(st.st_mode) ? "it is larger than a preferences file can be"
                                       : "it is not a regular file";
        ::close(fd);
        return ReadResult::Bad;
    }
    out.clear();
    char buffer[4096];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            reason = "reading it failed: " + ErrnoText(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > static_cast<std::size_t>(kMaxFileSize))
        {
            reason = "it is larger than a preferences file can be";
            ::close(fd);
            return ReadResult::Bad;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// Removes whatever stands at the temporary file's name (a file, a link — never what it points at —
// or a folder with its contents): it is ours, and only a write that died leaves it there.
bool RemoveTemporary(const std::string& temp, std::string& reason)
{
    std::error_code error;
    std::filesystem::remove_all(temp, error);
    if (error)
    {
        reason = error.message();
        return false;
    }
    return true;
}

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

namespace prefs_internal
{
void SetWriteStageHook(WriteStageHook hook)
{
    StageHook() = hook;
}
} // namespace prefs_internal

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
    AfterWriteHook() = std::move(hook);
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
    auto it = m_Entries.find(key);
    if (it != m_Entries.end() && it->second == value && !m_Dirty)
        return true;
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
    m_Dirty = true;
    return Write();
}

bool Preferences::DeleteKey(const std::string& key)
{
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
    return m_Dirty ? Write() : true;
}

void Preferences::Load()
{
    m_Entries.clear();
    m_Dirty = false;

    // A temporary file is what a write left when the process died before its rename: that write
    // never completed, so the file itself holds the last complete state.
    std::string temp = m_FilePath + ".tmp";
    std::string reason;
    if (!RemoveTemporary(temp, reason))
        Log::Warning("Preferences: could not remove the leftover " + temp + " (" + reason +
                     "); the next write tries again");

    struct stat st;
    if (::stat(m_FilePath.c_str(), &st) != 0)
    {
        // ENOTDIR: a file stands where a folder on the path should be, so there is no store to
        // read; the first write reports the problem.
        if (errno != ENOENT && errno != ENOTDIR)
            BecomeReadOnly("it cannot be examined: " + ErrnoText(errno));
        return; // no file yet: the defaults
    }
    // Checked before opening: opening a pipe for reading would block.
    if (!S_ISREG(st.st_mode))
    {
        MoveAside(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
        return;
    }

    std::string text;
    switch (ReadWholeFile(m_FilePath, text, reason))
    {
    case ReadResult::Read:
        break;
    case ReadResult::Unreadable:
        BecomeReadOnly(reason);
        return;
    case ReadResult::Bad:
        MoveAside(reason);
        return;
    }
    Json root;
    if (!ParseJson(text, root, reason))
    {
        MoveAside(reason);
        return;
    }
    std::map<std::string, int> entries;
    if (!ReadEntries(root, entries, reason))
    {
        MoveAside(reason);
        return;
    }
    m_Entries = std::move(entries);
}

void Preferences::MoveAside(const std::string& what)
{
    std::string aside;
    struct stat st;
    for (int n = 1;; ++n)
    {
        aside = m_FilePath + ".corrupt-" + std::to_string(n);
        if (::lstat(aside.c_str(), &st) != 0)
        {
            if (errno != ENOENT)
                aside.clear(); // the folder cannot be examined: give up
            break;
        }
        if (n == INT_MAX)
        {
            aside.clear();
            errno = EEXIST;
            break;
        }
    }
    if (!aside.empty() && ::rename(m_FilePath.c_str(), aside.c_str()) == 0)
    {
        Log::Error("Preferences file " + m_FilePath + " is unusable (" + what + "); moved it to " + aside +
                   " and started from defaults");
        return;
    }
    Log::Error("Preferences file " + m_FilePath + " is unusable (" + what +
               ") and could not be moved aside (" + ErrnoText(errno) + "); started from defaults");
}

void Preferences::BecomeReadOnly(const std::string& what)
{
    m_ReadOnlyReason = what;
    Log::Error("Preferences file " + m_FilePath + " could not be read (" + what +
               "); this session keeps its changes in memory only and leaves the file untouched");
}

std::size_t Preferences::StoredSize() const
{
    return Serialise().size();
}

std::string Preferences::Serialise() const
{
    Json root = {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", Json::object()}};
    Json& entries = root["entries"];
    for (const auto& [key, value] : m_Entries)
        entries[key] = value;
    // Keys were checked to be UTF-8 on the way in, so "replace" never fires; it only keeps dump()
    // from ever throwing. Compact: the size limit is on bytes, and indentation would spend them.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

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
    std::string folder = FolderOf(m_FilePath);
    std::string folderError;
    if (!DataFolder::CreateFolder(folder, folderError))
    {
        Log::Error("Could not save preferences to " + m_FilePath + ": the folder " + folder +
                   " is not usable: " + folderError);
        return false;
    }

    std::string text = Serialise();
    if (text.size() > static_cast<std::size_t>(kMaxFileSize))
    {
        Log::Error("Could not save preferences to " + m_FilePath + ": the file would be larger than 16 MB, "
                   "which reading refuses; the file keeps its previous content");
        return false;
    }

    // The temporary is created fresh: never through a link planted at its name, never reusing an
    // entry that is already there.
    std::string temp = m_FilePath + ".tmp";
    std::string removeError;
    if (!RemoveTemporary(temp, removeError))
    {
        Log::Error("Could not save preferences: removing the leftover " + temp + " failed: " + removeError);
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Log::Error("Could not save preferences: creating " + temp + " failed: " + ErrnoText(errno));
        return false;
    }
    auto fail = [&](const std::string& step, int error)
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Could not save preferences to " + m_FilePath + ": " + step +
                   " failed: " + ErrnoText(error) + "; the file keeps its previous content");
        return false;
    };

    int error = 0;
    std::size_t half = text.size() / 2;
    if (!WriteAll(fd, text.data(), half, error))
        return fail("writing " + temp, error);
    ReachStage(prefs_internal::WriteStage::TempHalfWritten);
    if (!WriteAll(fd, text.data() + half, text.size() - half, error))
        return fail("writing " + temp, error);
    if (::fsync(fd) != 0)
        return fail("syncing " + temp, errno);
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0)
        return fail("closing " + temp, errno);
    ReachStage(prefs_internal::WriteStage::TempSynced);

    if (::rename(temp.c_str(), m_FilePath.c_str()) != 0)
        return fail("replacing the file", errno);
    ReachStage(prefs_internal::WriteStage::Renamed);

    // The rename is only durable once the folder entry is on disk too.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        if (::fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP)
            Log::Warning("Preferences saved to " + m_FilePath +
                         ", but syncing the folder failed: " + ErrnoText(errno));
        ::close(dirFd);
    }

    m_Dirty = false;
    if (AfterWriteHook())
        AfterWriteHook()();
    return true;
}
} // namespace engine
