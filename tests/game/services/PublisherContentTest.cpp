/*
 * Guards the publisher settings from two sides: the shipped JSON file must load without faults and
 * hold the designed values, and broken variants must be refused with the file, the place and the
 * reason. Both go through AssetDatabase::LoadFiles, which takes pairs of asset name and text, so
 * the broken variants need no files on disk.
 */
#include "engine/assets/Assets.h"
#include "game/services/PublisherSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
TEST(PublisherContent, TheShippedAssetPacesAndTimesTheAdvertsAsDesigned)
{
    // The path is relative, so the test depends on the working directory being the root of the
    // source tree.
    std::ifstream file("content/assets/Publisher.json");
    ASSERT_TRUE(file) << "run from the source tree";
    std::stringstream text;
    text << file.rdbuf();
    engine::AssetDatabase content;
    for (const engine::ContentFault& fault : content.LoadFiles({{"assets/Publisher.json", text.str()}}))
        ADD_FAILURE() << fault.ToString();
    const auto* settings = content.Find<PublisherSettings>(PublisherSettings::c_ResourceName);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_InterstitialFreeLevels, 3);
    // Exact comparison works for these floats because 60, 2 and 5 have exact binary forms; a value
    // such as 0.1 would need care with its type.
    EXPECT_EQ(settings->m_InterstitialMinInterval, 60.0f);
    EXPECT_EQ(settings->m_InterstitialCloseDelay, 2.0f);
    EXPECT_EQ(settings->m_RewardedVideoDuration, 5.0f);
    EXPECT_FALSE(settings->m_GdprApplies);
    EXPECT_EQ(settings->m_BannerText, "Varnock \u2014 more levels every week");
}

struct Broken
{
    const char* json;
    // Where the fault lies, as a JSON Pointer from the root of the asset.
    const char* pointer;
    // Only a part of the expected message, so its wording may change around it.
    const char* problem;
};

class BrokenPublisher : public ::testing::TestWithParam<Broken>
{
};

TEST_P(BrokenPublisher, IsRefusedAtLoadWithWhereAndWhat)
{
    engine::AssetDatabase content;
    const engine::ContentFaults faults = content.LoadFiles({{"assets/Publisher.json", GetParam().json}});
    // Exactly one fault is required: fields left out of the JSON must not be reported, and the bad
    // one must not be reported twice. The assertion also stops the test before faults[0] is read
    // from an empty list.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
    EXPECT_EQ(faults[0].file, "assets/Publisher.json");
    EXPECT_EQ(faults[0].pointer, GetParam().pointer);
    EXPECT_NE(faults[0].problem.find(GetParam().problem), std::string::npos) << faults[0].ToString();
}

// Every text has a single bad field. Zero is already too short for a video, the counts and times
// are tried below zero, and the last one has the wrong JSON type.
INSTANTIATE_TEST_SUITE_P(
    Checks, BrokenPublisher,
    ::testing::Values(Broken{R"({"type":"PublisherSettings","m_RewardedVideoDuration":0})",
                             "/m_RewardedVideoDuration", "does not last"},
                      Broken{R"({"type":"PublisherSettings","m_InterstitialFreeLevels":-1})",
                             "/m_InterstitialFreeLevels", "negative"},
                      Broken{R"({"type":"PublisherSettings","m_InterstitialMinInterval":-5})",
                             "/m_InterstitialMinInterval", "negative"},
                      Broken{R"({"type":"PublisherSettings","m_InterstitialCloseDelay":-1})",
                             "/m_InterstitialCloseDelay", "negative"},
                      Broken{R"({"type":"PublisherSettings","m_GdprApplies":"yes"})", "/m_GdprApplies",
                             "string"}));
} // namespace
