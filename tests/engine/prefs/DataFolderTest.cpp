/*
 * Checks how the data folder is chosen and created. The first test swaps three environment
 * variables through scoped guards and compares the default path for each combination. The second
 * sets a path explicitly, clears it to fall back to the environment, and then points it at a
 * regular file. The path set is global, so the second test ends by clearing it.
 */
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include "PrefsTestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// Sets (or unsets) an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied because the setenv or unsetenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* m_Name;
    std::optional<std::string> m_Old;
};
} // namespace

TEST(DataFolder, FollowsTheEnvironmentInOrder)
{
    struct Case
    {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null unsets the variable. An empty VARNOCK_DATA_DIR counts as unset and a relative
    // XDG_DATA_HOME is passed over for HOME. Trailing slashes are dropped.
    const Case cases[] = {
        {"/tmp/v-data/", "/x", "/h", "/tmp/v-data"},
        {nullptr, "/xdg/data", "/h", "/xdg/data/varnock"},
        {"", "/xdg/data/", "/h", "/xdg/data/varnock"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/varnock"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/varnock"},
    };
    for (const Case& c : cases)
    {
        ScopedEnv a("VARNOCK_DATA_DIR", c.dataDir);
        ScopedEnv b("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected);
    }
}

TEST(DataFolder, ThePathIsCreatedWhenMissing)
{
    prefs_test::TempFolder folder;
    std::string nested = folder / "a/b/varnock";
    DataFolder::SetPath(nested + "/");
    EXPECT_EQ(DataFolder::Path(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    {
        // The environment variable is used once no path is set.
        ScopedEnv env("VARNOCK_DATA_DIR", (folder / "env").c_str());
        DataFolder::SetPath("");
        EXPECT_EQ(DataFolder::Path(), folder / "env");
        EXPECT_TRUE(fs::is_directory(folder / "env"));
    }

    prefs_test::WriteFile(folder / "file", "x");
    LogCapture log;
    DataFolder::SetPath(folder / "file");
    DataFolder::Path();
    EXPECT_TRUE(log.Contains(LogLevel::Error, folder / "file"));
    DataFolder::SetPath("");
}
