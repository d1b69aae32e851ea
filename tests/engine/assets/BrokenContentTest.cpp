// A content folder with planted faults: every one is reported, once, with its file and JSON pointer,
// and nothing else is.
#include "TestTypes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace
{
// Checks how an asset database reports bad content, read from a folder on disk or passed as texts
// in memory. The folder test compares the faults with a table of planted ones in both directions:
// one match for each row, and as many faults as rows. The other tests hand small sets of files to
// LoadFiles and inspect the list it returns. Each database is local to its test or loop pass, so
// no loaded content carries over to the next.
struct Planted
{
    const char* file;
    const char* pointer;
    const char* problem; // a fragment of the message
};

// A fault added to the folder needs a row here, and a row needs a fault, because the two counts
// are compared. Order does not matter: the whole fault list is searched for each row. An empty
// pointer is the document as a whole, as for a file that never parsed.
const Planted kPlanted[] = {
    {"assets/Syntax.json", "", "not valid JSON: line 3, column 17"},
    {"assets/Unknown.json", "/type", "unknown asset type \"NoSuchType\""},
    {"assets/EmptyPool.json", "/m_Prefab", "a pool without a prefab"},
    {"assets/Gates.json", "/m_Amont", "unknown field \"m_Amont\" of TestData"},
    {"assets/Gates.json", "/m_Amount", "the string \"lots\""},
    {"assets/Gates.json", "/m_Bands/0/m_MaxLevel", "an empty band"},
    {"assets/Gates.json", "/m_Next", "a missing asset \"Missing\""},
    {"assets/Gates.json", "/m_Multipliers/1", "a gate multiplier below 1"},
    {"prefabs/Broken.json", "/root/tag", "undeclared tag \"Enemy\""},
    {"prefabs/Broken.json", "/root/layer", "unknown layer \"Water\""},
    {"prefabs/Broken.json", "/root/components/0/type", "unknown component type \"Nope\""},
    {"prefabs/Broken.json", "/root/components/2/type", "abstract component type \"TestAttackable\""},
    {"prefabs/Broken.json", "/root/children/0/colour", "unknown object property \"colour\""},
    {"prefabs/Broken.json", "/root/children/1/prefab", "a missing prefab \"Missing\""},
    {"prefabs/Broken.json", "/root/children/2/id", "a second object with local id \"plain\""},
    {"prefabs/Broken.json", "/root/children/0/components/0/m_MaxLife", "a life of 0"},
    {"prefabs/Broken.json", "/root/components/1/m_Curve/keys/1", "a key at time 0.0 after a key at time 1.0"},
    {"prefabs/Broken.json", "/root/components/1/m_Data", "a missing asset \"Missing\""},
    {"prefabs/Broken.json", "/root/components/1/m_Mode", "\"FLY\", not a member of"},
    {"prefabs/Broken.json", "/root/components/1/m_Offset", "an array of 2"},
    {"prefabs/Broken.json", "/root/components/1/m_Partner", "a GameObject without a TestMover"},
    {"prefabs/Broken.json", "/root/components/1/m_Small", "the number 300, out of range"},
    {"prefabs/Broken.json", "/root/components/1/m_Spawn", "a missing prefab \"Nope\""},
    {"prefabs/Broken.json", "/root/components/1/m_Target", "no object with local id \"ghost\""},
    {"prefabs/Loop.json", "/root/children/0/prefab", "the prefab \"Loop\" placed inside itself"},
    {"scenes/Main.json", "/objects/1/prefab", "a missing prefab \"Gone\""},
    {"scenes/Main.json", "/objects/0/components/0/m_Target", "no object with local id \"nobody\""},
};

// Joins the faults one to a line for failure messages; an empty list gives an empty string.
std::string Describe(const ContentFaults& faults)
{
    std::string text;
    for (const ContentFault& f : faults)
        text += f.ToString() + "\n";
    return text;
}
} // namespace

TEST(BrokenContent, EveryPlantedFaultIsReportedWithItsLocation)
{
    AssetDatabase db;
    ContentFaults faults = db.LoadFolder("tests/engine/assets/fixtures/broken");
    for (const Planted& planted : kPlanted)
    {
        // Counts instead of stopping at the first hit, so a fault reported twice gives 2 and fails
        // just as a missing one gives 0. File and pointer must be equal, while the message need
        // only contain the fragment.
        int matches = 0;
        for (const ContentFault& f : faults)
            if (f.file == planted.file && f.pointer == planted.pointer &&
                f.problem.find(planted.problem) != std::string::npos)
                ++matches;
        EXPECT_EQ(matches, 1) << planted.file << " " << planted.pointer << ": " << planted.problem << "\nall faults:\n"
                              << Describe(faults);
    }
    // The loop above cannot see a fault that has no row; this count does.
    EXPECT_EQ(faults.size(), std::size(kPlanted)) << Describe(faults);
    for (const ContentFault& f : faults)
        EXPECT_FALSE(f.expected.empty()) << f.ToString();
    // Nothing of the broken folder is loaded.
    EXPECT_FALSE(db.IsLoaded());
    EXPECT_EQ(db.FindAsset("EmptyPool"), nullptr);
}

