/*
 * Exercises the preferences store against real files in a temporary folder, mostly by changing a
 * value in one store and opening a second one on the same path to see what reached the disk. Saves
 * go through a ".tmp" file that is renamed over the real one, and the tests break that path at
 * different points: crashes, size limits, permissions, planted links. Content that can't be parsed
 * is set aside as a numbered ".corrupt-N" copy, while a file that can't be read is left in place
 * and makes the store read-only. The write hooks and the PlayerPrefs store are global, so tests
 * that set them in this process clear them again.
 */
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsInternal.h"

#include "PrefsTestFolder.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace engine;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

namespace
{
// Limits the size of files this process may write, for the scope; the signal a write past it
// raises is ignored so the write fails with EFBIG instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Saved{};
    void (*m_OldHandler)(int) = nullptr;
};

// Uses up every file descriptor this process may open, for the scope.
class DescriptorExhaustion
{
public:
    DescriptorExhaustion()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_Saved);
        rlimit limit = m_Saved;
        // A low soft limit keeps the loop below short, whatever the machine allows by default.
        limit.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        m_Descriptors.reserve(256);
        int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (first < 0)
            return;
        m_Descriptors.push_back(first);
        for (;;)
        {
            // Duplicating one descriptor until dup fails fills every free slot, including gaps
            // left by files that were already open.
            int fd = ::dup(first);
            if (fd < 0)
                break;
            m_Descriptors.push_back(fd);
        }
    }
    ~DescriptorExhaustion()
    {
        // When the first open failed the list is empty and there is nothing to close; the limit is
        // restored either way.
        for (int fd : m_Descriptors)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_Saved);
    }

private:
    rlimit m_Saved{};
    std::vector<int> m_Descriptors;
};

// Member order matters: the file path is built from the folder, so the folder must be declared
// first. The log capture is in place before a test body opens its first store.
class PreferencesTest : public ::testing::Test
{
protected:
    TempFolder folder;
    std::string file = folder / "preferences.json";
    LogCapture log;
};

// Keys that need care in JSON: empty, quotes, control characters, non-ASCII text, and the slash
// and tilde that JSON Pointer escapes. The explicit length 10 keeps the part after the embedded
// nul, which a plain literal would lose.
const std::string kTrickyKeys[] = {"PlayerLevel",
                                   "",
                                   "with \"quotes\" and \\ backslash",
                                   "line\nbreak\ttab",
                                   "a/b~c",
                                   "Ünïcødé 日本語 🎯",
                                   std::string("nul\0inside", 10),
                                   "=equals=",
                                   "{}[]"};
} // namespace

TEST_F(PreferencesTest, ValuesSurviveARestart)
{
    {
        // The inner scope destroys this store before the file is reopened, so the values checked
        // below come from disk.
        Preferences store(file);
        EXPECT_EQ(store.Count(), 0u);
        // The nine keys get -3 to 5 in order, covering negative values and zero. The reading loop
        // counts the same way, and PlayerLevel comes first, hence the -3 looked for in the text.
        int value = -3;
        for (const std::string& key : kTrickyKeys)
            ASSERT_TRUE(store.SetInt(key, value++));
        ASSERT_TRUE(store.SetInt("max", INT_MAX));
        ASSERT_TRUE(store.SetInt("min", INT_MIN));
        ASSERT_TRUE(store.SetInt("gone", 1));
        ASSERT_TRUE(store.DeleteKey("gone"));
    }
    Preferences reopened(file);
    int value = -3;
    for (const std::string& key : kTrickyKeys)
    {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        // The default 999 lies outside the stored range, so a missing key can't pass for a stored
        // value.
        EXPECT_EQ(reopened.GetInt(key, 999), value++) << key;
    }
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("gone", 42), 42);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The file is plain, versioned JSON a person can read, written compactly.
    std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"version\":1"), std::string::npos);
    EXPECT_NE(text.find("\"PlayerLevel\":-3"), std::string::npos);

    ASSERT_TRUE(reopened.DeleteAll());
    EXPECT_EQ(Preferences(file).Count(), 0u);
}

