// The template's save file: created, read, refused when bad (and kept), written durably, kept
// inside the data folder, and owned by one manager.
#include "game/GameTestSupport.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsInternal.h"
#include "game/template/SaveManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;
using engine::LogLevel;

// Runs a SaveManager against files in the test's data folder and compares three results: the level
// index it holds, the exact bytes on disk and the errors it logged. A test first puts the folder
// into the wanted state, then calls Make. The load, and any repair of the folder, is done by the
// time Make returns, so whatever the manager should find must be on disk before that call. One log
// capture serves a whole test, so the tests that loop over several cases clear it for each one.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary, so the bytes are flushed and the file closed at the end of this
    // statement, before a manager opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

class SaveManagerTest : public gametest::SceneTest
{
protected:
    SaveManager* Make(const std::string& savePath = "/save.json")
    {
        SaveManager* manager = nullptr;
        // The path is set inside the Author block because the manager works out its file and loads
        // as soon as the block is over. Set any later, it would come after the load from the
        // default path.
        Author([&] {
            manager = scene().CreateGameObject("Save")->AddComponent<SaveManager>();
            manager->m_SavePath = savePath;
        });
        return manager;
    }
    // Where the default "/save.json" ends up: the leading slash means the data folder, not the
    // root of the disk.
    fs::path File() const { return m_DataFolder / "save.json"; }
    engine::LogCapture log;
};

TEST_F(SaveManagerTest, WithoutAFileOneIsCreatedAtLevelZero)
{
    SaveManager* save = Make();
    EXPECT_EQ(save->m_Save.m_LevelIndex, 0);
    EXPECT_EQ(save->m_CompleteSavePath, File().string());
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":0})");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, ASavedLevelIsReadBack)
{
    WriteFile(File(), R"({"m_LevelIndex":4})");
    EXPECT_EQ(Make()->m_Save.m_LevelIndex, 4);
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":4})") << "reading writes nothing";
}

// Whatever the file holds, the manager starts from level 0 with an error naming the file and the
// fault, and the bad file is kept beside, byte for byte.
TEST_F(SaveManagerTest, ABadFileIsMovedAsideWithAMessageAndTheManagerStartsFromLevelZero)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // Only a part of the message, looked up with find.
        const char* says;
    };
    // Each row breaks one rule. 99999999999 does not fit in 32 bits, and 18446744073709551615 is
    // the largest unsigned 64-bit value, so a narrowing read could turn either into a plausible
    // index. The last row is valid JSON with a good index, refused for its size alone: 5000 spaces
    // and 18 characters make 5018 bytes, over 4096.
    const Case cases[] = {
        {"a string index", R"({"m_LevelIndex":"4"})", "/m_LevelIndex: expected a whole number from 0 to 1000000"},
        {"a fraction", R"({"m_LevelIndex":4.5})", "found 4.5"},
        {"a negative index", R"({"m_LevelIndex":-3})", "found -3"},
        {"a huge index", R"({"m_LevelIndex":99999999999})", "found 99999999999"},
        {"a huge unsigned index", R"({"m_LevelIndex":18446744073709551615})", "found 18446744073709551615"},
        {"a boolean", R"({"m_LevelIndex":true})", "found true"},
        {"no index", R"({"level":4})", "/m_LevelIndex: missing"},
        {"not an object", "[4]", "/: expected an object, found array"},
        {"cut text", R"({"m_LevelIndex":)", "line 1"},
        {"empty", "", "line 1"},
        {"a huge file", std::string(5000, ' ') + R"({"m_LevelIndex":4})", "larger than the 4096 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder frees the name ending in ".corrupt-1", which the previous
        // case's copy would still hold.
        fs::remove_all(m_DataFolder);
        fs::create_directories(m_DataFolder);
        WriteFile(File(), c.bytes);
        log.Clear();
        SaveManager* save = Make();
        EXPECT_EQ(save->m_Save.m_LevelIndex, 0);
        // An assertion rather than an expectation, since the next line takes the last log line and
        // must not do so on an empty list.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.Lines().back().message;
        EXPECT_NE(message.find(File().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(ReadFile(File().string() + ".corrupt-1"), c.bytes) << "kept, never overwritten";
        EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":0})") << "a fresh save in its place";
        // Only one manager can own the save. With this one still alive, the next case's manager
        // would be an inert second one and load nothing.
        engine::Destroy(save->gameObject());
        Frame();
    }
}

TEST_F(SaveManagerTest, AFolderAtTheSavePathIsMovedAsideToo)
{
    // This makes save.json itself a folder, and one with a child, so it has to be moved with its
    // contents.
    fs::create_directories(File() / "inside");
    SaveManager* save = Make();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it is a folder, not a file"));
    EXPECT_TRUE(fs::is_directory(File().string() + ".corrupt-1"));
    EXPECT_EQ(save->m_Save.m_LevelIndex, 0);
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":0})");
}