// A file that is not JSON, or repeats a key, is refused with the parser's reason in words, and every
// message prints whole whatever bytes the file held.
TEST(BrokenContent, UnreadableFilesAreRefusedWithAReasonThatPrintsWhole)
{
    // One file loaded alone, with the single fault it must cause.
    struct Case
    {
        const char* name;
        std::string path;
        std::string text;
        const char* pointer;
        const char* says; // a fragment of the printed message
    };
    const Case cases[] = {
        {"duplicate key", "assets/Twice.json", "{\"type\": \"TestData\",\n \"m_Amount\": 1,\n \"m_Amount\": 2}", "",
         "duplicate key \"m_Amount\" in the object at / (lines 2 and 3)"},
        {"nested duplicate", "prefabs/Twice.json",
         "{\"root\": {\"components\": [\n {\"type\": \"TestMover\", \"id\": \"a\",\n  \"id\": \"b\"}]}}",
         "/root/components/0", "(lines 2 and 3)"},
        {"not JSON", "assets/Word.json", "rubbish", "", "line 1, column 1: syntax error while parsing value - invalid literal"},
        {"bad bytes", "assets/Bytes.json", "{\"type\": \"Te\xff\xfe\"}", "", "ill-formed UTF-8 byte; last read: '\"Te\\xff'"},
        {"escaped NUL", "assets/Nul.json", "{\"type\": \"Te\\u0000st\"}", "/type", "unknown asset type \"Te\\u0000st\""},
        {"control and UTF-8", "assets/Ctl.json", "{\"type\": \"\\u0007\xc3\xbc\"}", "/type", "\"\\u0007\xc3\xbc\""},
    };
    for (const Case& c : cases)
    {
        AssetDatabase db;
        const ContentFaults faults = db.LoadFiles({{c.path, c.text}});
        // Fatal, because faults[0] is read next.
        ASSERT_EQ(faults.size(), 1u) << c.name << "\n" << Describe(faults);
        EXPECT_EQ(faults[0].pointer, c.pointer) << c.name;
        const std::string printed = faults[0].ToString();
        EXPECT_NE(printed.find(c.says), std::string::npos) << c.name << ": " << printed;
        EXPECT_EQ(printed.find("json.exception"), std::string::npos) << c.name << ": " << printed;
        // strlen stops at the first zero byte and size() does not, so they agree only when the
        // message holds none.
        EXPECT_EQ(std::strlen(printed.c_str()), printed.size()) << c.name << ": a NUL cuts the message";
        // With a signed char the bytes of a multi-byte letter would be negative and fail the test
        // against 0x20. That lower bound also rules out line breaks, and 0xff and 0xfe never occur
        // in UTF-8.
        for (unsigned char ch : printed)
            EXPECT_TRUE(ch >= 0x20 && ch != 0x7f && ch != 0xff && ch != 0xfe) << c.name << ": " << printed;
    }
}

// Inner is placed twice in Outer, and Outer once in the scene, so a check repeated for each copy
// would report the same bad count several times.
TEST(BrokenContent, FaultsInsideACopiedPrefabAreReportedOnceWhereTheyAre)
{
    AssetDatabase db;
    ContentFaults faults = db.LoadFiles({
        {"prefabs/Inner.json", R"({"root": {"components": [{"type": "TestMover", "m_Count": "x"}]}})"},
        {"prefabs/Outer.json", R"({"root": {"children": [{"prefab": "Inner"}, {"prefab": "Inner"}]}})"},
        {"scenes/Main.json", R"({"objects": [{"prefab": "Outer"}]})"},
    });
    ASSERT_EQ(faults.size(), 1u) << Describe(faults);
    EXPECT_EQ(faults[0].file, "prefabs/Inner.json");
    EXPECT_EQ(faults[0].pointer, "/root/components/0/m_Count");
}

TEST(BrokenContent, PrefabsThatExpandWithoutBoundAreRefused)
{
    // Each level doubles the one below: 2^20 objects if it were built.
    std::vector<ContentFile> files;
    // The raw strings break off after the P to let the number in: i = 0 places P1 twice, i = 19
    // places P20 twice.
    for (int i = 0; i < 20; ++i)
        files.push_back({"prefabs/P" + std::to_string(i) + ".json",
                         R"({"root": {"children": [{"prefab": "P)" + std::to_string(i + 1) + R"("}, {"prefab": "P)" +
                             std::to_string(i + 1) + R"("}]}})"});
    // The leaf closes the chain, so no prefab is missing or placed inside itself and size is the
    // only thing wrong.
    files.push_back({"prefabs/P20.json", R"({"root": {}})"});
    AssetDatabase db;
    ContentFaults faults = db.LoadFiles(files);
    ASSERT_FALSE(faults.empty());
    // One fault about the object limit is enough; how many others come with it is left open.
    bool budget = false;
    for (const ContentFault& f : faults)
        budget = budget || f.problem.find("objects in one load") != std::string::npos;
    EXPECT_TRUE(budget) << Describe(faults);
}
