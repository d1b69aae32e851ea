#pragma once
// The user data folder: where preferences, analytics logs and save files live.
//
// Chosen in this order: the path given to SetPath; the environment variable VARNOCK_DATA_DIR;
// $XDG_DATA_HOME/varnock (XDG_DATA_HOME only when absolute, as the XDG rules say); then
// $HOME/.local/share/varnock. Tests point it at a temporary folder with SetPath.

#include <string>

namespace engine
{
class DataFolder
{
public:
    // The folder's path, without a trailing separator. The folder (and its parents) is created
    // when missing; a failure to create it is logged once per path, and the path is returned all
    // the same so that the caller's own file operation reports the problem.
    static std::string Path();
    // Overrides the folder for the rest of the run (a command-line flag, a test). An empty path
    // goes back to the environment's choice.
    static void SetPath(std::string path);

    // The environment's choice (ignoring SetPath), without creating anything.
    static std::string DefaultPath();
    // Creates `path` and its parents when missing. Returns false (with `error` set) when it does
    // not exist as a folder afterwards.
    static bool CreateFolder(const std::string& path, std::string& error);
};
} // namespace engine
