/*
 * Exercises the Quenby facade with no advert services installed, which is how SceneTest leaves it
 * here. Calls go straight to the facade, and their effects show up in the callbacks, in
 * m_Analytics, which records game events, and in m_Log, where the publisher's stream appears as
 * info lines. Advert requests must still answer, so that game code waiting for a callback can go
 * on.
 */
#include "../GameTestSupport.h"

#include "engine/log/Log.h"
#include "engine/platform/Clipboard.h"
#include "game/services/Quenby.h"

#include <vector>

namespace gametest
{
namespace
{
using Provider = Quenby::AnalyticsProvider;

class QuenbyTest : public SceneTest
{
protected:
    engine::LogCapture m_Log;
};

// Requests that carry a callback get the harmless answer at once: not watched, completed, closed,
// or consent not applicable. Comparing whole vectors checks the value and also that it came just
// once.
TEST_F(QuenbyTest, WithoutAdvertsEveryCallerStillHearsOnce)
{
    EXPECT_FALSE(Quenby::IsRewardedVideoAvailable());
    std::vector<bool> rewarded;
    Quenby::ShowRewardedVideo([&rewarded](bool watched) { rewarded.push_back(watched); });
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    int interstitials = 0, settingsClosed = 0;
    Quenby::ShowInterstitial([&interstitials] { ++interstitials; }, true);
    Quenby::ShowGDPRSettings([&settingsClosed] { ++settingsClosed; });
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(settingsClosed, 1);
    std::vector<bool> applies;
    Quenby::RequestGdprApplicability([&applies](bool a) { applies.push_back(a); });
    EXPECT_EQ(applies, std::vector<bool>{false});
    Quenby::ShowBanner();
    Quenby::ShowGDPRBanner();
    EXPECT_EQ(scene().ObjectCount(), 0) << "nothing is drawn";
}

TEST_F(QuenbyTest, LevelStartsAndEndsAreProgressionEventsOfTheAnalyticsLog)
{
    Quenby::OnGameStarted("007");
    Quenby::OnGameFinished(true, 41.6f, "007");
    Quenby::OnGameFinished(false, 3.0f, std::nullopt);
    const auto& events = m_Analytics.Events();
    ASSERT_EQ(events.size(), 3u);
    // Compares the full text, so the order of the keys and the way numbers are written are part of
    // what is checked.
    EXPECT_EQ(events[0].ToJson(),
              R"({"n":1,"type":"progression","status":"Start","progression":["007"],"time":0.0})");
    EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
    // The score is a whole number, rounded to the nearest: 41.6 becomes 42, where cutting off the
    // fraction would give 41.
    EXPECT_EQ(events[1].score, std::optional<int32_t>(42));
    EXPECT_EQ(events[2].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[2].progression, std::vector<std::string>{"game"}) << "a missing level text";
    EXPECT_TRUE(m_Log.Contains(engine::LogLevel::Info, "Quenby: game finished, level 007, won, score 42"));
}

TEST_F(QuenbyTest, CustomEventsReachOnlyTheProvidersNamed)
{
    struct Case
    {
        std::vector<Provider> providers;
        bool analytics;
        bool publisher;
    };
    // An empty provider list means both of them, not none.
    const Case cases[] = {
        {{Provider::Analytics}, true, false},
        {{Provider::Publisher}, false, true},
        {{}, true, true},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        // Both records are emptied for each case, so an event from the case before cannot satisfy
        // or spoil the checks. The running number in the name keeps the log lines apart as well.
        m_Analytics.ClearEvents();
        m_Log.Clear();
        const std::string name = "CurrencyPerLevel:" + std::to_string(i++);
        Quenby::TrackCustomEvent(name, nullptr, std::nullopt, c.providers);
        EXPECT_EQ(m_Analytics.Events().size(), c.analytics ? 1u : 0u) << name;
        if (c.analytics && !m_Analytics.Events().empty())
        {
            EXPECT_EQ(m_Analytics.Events().back().name, name);
        }
        EXPECT_EQ(m_Log.Contains(engine::LogLevel::Info, "Quenby: event " + name), c.publisher) << name;
    }
}

TEST_F(QuenbyTest, EventPropertiesAreWrittenWithTheEvent)
{
    // Properties are passed by pointer, with null standing for none as in the test above. They
    // come out as a nested object between the name and the time.
    const Quenby::EventProperties properties{{"arena", "2"}, {"skin", "frost"}};
    Quenby::TrackCustomEvent("PlayerKilled:Arena", &properties, std::nullopt, {Provider::Analytics});
    ASSERT_EQ(m_Analytics.Events().size(), 1u);
    EXPECT_EQ(
        m_Analytics.Events()[0].ToJson(),
        R"({"n":1,"type":"custom","name":"PlayerKilled:Arena","properties":{"arena":"2","skin":"frost"},"time":0.0})");
}

TEST_F(QuenbyTest, CopyToClipboardLeavesTheTextOnTheClipboard)
{
    // The middle dot is outside ASCII, so this also checks that such text comes back unchanged.
    Quenby::CopyToClipboard("seed 12345 · level 007");
    EXPECT_EQ(engine::Clipboard::GetText(), "seed 12345 · level 007");
}
} // namespace
} // namespace gametest
