#pragma once
// AnalyticsClient: the game's analytics, a real local client.
//
// Progression events (a status, one to three progression texts, an optional score) and custom
// events (a name, an optional value) are appended as one JSON object per line to a file, flushed
// after every event, and kept in memory (the most recent kMemoryLimit events) so that tests and
// tools can read them back. A line looks like
//   {"n":3,"type":"progression","status":"Complete","progression":["007"],"score":12,"time":41.5}
//   {"n":4,"type":"custom","name":"CurrencyPerLevel:120","time":41.5}
// where "n" counts the session's events from 1 and "time" is the game time in seconds. An event
// given extra properties carries them as "properties":{"key":"value",...} before "time".
//
// A failure to open or write the file is logged once as an error; the events are still kept in
// memory and the game goes on.
//
// The process-wide client is Get(): the one installed with Use(), else a default client that
// writes to DataFolder::Path() + "/analytics.jsonl" (the path is taken at its first event, so a
// host that sets the data folder first is obeyed).

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class ProgressionStatus
{
    Start,
    Complete,
    Fail,
};

const char* ToString(ProgressionStatus status);

struct AnalyticsEvent
{
    enum class Kind
    {
        Progression,
        Custom,
    };
    Kind kind = Kind::Custom;
    uint64_t number = 0; // 1 for the session's first event
    double time = 0.0;   // game seconds

    // Progression events
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> progression; // one to three texts
    std::optional<int32_t> score;

    // Custom events
    std::string name;
    std::optional<float> value;

    // Extra key-value pairs, either kind (written only when there are some).
    std::map<std::string, std::string> properties;

    // The event as the JSON line written to the file (without the line break).
    std::string ToJson() const;
};

class AnalyticsClient
{
public:
    static constexpr std::size_t kMemoryLimit = 4096;
    static constexpr const char* kFileName = "analytics.jsonl";

    // The process-wide client.
    static AnalyticsClient& Get();
    // Installs `client` as the process-wide client (not owned); null restores the default.
    static void Use(AnalyticsClient* client);

    // A client writing to `filePath`; an empty path keeps events in memory only.
    explicit AnalyticsClient(std::string filePath);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // One to three progression texts; any other count is refused with an error.
    void AddProgressionEvent(ProgressionStatus status, std::vector<std::string> progression,
                             std::optional<int32_t> score = std::nullopt,
                             std::map<std::string, std::string> properties = {});
    void AddCustomEvent(std::string eventName, std::optional<float> value = std::nullopt,
                        std::map<std::string, std::string> properties = {});

    // The most recent events, oldest first.
    const std::deque<AnalyticsEvent>& Events() const { return m_Events; }
    void ClearEvents() { m_Events.clear(); }

    const std::string& FilePath() const { return m_FilePath; }
    // True once a write failed (the failure was logged).
    bool HasWriteFailed() const { return m_WriteFailed; }

private:
    struct DefaultTag
    {
    };
    explicit AnalyticsClient(DefaultTag);

    void Record(AnalyticsEvent event);
    void Write(const std::string& line);

    std::string m_FilePath;
    bool m_PathFromDataFolder = false;
    std::FILE* m_File = nullptr;
    bool m_WriteFailed = false;
    uint64_t m_Count = 0;
    std::deque<AnalyticsEvent> m_Events;
};
