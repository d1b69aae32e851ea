/*
 * Checks the JSON-lines log that AnalyticsClient writes, both in its file and in the list of
 * events the client keeps in memory. The file tests take a path from TempFolder and feed events to
 * a client; where the file can be written, ReadLines parses it back for comparison. The refusal
 * and failure tests read Events() together with a LogCapture, because there the outcome is an
 * error message and not a line in a file.
 */
#include "game/services/AnalyticsClient.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace
{
// Builds a path from the test name and process id, so test processes running side by side do not
// share a folder. Leftovers under the same name are removed, but the folder itself is not created.
// Call it only from a running test: current_test_info() is null elsewhere.
fs::path TempFolder()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() /
                      ("varnock-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

// A blank or half-written line makes parse throw, which fails the calling test. A file that cannot
// be opened gives an empty vector, so callers check the size before they index.
std::vector<nlohmann::json> ReadLines(const fs::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsClient, AppendsOneFlushedJsonLinePerEvent)
{
    const fs::path folder = TempFolder();
    const fs::path file = folder / "analytics.jsonl";
    {
        AnalyticsClient client(file.string());
        client.AddProgressionEvent(ProgressionStatus::Start, {"007"});
        // Readable at once: every event is flushed.
        ASSERT_EQ(ReadLines(file).size(), 1u);
        client.AddProgressionEvent(ProgressionStatus::Complete, {"007", "a", "b"}, 12);
        client.AddCustomEvent("CurrencyPerLevel:120");
        client.AddCustomEvent("Reward", 2.5f);
    }
    {
        AnalyticsClient again(file.string()); // a later session appends
        again.AddProgressionEvent(ProgressionStatus::Fail, {"008"}, 0);
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["type"], "progression");
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["progression"], nlohmann::json({"007"}));
    EXPECT_FALSE(lines[0].contains("score"));
    EXPECT_EQ(lines[1]["progression"], nlohmann::json({"007", "a", "b"}));
    EXPECT_EQ(lines[1]["score"], 12);
    EXPECT_EQ(lines[2]["type"], "custom");
    EXPECT_EQ(lines[2]["name"], "CurrencyPerLevel:120");
    EXPECT_FALSE(lines[2].contains("value"));
    EXPECT_EQ(lines[3]["value"], 2.5);
    EXPECT_EQ(lines[4]["status"], "Fail");
    // The fifth line of the file is the first event of the second client, so its number is back at
    // 1 although the file kept growing.
    EXPECT_EQ(lines[4]["n"], 1) << "numbered per session";
    fs::remove_all(folder);
}

TEST(AnalyticsClient, RefusesProgressionEventsWithoutOneToThreeTexts)
{
    AnalyticsClient client("");
    LogCapture log;
    client.AddProgressionEvent(ProgressionStatus::Start, {});
    // No texts and four texts lie just outside the accepted range of one to three.
    client.AddProgressionEvent(ProgressionStatus::Start, {"a", "b", "c", "d"});
    EXPECT_TRUE(client.Events().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(AnalyticsClient, AWriteFailureIsLoggedOnceAndEventsAreStillKept)
{
    const fs::path folder = TempFolder();
    fs::create_directories(folder);
    // A folder where the file should be: it can never be opened for writing.
    const fs::path blocked = folder / "analytics.jsonl";
    fs::create_directories(blocked);
    AnalyticsClient client(blocked.string());
    // The capture starts after the client is built, so the expected error has to come from adding
    // events, not from the constructor.
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        client.AddCustomEvent("Event" + std::to_string(i));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics: cannot open"));
    EXPECT_TRUE(client.HasWriteFailed());
    EXPECT_EQ(client.Events().size(), 3u);
    fs::remove_all(folder);
}
} // namespace
