#pragma once
// Recording a headless session and replaying one: the game sim with its pointer written into a
// SessionRecord, or read back from one instead of a bot.

#include "game/devtools/GameSim.h"
#include "game/devtools/SessionRecord.h"

namespace varnock::devtools
{
// Sets `options` up to record into `record` (the settings now, every frame's pointer as the run
// goes; the starting save is the run's result.startPreferences). False when the content folder
// cannot be read.
bool BeginSessionRecord(GameSimOptions& options, SessionRecord& record, std::string& error);

// Runs the sim as `options` say and records every frame's pointer (as the game received it) and
// the session's settings into `record`. On a content folder that cannot be read, the result
// carries the error and nothing runs.
GameSimResult RecordGameSim(const GameSimOptions& options, SessionRecord& record,
                            const GameSimProgress& progress = {});

// Replays `record` headless on the content in `contentFolder`, with a fresh save in `dataFolder`
// as the session's started. Refused (result.error, nothing run) when the content is not the one
// it was recorded on. The options it ran with go to `ran` (for the report).
GameSimResult ReplaySession(const SessionRecord& record, const std::string& contentFolder,
                            const std::string& dataFolder, GameSimOptions& ran,
                            const GameSimProgress& progress = {});
} // namespace varnock::devtools
