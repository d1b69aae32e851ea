/*
 * Recording and replaying meet at two hooks of the game sim. BeginSessionRecord copies the
 * settings and chains a pointer capture onto afterInput, RecordGameSim runs the sim with it, and
 * ReplaySession feeds the captured frames back through drive. Both directions compute the content
 * identity first and return before any run when it fails.
 */
#include "game/devtools/SessionReplay.h"

#include <limits>

namespace varnock::devtools
{
bool BeginSessionRecord(GameSimOptions& options, SessionRecord& record, std::string& error)
{
    record = {};
    record.content = ContentIdentity(options.contentFolder, error);
    if (record.content.empty())
        return false;
    // An explicit player name wins; otherwise the bot's kind is stored.
    record.player = options.player.empty() ? BotKindName(options.bot) : options.player;
    record.seed = options.seed;
    record.frameTime = options.frameTime;
    record.screenWidth = options.screenWidth;
    record.screenHeight = options.screenHeight;
    std::vector<FrameMouseRecord>& frames = record.input.m_MouseRecord;
    // The callback refers to the vector inside record, so record must outlive every run made with
    // these options. An earlier afterInput still runs, before the capture.
    options.afterInput = [&frames, previous = options.afterInput]()
    {
        if (previous)
            previous();
        // The size before the push is the new frame's index: 0 for the first, 1 for the next.
        frames.push_back(CaptureFrameRecord(static_cast<int>(frames.size())));
    };
    return true;
}

GameSimResult RecordGameSim(const GameSimOptions& options, SessionRecord& record,
                            const GameSimProgress& progress)
{
    GameSimResult result;
    GameSimOptions recording = options;
    if (!BeginSessionRecord(recording, record, result.error))
        return result;
    result = RunGameSim(recording, progress);
    record.preferences = result.startPreferences;
    return result;
}

GameSimResult ReplaySession(const SessionRecord& record, const std::string& contentFolder,
                            const std::string& dataFolder, GameSimOptions& ran,
                            const GameSimProgress& progress)
{
    GameSimResult result;
    const std::string identity = ContentIdentity(contentFolder, result.error);
    if (identity.empty())
        return result;
    if (identity != record.content)
    {
        result.error = "recorded on other content (" + record.content + ") than " + contentFolder + " (" +
                       identity + ")";
        return result;
    }
    ran = {};
    ran.contentFolder = contentFolder;
    ran.dataFolder = dataFolder;
    ran.player = record.player;
    ran.seed = record.seed;
    ran.frameTime = record.frameTime;
    ran.screenWidth = record.screenWidth;
    ran.screenHeight = record.screenHeight;
    ran.preferences = record.preferences;
    ran.levels = std::numeric_limits<int>::max();
    // The bot's own kind does not matter: it never plays. Its generator is kept apart from the
    // game's, so leaving it out changes nothing the game draws.
    const std::vector<FrameMouseRecord>& frames = record.input.m_MouseRecord;
    size_t next = 0;
    // Each call applies one frame and lets it see the following one, or null at the last. With
    // three frames, the fourth call returns false.
    ran.drive = [&frames, &next](const GameScene&)
    {
        if (next >= frames.size())
            return false;
        ApplyFrameRecord(frames[next], next + 1 < frames.size() ? &frames[next + 1] : nullptr);
        ++next;
        return true;
    };
    result = RunGameSim(ran, progress);
    // drive refers to this function's locals while ran belongs to the caller, so it is cleared
    // before returning.
    ran.drive = nullptr;
    return result;
}
} // namespace varnock::devtools
