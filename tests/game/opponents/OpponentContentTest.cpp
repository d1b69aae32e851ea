// Opponent and wave data as content: what loading refuses, with the file and the JSON pointer.
#include "engine/assets/Assets.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentData.h"
#include "game/opponents/UnitWaveData.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace
{
// A wave that breaks no rule, loaded as "Steady". Opponent data refer to it by that name, so a
// case about opponent data fails only for the fault it puts in.
const char* const GOOD_WAVE = R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [0.8, 1.2],
  "m_ShotSpeed": 0.1, "m_MinMaxWaitTime": [2, 3]})";

// Opponent data that are valid apart from what the caller passes in. Both arguments are pasted in
// as raw JSON, so they must be complete values such as "[]" or "[2, 2]".
std::string Data(const std::string& waves, const std::string& requirement = "[1.2, 3]")
{
    return R"({"type": "OpponentData", "m_Waves": )" + waves +
           R"(, "m_OverwhelmMechanic": {"m_MinMaxForce": [1, 1.5], "m_MinMaxRequirement": )" + requirement +
           R"(}, "m_StartFatigueTime": 20, "m_EndFatigueTime": 60})";
}

struct RefusedCase
{
    const char* name;
    // The path the broken text is loaded under, and the one the fault has to name.
    std::string file;
    std::string text;
    std::string pointer;
};
} // namespace

TEST(OpponentContent, RefusesBrokenWavesAndOpponentDataWithFileAndPointer)
{
    // Equal ends are refused where a value is spread between them: with requirements [2, 2] or
    // fatigue from 20 to 20 the span is 0 and there is no slope to follow. For an inverted or
    // negative range the pointer names the whole pair, not one of its numbers.
    const RefusedCase cases[] = {
        {"no waves", "assets/opponents/OpponentData.json", Data("[]"), "/m_Waves"},
        {"inverted size range", "assets/opponents/Rush.json",
         R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [1.5, 1], "m_ShotSpeed": 0.1, "m_MinMaxWaitTime": [2, 3]})",
         "/m_MinMaxWaveSizeMultiplier"},
        {"negative size", "assets/opponents/Rush.json",
         R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [-1, 1], "m_ShotSpeed": 0.1, "m_MinMaxWaitTime": [2, 3]})",
         "/m_MinMaxWaveSizeMultiplier"},
        {"inverted wait range", "assets/opponents/Rush.json",
         R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [1, 1], "m_ShotSpeed": 0.1, "m_MinMaxWaitTime": [3, 2]})",
         "/m_MinMaxWaitTime"},
        {"negative wait", "assets/opponents/Rush.json",
         R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [1, 1], "m_ShotSpeed": 0.1, "m_MinMaxWaitTime": [-2, 2]})",
         "/m_MinMaxWaitTime"},
        {"zero shot speed", "assets/opponents/Rush.json",
         R"({"type": "UnitWaveData", "m_MinMaxWaveSizeMultiplier": [1, 1], "m_ShotSpeed": 0, "m_MinMaxWaitTime": [2, 3]})",
         "/m_ShotSpeed"},
        {"equal requirements", "assets/opponents/OpponentData.json", Data(R"([{"asset": "Steady"}])", "[2, 2]"),
         "/m_OverwhelmMechanic/m_MinMaxRequirement"},
        {"fatigue ending at its start", "assets/opponents/OpponentData.json",
         R"({"type": "OpponentData", "m_Waves": [{"asset": "Steady"}], "m_StartFatigueTime": 20, "m_EndFatigueTime": 20})",
         "/m_EndFatigueTime"},
    };
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AssetDatabase db;
        // The good wave is loaded along with the broken file so that a reference to "Steady"
        // resolves. Without it, the missing asset would be at fault as well.
        std::vector<ContentFile> files = {{"assets/opponents/Steady.json", GOOD_WAVE}};
        if (c.file == files[0].path)
            files.clear();
        files.push_back({c.file, c.text});
        const ContentFaults faults = db.LoadFiles(files);
        // The message is built only when the check fails, so the list is then either empty or has
        // a second entry to show.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("loaded") : faults[1].ToString());
        EXPECT_EQ(faults[0].file, c.file);
        EXPECT_EQ(faults[0].pointer, c.pointer) << faults[0].ToString();
    }
}

TEST(OpponentContent, LoadsAWellFormedCycle)
{
    AssetDatabase db;
    // Assets are found by file name without folder or extension: "Steady.json" answers to
    // "Steady", both in the reference and in Find.
    const ContentFaults faults = db.LoadFiles(
        {{"assets/opponents/Steady.json", GOOD_WAVE}, {"assets/opponents/OpponentData.json", Data(R"([{"asset": "Steady"}])")}});
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    const OpponentData* data = db.Find<OpponentData>("OpponentData");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->m_Waves.size(), 1u);
    // The same address is expected, so the reference leads to the database's own wave and not to a
    // copy of it.
    EXPECT_EQ(data->m_Waves[0].Get(), db.Find<UnitWaveData>("Steady"));
}

// A maximum life of 0 is refused, while -1 is accepted and means a spawner that cannot be broken.
// The check therefore cannot simply ask for a value above 0.
TEST(OpponentContent, ASpawnerWhoseHealthHasNoLifeIsRefused)
{
    const std::pair<int, bool> cases[] = {{0, false}, {30, true}, {-1, true}}; // max life, loads
    for (const auto& [maxLife, loads] : cases)
    {
        SCOPED_TRACE(testing::Message() << "max life " << maxLife);
        AssetDatabase db;
        // The life is set on component 0, but the fault is expected on component 1, at the
        // spawner's reference to it: an Attackable is at fault here only because a spawner uses
        // it.
        const ContentFaults faults = db.LoadFiles(
            {{"prefabs/opponents/Tower.json",
              R"({"root": {"components": [{"type": "Attackable", "id": "health", "m_MaxLife": )" +
                  std::to_string(maxLife) +
                  R"(}, {"type": "Opponent", "m_AttackableComponent": {"component": "health"}}]}})"}});
        if (loads)
        {
            EXPECT_TRUE(faults.empty()) << faults[0].ToString();
            // Cases that load have no fault to look at, so the checks below are left out for them.
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        // The whole message is compared, so any change of its wording has to be made here too.
        EXPECT_EQ(faults[0].ToString(), "prefabs/opponents/Tower.json: /root/components/1/m_AttackableComponent: a "
                                        "spawner whose health has m_MaxLife 0, so it starts broken; expected an "
                                        "Attackable with m_MaxLife above 0 (below 0 for one that cannot be broken)");
    }
}
