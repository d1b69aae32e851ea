/*
 * Decides where the user's files live and creates that folder on demand. Path takes the override
 * or else DefaultPath, and has CreateFolder make it. The shared FolderState remembers the last
 * path that worked and the last failure logged, so repeated calls neither touch the disk again nor
 * fill the log.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine
{
namespace
{
struct FolderState
{
    std::string overridePath;
    std::string lastCreated; // the path Path() last made sure of, so it is not re-checked each call
    std::string lastFailed;  // the path whose failure was last logged
};

FolderState& State()
{
    // Built on first use, so it is ready even when called during static initialisation.
    static FolderState state;
    return state;
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string p)
{
    // The size test keeps the root folder: "/data//" becomes "/data", but "/" stays.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}
} // namespace

std::string DataFolder::DefaultPath()
{
    std::string dir = Env("VARNOCK_DATA_DIR");
    if (!dir.empty())
        return WithoutTrailingSlash(dir);
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return WithoutTrailingSlash(xdg) + "/varnock";
    std::string home = Env("HOME");
    if (!home.empty())
        return WithoutTrailingSlash(home) + "/.local/share/varnock";
    // No home at all (a bare service account): the working folder is the only sensible place.
    return "varnock-data";
}

void DataFolder::SetPath(std::string path)
{
    FolderState& s = State();
    s.overridePath = WithoutTrailingSlash(std::move(path));
    // Makes the next Path() check the folder again, even if the same path is set.
    s.lastCreated.clear();
}

std::string DataFolder::Path()
{
    FolderState& s = State();
    std::string path = s.overridePath.empty() ? DefaultPath() : s.overridePath;
    if (path != s.lastCreated)
    {
        std::string error;
        // After a failure lastCreated stays unchanged, so the next call tries again, while
        // lastFailed holds back the repeated message.
        if (CreateFolder(path, error))
            s.lastCreated = path;
        else if (path != s.lastFailed)
        {
            s.lastFailed = path;
            Log::Error("The data folder " + path + " is not usable: " + error);
        }
    }
    return path;
}

bool DataFolder::CreateFolder(const std::string& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code statError;
    // The outcome is judged by what stands there now, because create_directories also returns
    // false for a folder that already existed.
    if (std::filesystem::is_directory(path, statError))
        return true;
    error = ec ? ec.message() : std::string("it exists and is not a folder");
    return false;
}
} // namespace engine