TEST_F(PreferencesTest, RefusesKeysThatAreNotUtf8)
{
    Preferences store(file);
    // In order: a byte that never occurs in UTF-8, a two-byte sequence cut short, an encoded
    // surrogate, an overlong slash, and a code point just above U+10FFFF.
    for (const char* bad : {"\xff", "a\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"})
    {
        EXPECT_FALSE(store.SetInt(bad, 1));
        EXPECT_FALSE(store.HasKey(bad));
    }
    // One error for each refused SetInt; asking with HasKey logs nothing. As no change was
    // accepted, no file was created either.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_FALSE(fs::exists(file));
}

// A crash at each point of a write leaves either the whole old file or the whole new one.
TEST_F(PreferencesTest, ACrashDuringAWriteLeavesTheOldOrTheNewFile)
{
    // "fast" death tests fork: the child writes into this test's folder and dies mid-write.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case
    {
        prefs_internal::WriteStage stage;
        int expected;
    };
    // The rename is the point of commit. A crash before it leaves the old value 1, a crash after
    // it the new value 2.
    const Case cases[] = {
        {prefs_internal::WriteStage::TempHalfWritten, 1},
        {prefs_internal::WriteStage::TempSynced, 1},
        {prefs_internal::WriteStage::Renamed, 2},
    };
    // Static storage lets the hook lambda read the stage without a capture. It is set before the
    // fork, so the child sees the right value.
    static prefs_internal::WriteStage s_CrashAt;
    for (const Case& c : cases)
    {
        {
            // Each round starts with 1 on disk, written by a store that is closed before the child
            // opens the same file.
            Preferences store(file);
            ASSERT_TRUE(store.SetInt("Level", 1));
        }
        s_CrashAt = c.stage;
        // The statement runs in the forked child, so the hook is installed there and the parent's
        // stores run without it.
        EXPECT_EXIT(
            {
                prefs_internal::SetWriteStageHook(
                    [](prefs_internal::WriteStage stage)
                    {
                        // _exit skips destructors and exit handlers, so nothing gets to tidy up
                        // after the interrupted write, as in a real crash. Code 7 tells this exit
                        // from an ordinary one.
                        if (stage == s_CrashAt)
                            ::_exit(7);
                    });
                Preferences store(file);
                store.SetInt("Level", 2);
            },
            ::testing::ExitedWithCode(7), "");
        if (c.stage != prefs_internal::WriteStage::Renamed)
        {
            EXPECT_TRUE(fs::exists(file + ".tmp")); // the process did die mid-write
        }
        Preferences afterCrash(file);
        EXPECT_EQ(afterCrash.GetInt("Level"), c.expected) << static_cast<int>(c.stage);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(fs::exists(file + ".tmp")); // the leftover is removed at open
        // Empties the store so that the next round does not start from this round's value.
        ASSERT_TRUE(afterCrash.DeleteAll());
    }
}

