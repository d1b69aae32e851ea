#pragma once
// DurableFile: the whole-file reads and crash-safe writes of the files kept in the user data folder
// (the preferences store, the template's save file).
//
// Write replaces a file so that a crash at any instant leaves either the old or the new content,
// never a mix: the text goes to "<file>.tmp" in the same folder (created exclusively and without
// following links, so nothing planted at that name is written through), is flushed and fsynced,
// renamed over the file, and the folder is fsynced. A leftover temporary of any kind (file, link,
// folder) is removed first: only a write that died leaves one. The folder is created when missing.
//
// Read reads a whole regular file of at most `maxSize` bytes and tells a passing failure (no file
// descriptors left, an I/O error, a permission: nothing about the content is known) from content
// that was examined and is not what a caller can use (a folder, a device, a file too large).
//
// MoveAside renames a file the caller found unusable to "<file>.corrupt-N", N the first number not
// taken yet, so an earlier one is never overwritten.
//
// Main thread only; each call blocks on the disk.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class DurableFile
{
public:
    // Replaces `path` with `text`. False with `error` saying which step failed and why ("writing
    // <path>.tmp failed: No space left on device"); the file then keeps its previous content and no
    // temporary is left. `warning` is set (and true returned) when the file is in place but the
    // folder could not be synced.
    static bool Write(const std::string& path, std::string_view text, std::string& error, std::string& warning);

    enum class ReadResult
    {
        Read,
        Missing,    // nothing at the path (or a file stands where a folder on the path should be)
        Unreadable, // a passing failure: the content was never seen, so nothing proves it bad
        Bad,        // what is there was examined and is not a file of at most maxSize bytes
    };
    // `reason` says why for anything but Read ("it is a folder, not a file", "reading it failed: …").
    static ReadResult Read(const std::string& path, std::size_t maxSize, std::string& out, std::string& reason);

    // Renames `path` aside; true with `aside` the new name, else false with `error`.
    static bool MoveAside(const std::string& path, std::string& aside, std::string& error);

    // Removes what a dead write left at "<path>.tmp"; false with `reason` when that fails.
    static bool RemoveTemporary(const std::string& path, std::string& reason);

    // Called after every successful Write (the browser build syncs its persistent file system
    // there). An empty function removes the hook.
    static void SetAfterWriteHook(std::function<void()> hook);
};
} // namespace engine
