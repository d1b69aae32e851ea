#pragma once
// Test seam of the durable file writer (DurableFile, which the preferences and the template's save
// file write through). Not for game code.

namespace engine::prefs_internal
{
// The points of a write where a crash would leave a distinct state on disk.
enum class WriteStage
{
    TempHalfWritten, // the temporary file holds the first half of the new content
    TempSynced,      // the temporary file is complete and synced; the old file is untouched
    Renamed,         // the new file is in place; the folder is not synced yet
};

// Called at each stage of every write; a test makes it end the process to simulate a crash.
using WriteStageHook = void (*)(WriteStage);
void SetWriteStageHook(WriteStageHook hook);
} // namespace engine::prefs_internal