TEST_F(PreferencesTest, ALeftoverTemporaryFileIsIgnored)
{
    {
        Preferences store(file);
        ASSERT_TRUE(store.SetInt("Coins", 10));
    }
    // The leftover holds 99 and is cut off before its closing braces. Reading 10 with no error
    // logged shows that it was neither loaded nor reported as a corrupt file.
    WriteFile(file + ".tmp",
              "{\"format\": \"varnock-preferences\", \"version\": 1, \"entries\": {\"Coins\": 99");
    Preferences store(file);
    EXPECT_EQ(store.GetInt("Coins"), 10);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, ABadFileIsMovedAsideAndTheStoreStartsEmpty)
{
    const std::string good =
        R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1, "B": 2}})";
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* says; // a fragment the logged error must contain
    };
    // Dropping the last 9 bytes of the good text cuts it right after the comma behind "A": 1. The
    // garbage has an explicit length because its first byte is a nul. A key "a/b" is reported as
    // a~1b, since JSON Pointer writes a slash inside a name as ~1.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 9), "line 1, column"},
        {"empty", "", "line 1, column 1"},
        {"garbage bytes", std::string("\x00\xff\xfe\x01garbage", 11), "line 1"},
        {"invalid UTF-8 in a key",
         "{\"format\": \"varnock-preferences\", \"version\": 1, \"entries\": {\"\xff\": 1}}", "line 1"},
        {"second line broken",
         "{\n  \"format\": \"varnock-preferences\",\n  \"version\": 1,\n  \"entries\": {\"A\": x}\n}",
         "line 4"},
        {"huge integer", R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 99999999999}})",
         "/entries/A: expected a 32-bit integer"},
        {"huge float", R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1e400}})",
         "overflow"},
        {"fraction", R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1.5}})",
         "/entries/A"},
        {"string value", R"({"format": "varnock-preferences", "version": 1, "entries": {"a/b": "1"}})",
         "/entries/a~1b"},
        {"duplicate key", R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1, "A": 2}})",
         "duplicate key \"A\" in the object at /entries"},
        {"newer version", R"({"format": "varnock-preferences", "version": 2, "entries": {}})", "/version"},
        {"other format", R"({"format": "something-else", "version": 1, "entries": {}})", "/format"},
        {"not an object", "[1, 2, 3]", "expected an object"},
        {"deep nesting", std::string(100000, '['), "nesting deeper"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.bytes);
        // Clears the previous round's message so that exactly one error can be required for this
        // file.
        log.Clear();
        Preferences store(file);
        EXPECT_EQ(store.Count(), 0u);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.Lines().back().message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadFile(file + ".corrupt-1"), c.bytes); // kept byte for byte
        // The store works from defaults and writes a fresh file.
        ASSERT_TRUE(store.SetInt("Fresh", 5));
        EXPECT_EQ(Preferences(file).GetInt("Fresh"), 5);
        // Frees the number 1, so the next case's copy gets the same name again.
        fs::remove(file + ".corrupt-1");
    }
}

TEST_F(PreferencesTest, EarlierCorruptCopiesAreNeverOverwritten)
{
    WriteFile(file, "first bad");
    WriteFile(file + ".corrupt-2", "someone else's");
    // The unnamed store is opened and destroyed in this statement; opening alone moves the bad
    // file aside.
    Preferences{file};
    WriteFile(file, "second bad");
    Preferences{file};
    WriteFile(file, "third bad");
    Preferences{file};
    EXPECT_EQ(ReadFile(file + ".corrupt-1"), "first bad");
    EXPECT_EQ(ReadFile(file + ".corrupt-2"), "someone else's");
    // Each copy takes the first free number: the first bad file gets 1, the second finds 1 and 2
    // taken and gets 3, the third gets 4.
    EXPECT_EQ(ReadFile(file + ".corrupt-3"), "second bad");
    EXPECT_EQ(ReadFile(file + ".corrupt-4"), "third bad");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(PreferencesTest, AFolderWhereTheFileShouldBeIsMovedAside)
{
    // The folder has content, so the check below can show that it was moved whole rather than
    // deleted or recreated.
    fs::create_directories(file + "/inside");
    Preferences store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it is a folder, not a file"));
    EXPECT_TRUE(fs::is_directory(file + ".corrupt-1/inside"));
    EXPECT_TRUE(store.SetInt("A", 1));
    EXPECT_EQ(Preferences(file).GetInt("A"), 1);
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheMemoryValueAndTheOldFile)
{
    Preferences store(file);
    ASSERT_TRUE(store.SetInt("Coins", 10));
    std::string before = ReadFile(file);

    int hookCalls = 0;
    Preferences::SetAfterWriteHook([&] { ++hookCalls; });
    {
        // A file-size limit of a few bytes makes the write fail, whoever runs the test (root
        // included), as a full disk would.
        FileSizeLimit limit(8);
        // The JSON is longer than 8 bytes, so the write fails partway. SetInt returns false, but
        // the new value stays in memory and is marked unsaved.
        EXPECT_FALSE(store.SetInt("Coins", 20));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".tmp"));
    EXPECT_EQ(store.GetInt("Coins"), 20);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // A failed write does not run the hook; the Save below, once the limit is gone, writes the
    // pending value and runs it once.
    EXPECT_EQ(hookCalls, 0);

    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(hookCalls, 1);
    // The hook holds a reference to a local counter and would outlive it, so it is cleared before
    // the test returns.
    Preferences::SetAfterWriteHook({});
    EXPECT_EQ(Preferences(file).GetInt("Coins"), 20);
}