TEST_F(SaveManagerTest, ASavePathThatLeavesTheDataFolderIsRefusedForTheDefaultName)
{
    // Some of these climb out of the folder: "a/../../x" enters a, leaves it, then goes one level
    // higher. Others stay inside but are not a plain file name: a subfolder, a backslash, a second
    // leading slash, or no name at all.
    for (const char* path : {"../x", "/etc/x", "a/../../x", "..", "/..", "", "/", "sub/save.json", "a\\b",
                             "//save.json"})
    {
        SCOPED_TRACE(path);
        log.Clear();
        std::string joined, error;
        // A refusal still fills joined, with the default file, so the caller has a usable path
        // even when the result is false.
        EXPECT_FALSE(SaveManager::JoinSavePath(m_DataFolder.string(), path, joined, error));
        EXPECT_EQ(joined, File().string());
        SaveManager* save = Make(path);
        EXPECT_EQ(save->m_CompleteSavePath, File().string());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is refused")) << path;
        engine::Destroy(save->gameObject());
        Frame();
    }
    for (const std::pair<const char*, const char*>& accepted : {std::pair{"/save.json", "save.json"},
                                                                std::pair{"game.json", "game.json"}})
    {
        std::string joined, error;
        EXPECT_TRUE(SaveManager::JoinSavePath(m_DataFolder.string(), accepted.first, joined, error)) << error;
        EXPECT_EQ(joined, (m_DataFolder / accepted.second).string());
    }
}

TEST_F(SaveManagerTest, ASecondManagerLogsAndTouchesNoFile)
{
    SaveManager* first = Make();
    // 4 differs both from the 0 of a new save and from the 9 given to the second manager, so the
    // final checks show whose value is on disk.
    first->m_Save.m_LevelIndex = 4;
    ASSERT_TRUE(first->Save());
    SaveManager* second = Make();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "An instance of SaveManager already exist"));
    EXPECT_EQ(SaveManager::Instance(), first);
    EXPECT_TRUE(second->IsInert());
    second->m_Save.m_LevelIndex = 9;
    EXPECT_FALSE(second->Save());
    // Load on the inert manager must not disturb the file or the first manager either.
    second->Load();
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":4})");
    EXPECT_EQ(first->m_Save.m_LevelIndex, 4);
}

TEST_F(SaveManagerTest, AnIndexThatCouldNotBeReadBackIsNotWritten)
{
    SaveManager* save = Make();
    // The reader refuses negative indices, so a written -1 would be moved aside at the next start
    // and the progress replaced by level 0.
    save->m_Save.m_LevelIndex = -1;
    EXPECT_FALSE(save->Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "level index -1 is outside"));
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":0})");
}

// The write goes through a temporary file renamed over the save: while it is being written, the
// save on disk is still the previous one, whole.
std::string s_File;
// Kept outside the test because the hook's lambda captures nothing.
std::string s_SeenMidWrite;
TEST_F(SaveManagerTest, WhileASaveIsWrittenTheOldFileStaysWhole)
{
    SaveManager* save = Make();
    s_File = File().string();
    // If the hook never reaches the half-written stage, this text remains and the comparison below
    // fails with it.
    s_SeenMidWrite = "no temporary file was written";
    engine::prefs_internal::SetWriteStageHook([](engine::prefs_internal::WriteStage stage) {
        if (stage == engine::prefs_internal::WriteStage::TempHalfWritten)
            s_SeenMidWrite = ReadFile(s_File);
    });
    save->m_Save.m_LevelIndex = 12;
    const bool saved = save->Save();
    // The hook is removed before any check, so it cannot run during the saves of later tests.
    engine::prefs_internal::SetWriteStageHook(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(s_SeenMidWrite, R"({"m_LevelIndex":0})");
    EXPECT_EQ(ReadFile(File()), R"({"m_LevelIndex":12})");
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(SaveManagerTest, ALeftoverTemporaryFromADeadWriteIsIgnored)
{
    WriteFile(File(), R"({"m_LevelIndex":3})");
    // Cut before its closing brace and holding another index: reading it by mistake would show up
    // as an error or as 9 instead of 3.
    WriteFile(File().string() + ".tmp", R"({"m_LevelIndex":9)");
    EXPECT_EQ(Make()->m_Save.m_LevelIndex, 3);
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
} // namespace

namespace
{
// A file that cannot be read proves nothing about what it holds: it may be the player's progress,
// so nothing is written over it this session. (A link to itself cannot be read, even by root.)
TEST_F(SaveManagerTest, AFileThatCannotBeReadIsLeftUntouched)
{
    fs::create_symlink(File(), File());
    SaveManager* save = Make();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Too many levels of symbolic links"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "untouched"));
    EXPECT_EQ(save->m_Save.m_LevelIndex, 0);
    save->m_Save.m_LevelIndex = 2;
    EXPECT_FALSE(save->Save());
    // is_symlink looks at the link itself without following it, which would fail on a loop.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));
}
} // namespace
