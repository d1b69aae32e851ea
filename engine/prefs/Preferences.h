#pragma once
// A store of integer entries kept in one file, written durably on every change.
//
// File: UTF-8 JSON, human-readable and versioned:
//     { "format": "varnock-preferences", "version": 1, "entries": { "PlayerLevel": 3 } }
// Keys are any valid UTF-8 text (JSON escapes what it must); values are 32-bit integers.
//
// Durability: each change writes the whole store to "<file>.tmp" in the same folder, flushes and
// fsyncs it, renames it over the file and fsyncs the folder. A crash at any instant leaves either
// the old or the new file, never a mix; a leftover temporary file is ignored (and removed) at the
// next open.
//
// Bad files: a file that cannot be read or parsed, or holds anything but the format above, is
// renamed to "<file>.corrupt-N" (N = the first number not taken yet, so an earlier one is never
// overwritten), an error naming the file and what is wrong is logged, and the store starts empty.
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

    // Called after every successful write of any store (the browser build syncs its persistent
    // file system there). An empty function removes the hook.
    static void SetAfterWriteHook(std::function<void()> hook);

private:
    void Load();
    bool Write();
    void MoveAside(const std::string& what);

    std::string m_FilePath;
    std::map<std::string, int> m_Entries;
    bool m_Dirty = false;
};
} // namespace engine
