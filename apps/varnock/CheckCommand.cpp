// varnock check [DIR]: loads a content folder with every check a game start makes and lists every
// fault; the exit code is 1 when there is any. The folder's palette.txt is read first, as a game
// start does, so that materials naming palette colours are checked against it. A folder that loads
// is then built as the game starts (GameScene::Build, in a scene whose lifecycle never resumes), so
// a missing game scene, or one without a piece the game needs, is a fault here too.
#include "Commands.h"

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/render/Palette.h"
#include "game/flow/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace varnock
{
int RunCheck(const CheckOptions& options)
{
    std::size_t paletteFaults = 0;
    const std::filesystem::path palette = std::filesystem::path(options.folder) / "palette.txt";
    if (std::filesystem::exists(palette))
    {
        std::string error;
        if (!engine::Palette::Load(palette.string(), error))
        {
            std::printf("%s\n", error.c_str());
            paletteFaults = 1;
        }
    }
    engine::AssetDatabase database;
    engine::ContentFaults faults = database.LoadFolder(options.folder);
    for (const engine::ContentFault& fault : faults)
        std::printf("%s\n", fault.ToString().c_str());
    if (!faults.empty() || paletteFaults)
    {
        const std::size_t count = faults.size() + paletteFaults;
        std::printf("%s: %zu fault%s; the game would refuse to start\n", options.folder.c_str(), count,
                    count == 1 ? "" : "s");
        return 1;
    }
    {
        engine::Scene scene("Check");
        engine::FrameLoop loop(scene);
        // Nothing wakes: the check builds what a start builds and runs none of it.
        scene.SuspendLifecycle();
        GameSceneOptions start;
        start.contentFolder = options.folder;
        std::string error;
        if (!GameScene::Build(scene, loop, start, error))
        {
            for (std::size_t from = 0; from <= error.size();)
            {
                const std::size_t end = std::min(error.find('\n', from), error.size());
                std::printf("%s\n", engine::PrintableText(std::string_view(error).substr(from, end - from)).c_str());
                from = end + 1;
            }
            std::printf("%s: the game would refuse to start\n", options.folder.c_str());
            return 1;
        }
    }
    std::printf("%s: %zu assets, %zu prefabs, %zu scenes, no faults\n", options.folder.c_str(),
                database.AssetNames().size(), database.PrefabNames().size(), database.SceneNames().size());
    return 0;
}
} // namespace varnock