TEST_F(PreferencesTest, AnUnusableFolderFailsTheWriteWithAMessage)
{
    // A regular file stands where the parent folder should be, so no file can be created below it.
    // This fails for root too.
    WriteFile(folder / "not-a-folder", "x");
    std::string inside = folder / "not-a-folder/preferences.json";
    Preferences store(inside);
    EXPECT_FALSE(store.SetInt("A", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, inside));
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(ReadFile(folder / "not-a-folder"), "x");
}

TEST_F(PreferencesTest, AReadOnlyFolderFailsTheWriteAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; the blocked-temporary-file test covers the same path";
    Preferences store(file);
    ASSERT_TRUE(store.SetInt("A", 1));
    // Without the owner's write permission no temporary file can be created in the folder, though
    // the existing file can still be read.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(store.SetInt("A", 2));
    // Write permission must come back before the test ends, or TempFolder could not delete its
    // contents.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Permission denied"));
    EXPECT_EQ(store.GetInt("A"), 2);
    EXPECT_EQ(Preferences(file).GetInt("A"), 1);
}

TEST_F(PreferencesTest, AFileWithoutReadPermissionIsLeftUntouched)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; AFileThatCannotBeReadIsNeverThrownAway covers the path";
    const std::string saved = R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1}})";
    WriteFile(file, saved);
    fs::permissions(file, fs::perms::none);
    Preferences store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened: Permission denied"));
    // A file that can't be opened is not judged corrupt: it is not renamed, and the store turns
    // read-only so that a save can't replace it.
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    EXPECT_FALSE(store.SetInt("A", 2));
    // The test itself needs read permission again to compare the bytes.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file), saved);
}

// A file that could not be read for a passing reason proves nothing about its content: the store
// keeps changes in memory, refuses every write and leaves the file (the player's progress) alone.
// Both cases fail for root too.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverThrownAway)
{
    const std::string saved = R"({"format": "varnock-preferences", "version": 1, "entries": {"A": 1}})";
    struct Case
    {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"no file descriptors left", "Too many open files"},
                          Case{"a link that loops", "Too many levels of symbolic links"}})
    {
        SCOPED_TRACE(c.name);
        // Removes what the previous round left; create_symlink fails if the name is already taken.
        fs::remove(file);
        log.Clear();
        bool descriptors = std::string(c.name) == "no file descriptors left";
        if (descriptors)
            WriteFile(file, saved);
        else
            fs::create_symlink(file, file); // stat() fails with ELOOP
        std::unique_ptr<Preferences> store;
        if (descriptors)
        {
            // The descriptors are held only while the store opens. They are released before the
            // checks below, which have to open files themselves.
            DescriptorExhaustion exhausted;
            store = std::make_unique<Preferences>(file);
        }
        else
            store = std::make_unique<Preferences>(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "untouched"));
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
        EXPECT_FALSE(store->SetInt("A", 2));
        EXPECT_EQ(store->GetInt("A"), 2); // the session goes on with it
        // The store stays read-only even though descriptors are free again: an explicit Save is
        // refused too, and the file keeps its old content.
        EXPECT_FALSE(store->Save());
        if (descriptors)
        {
            EXPECT_EQ(ReadFile(file), saved);
            // A new store opened after the shortage loads the saved 1, not the 2 that lived in the
            // first store's memory.
            EXPECT_EQ(Preferences(file).GetInt("A"), 1);
        }
        else
            EXPECT_TRUE(fs::is_symlink(file));
    }
}

