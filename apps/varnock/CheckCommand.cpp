// varnock check [DIR]: loads a content folder with every check a game start makes and lists every
// fault; the exit code is 1 when there is any.
#include "Commands.h"

#include "engine/assets/Assets.h"

#include <cstdio>

namespace varnock
{
int RunCheck(const CheckOptions& options)
{
    engine::AssetDatabase database;
    engine::ContentFaults faults = database.LoadFolder(options.folder);
    for (const engine::ContentFault& fault : faults)
        std::printf("%s\n", fault.ToString().c_str());
    if (!faults.empty())
    {
        std::printf("%s: %zu fault%s; the game would refuse to start\n", options.folder.c_str(), faults.size(),
                    faults.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: %zu assets, %zu prefabs, %zu scenes, no faults\n", options.folder.c_str(),
                database.AssetNames().size(), database.PrefabNames().size(), database.SceneNames().size());
    return 0;
}
} // namespace varnock
