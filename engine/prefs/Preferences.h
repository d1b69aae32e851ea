#pragma once
// A store of integer entries kept in one file, written durably on every change.
//
// File: UTF-8 JSON, compact and versioned:
//     { "format": "varnock-preferences", "version": 1, "entries": { "PlayerLevel": 3 } }
// Keys are any valid UTF-8 text (JSON escapes what it must); values are 32-bit integers.
//
// Durability: each change writes the whole store to "<file>.tmp" in the same folder, flushes and
// fsyncs it, renames it over the file and fsyncs the folder. A crash at any instant leaves either
// the old or the new file, never a mix; a leftover temporary of any kind (file, link, folder) is
// ignored and removed at the next open and before every write, and the temporary is created
// exclusively without following links, so nothing planted at its name is ever written through.
// A change that would make the file larger than the 16 MB reading accepts is refused (logged,
// false, memory and file unchanged).
//
// Bad files: a file that was read and cannot be parsed, or holds anything but the format above
// (or is not a regular file at all), is renamed to "<file>.corrupt-N" (N = the first number not
// taken yet, so an earlier one is never overwritten), an error naming the file and what is wrong is
// logged, and the store starts empty. A file that could not be read for a passing reason (no file
// descriptors left, an I/O error, a permission) proves nothing: the store starts empty but
// read-only for the session — changes live in memory, every write fails with a logged error, and
// the file is left untouched.
//
// One store per file: each write replaces the whole file with this store's entries, so two stores
// (or two processes) on the same file undo each other's changes. Main thread only. Writes block
// on the disk (a few syscalls and two fsyncs, about 12 ms on this workplace's machines): call them
// at game events, not every frame.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine
{
class Preferences
{
public:
    // Opens the store kept in `filePath` (loading it, or starting empty when it does not exist).
    // Nothing is written until the first change.
    explicit Preferences(std::string filePath);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // "<DataFolder::Path()>/preferences.json".
    static std::string DefaultFilePath();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;

    // Each change updates the entry in memory and then writes the file. A failed write is logged
    // and returns false: the new value stays in memory (the game goes on with it), the file keeps
    // its previous content, and the next change or Save() tries again. A key that is not valid
    // UTF-8 is refused (logged, false, nothing changes).
    bool SetInt(const std::string& key, int value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Writes the file if an earlier write failed; true when the file matches memory.
    bool Save();

    const std::string& FilePath() const { return m_FilePath; }
    std::size_t Count() const { return m_Entries.size(); }
    const std::map<std::string, int>& Entries() const { return m_Entries; }
    // True when memory holds changes the file does not (an earlier write failed).
    bool HasUnsavedChanges() const { return m_Dirty; }
    // True when the file could not be read at open, so this store never writes it.
    bool IsReadOnly() const { return !m_ReadOnlyReason.empty(); }

    // Called after every successful write of any store (the browser build syncs its persistent
    // file system there). An empty function removes the hook.
    static void SetAfterWriteHook(std::function<void()> hook);

private:
    void Load();
    bool Write();
    void MoveAside(const std::string& what);
    void BecomeReadOnly(const std::string& what);
    std::string Serialise() const;
    std::size_t StoredSize() const;

    std::string m_FilePath;
    std::string m_ReadOnlyReason; // empty unless the file could not be read at open
    std::map<std::string, int> m_Entries;
    bool m_Dirty = false;
};
} // namespace engine
