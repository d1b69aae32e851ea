/*
 * Turns game events into JSON lines, appends them to a file and keeps the latest ones in memory.
 * Both Add methods only fill an AnalyticsEvent; Record then numbers it, stamps the time, has Write
 * append it and stores it in the deque. The file is opened by the first write, so a client that
 * records nothing creates none. The first failure to open or write sets a flag that ends file
 * output for the rest of the client's life, while Record goes on filling memory.
 */
#include "game/services/AnalyticsClient.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace
{
// Not owned: an installed client has to be replaced through Use() before it is destroyed, or Get()
// would hand out a dangling reference.
AnalyticsClient* s_Installed = nullptr;
}

const char* ToString(ProgressionStatus status)
{
    switch (status)
    {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "Start";
}

std::string AnalyticsEvent::ToJson() const
{
    // ordered_json keeps the keys in the order they are assigned; plain json would sort them by
    // name.
    nlohmann::ordered_json j;
    j["n"] = number;
    if (kind == Kind::Progression)
    {
        j["type"] = "progression";
        j["status"] = ToString(status);
        j["progression"] = progression;
        if (score)
            j["score"] = *score;
    }
    else
    {
        j["type"] = "custom";
        j["name"] = name;
        if (value)
            j["value"] = *value;
    }
    if (!properties.empty())
        j["properties"] = properties;
    j["time"] = time;
    // Replace, not throw, on invalid UTF-8 in a name: analytics never stops the game.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsClient& AnalyticsClient::Get()
{
    if (s_Installed)
        return *s_Installed;
    static AnalyticsClient fallback{DefaultTag{}};
    return fallback;
}

void AnalyticsClient::Use(AnalyticsClient* client)
{
    s_Installed = client;
}

AnalyticsClient::AnalyticsClient(std::string filePath) : m_FilePath(std::move(filePath)) {}

AnalyticsClient::AnalyticsClient(DefaultTag) : m_PathFromDataFolder(true) {}

AnalyticsClient::~AnalyticsClient()
{
    if (m_File)
        std::fclose(m_File);
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::vector<std::string> progression,
                                          std::optional<int32_t> score,
                                          std::map<std::string, std::string> properties)
{
    // Refused before Record, so a rejected event uses up no number and leaves no gap in "n".
    if (progression.empty() || progression.size() > 3)
    {
        engine::Log::Error("Analytics: a progression event takes one to three progression texts, not " +
                           std::to_string(progression.size()));
        return;
    }
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::Progression;
    event.status = status;
    event.progression = std::move(progression);
    event.score = score;
    event.properties = std::move(properties);
    Record(std::move(event));
}

void AnalyticsClient::AddCustomEvent(std::string eventName, std::optional<float> value,
                                     std::map<std::string, std::string> properties)
{
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::Custom;
    event.name = std::move(eventName);
    event.value = value;
    event.properties = std::move(properties);
    Record(std::move(event));
}

void AnalyticsClient::Record(AnalyticsEvent event)
{
    // Counts up before use, so the first event is 1. ClearEvents does not reset the count.
    event.number = ++m_Count;
    event.time = engine::Time::timeAsDouble();
    Write(event.ToJson());
    // Dropping the oldest first keeps the deque at 4096 entries at most; the file still holds the
    // dropped event.
    if (m_Events.size() >= kMemoryLimit)
        m_Events.pop_front();
    m_Events.push_back(std::move(event));
}

void AnalyticsClient::Write(const std::string& line)
{
    if (m_WriteFailed)
        return;
    if (!m_File)
    {
        // The result is stored in m_FilePath, so a data folder changed after the first event has
        // no effect on this client.
        if (m_PathFromDataFolder && m_FilePath.empty())
            m_FilePath = (std::filesystem::path(engine::DataFolder::Path()) / kFileName).string();
        if (m_FilePath.empty())
            return; // memory only
        // A failure here needs no report of its own, because the fopen below then fails and logs
        // it.
        std::error_code ignored;
        std::filesystem::path folder = std::filesystem::path(m_FilePath).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
        m_File = std::fopen(m_FilePath.c_str(), "a");
        if (!m_File)
        {
            m_WriteFailed = true;
            engine::Log::Error("Analytics: cannot open " + m_FilePath + " (" + std::strerror(errno) +
                               "); events are kept in memory only");
            return;
        }
    }
    // The flush hands each event to the system at once, so a later crash of the game does not lose
    // it.
    const bool written = std::fwrite(line.data(), 1, line.size(), m_File) == line.size() &&
                         std::fputc('\n', m_File) != EOF && std::fflush(m_File) == 0;
    if (!written)
    {
        m_WriteFailed = true;
        engine::Log::Error("Analytics: cannot write " + m_FilePath + " (" + std::strerror(errno) +
                           "); events are kept in memory only");
        // Closed after the message has read errno, and set to null so that the destructor does not
        // close it again.
        std::fclose(m_File);
        m_File = nullptr;
    }
}