// Whatever a leftover temporary is, it is removed, and nothing planted at its name is written
// through: a link there must not make a save overwrite the file it points at.
TEST_F(PreferencesTest, NothingAtTheTemporaryNameIsWrittenThrough)
{
    const std::string victim = folder / "victim.txt";
    struct Case
    {
        const char* name;
        bool plantBeforeOpening; // left by an earlier run, or planted while the store is open
        void (*plant)(const std::string& temp, const std::string& victim);
    };
    const Case cases[] = {
        {"a link to another file, left over", true,
         [](const std::string& temp, const std::string& v) { fs::create_symlink(v, temp); }},
        {"a link to another file, planted later", false,
         [](const std::string& temp, const std::string& v) { fs::create_symlink(v, temp); }},
        {"a dangling link", false,
         [](const std::string& temp, const std::string& v) { fs::create_symlink(v + ".missing", temp); }},
        {"a folder with files, left over", true,
         [](const std::string& temp, const std::string&) { fs::create_directories(temp + "/inside"); }},
        {"a folder with files, planted later", false,
         [](const std::string& temp, const std::string&) { fs::create_directories(temp + "/inside"); }},
        {"a regular file", false, [](const std::string& temp, const std::string&) { WriteFile(temp, "stale"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // remove_all also clears a folder or a link left by the previous case, and does not follow
        // links.
        fs::remove_all(file);
        fs::remove_all(file + ".tmp");
        WriteFile(victim, "keep me");
        if (c.plantBeforeOpening)
            c.plant(file + ".tmp", victim);
        // Opening clears a leftover planted before this line. One planted after it has to be dealt
        // with by the save itself.
        Preferences store(file);
        if (!c.plantBeforeOpening)
            c.plant(file + ".tmp", victim);
        EXPECT_TRUE(store.SetInt("Coins", 7));
        EXPECT_EQ(ReadFile(victim), "keep me");
        // symlink_status looks at the name itself. A plain exists() follows links and would report
        // a dangling one as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp")));
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(Preferences(file).GetInt("Coins"), 7);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Reading refuses a file over 16 MB, so writing one would lose everything at the next start.
TEST_F(PreferencesTest, AChangeThatWouldOutgrowTheFileIsRefused)
{
    Preferences store(file);
    ASSERT_TRUE(store.SetInt("Coins", 10));
    // The key alone fills 16 MB, so with the JSON around it the file would be over the limit.
    const std::string huge(16 * 1024 * 1024, 'k');
    std::string before = ReadFile(file);
    EXPECT_FALSE(store.SetInt(huge, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "16 MB"));
    // Unlike a write that fails on disk, a change refused for its size is not kept in memory, so
    // nothing is left unsaved.
    EXPECT_FALSE(store.HasKey(huge));
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(store.SetInt("Coins", 11)); // the store goes on working
    EXPECT_EQ(Preferences(file).GetInt("Coins"), 11);
}

TEST_F(PreferencesTest, TheHookRunsAfterEverySuccessfulWrite)
{
    Preferences store(file);
    int calls = 0;
    Preferences::SetAfterWriteHook(
        [&]
        {
            ++calls;
            EXPECT_TRUE(fs::exists(file)); // the file is in place when the hook runs
        });
    store.SetInt("A", 1);
    store.SetInt("A", 1); // unchanged: nothing to write
    store.SetInt("B", 2);
    store.DeleteKey("A");
    store.DeleteKey("missing");
    store.DeleteAll();
    Preferences::SetAfterWriteHook({});
    // Four writes: setting A, setting B, deleting A, and DeleteAll with B still stored. Setting A
    // to the same value and deleting a missing key write nothing.
    EXPECT_EQ(calls, 4);
}

TEST_F(PreferencesTest, PlayerPrefsOpensTheDefaultStoreInTheDataFolder)
{
    // The folder is set before the default store is first used, so that store opens in the test
    // folder and not in the user's.
    DataFolder::SetPath(folder / "data");
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerLevel"));
    PlayerPrefs::SetInt("PlayerLevel", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel"), 4);
    EXPECT_TRUE(fs::exists(folder / "data/preferences.json"));
    PlayerPrefs::Use(nullptr); // closes the default store; the next call reads the file again
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel"), 4);

    Preferences other(folder / "other.json");
    // PlayerPrefs now works on a local store, so it has to be detached with Use(nullptr) before
    // that store goes out of scope.
    PlayerPrefs::Use(&other);
    // Getting the default -1 shows that the 4 saved in the default store is not visible through
    // this one.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel", -1), -1);
    PlayerPrefs::SetInt("KillCount", 12);
    PlayerPrefs::DeleteKey("KillCount");
    PlayerPrefs::SetInt("BonusLevel", 2);
    PlayerPrefs::Save();
    EXPECT_EQ(Preferences(folder / "other.json").GetInt("BonusLevel"), 2);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(Preferences(folder / "other.json").Count(), 0u);
    PlayerPrefs::Use(nullptr);
    DataFolder::SetPath("");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
