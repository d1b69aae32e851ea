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
#include "game/crowd/RunnerEndLine.h"
#include "game/flow/GameScene.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/level/ChunkCategory.h"
#include "game/level/ChunkSequence.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/PersistentObjectiveManager.h"
#include "game/opponents/Opponent.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace varnock
{
namespace
{
// The file of a named asset or prefab, relative to the content folder ("prefabs/chunks/X.json").
std::string ContentPath(const std::filesystem::path& folder, const char* kind, const std::string& name)
{
    const std::filesystem::path root = folder / kind;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().filename() == name + ".json")
            return std::filesystem::relative(it->path(), folder).generic_string();
    return std::string(kind) + "/" + name + ".json";
}

template <class T>
bool HasInChildren(const engine::GameObject& root)
{
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found, true);
    return !found.empty();
}

// Content that loads but cannot play well: an arena the level data can draw that has nothing to
// fight or no way to end, and a sequence that repeats an arena within one level.
std::vector<std::string> FindPlayabilityFindings(const engine::AssetDatabase& database,
                                                 const std::filesystem::path& folder)
{
    std::vector<std::string> findings;
    std::set<const ChunkCategory*> drawn; // the categories some sequence draws from
    for (const std::string& name : database.AssetNames())
        if (const ChunkSequence* sequence = database.Find<ChunkSequence>(name))
            for (const auto& ref : sequence->m_Categories)
                drawn.insert(ref.Get());
    std::set<std::string> reported;
    for (const std::string& name : database.AssetNames())
    {
        const ChunkCategory* category = database.Find<ChunkCategory>(name);
        if (!category || !drawn.count(category))
            continue;
        for (const auto& ref : category->m_Chunks)
        {
            const LevelDesignChunk* chunk = ref.Get();
            if (!chunk || !reported.insert(chunk->gameObject()->GetName()).second)
                continue;
            const engine::GameObject& root = *chunk->gameObject();
            const std::string file = ContentPath(folder, "prefabs", root.GetName());
            if (chunk->m_IsRunnerChunk && !HasInChildren<RunnerEndLine>(root))
                findings.push_back(file + ": a runner arena without a RunnerEndLine never ends; place a "
                                          "RunnerEndLine across its walkway");
            if (!chunk->m_IsRunnerChunk && !HasInChildren<Opponent>(root))
                findings.push_back(file + ": a fight arena (category " + name +
                                   ") without an enemy spawner has nothing to fight; place an EnemySpawner "
                                   "tower beyond its walkway, or mark it m_IsRunnerChunk");
        }
    }
    for (const std::string& name : database.AssetNames())
    {
        const ChunkSequence* sequence = database.Find<ChunkSequence>(name);
        if (!sequence)
            continue;
        std::map<const ChunkCategory*, int> uses;
        for (const auto& ref : sequence->m_Categories)
            if (ref.Get())
                ++uses[ref.Get()];
        for (const auto& [category, count] : uses)
            if (count > 1 && category->m_Chunks.size() < static_cast<std::size_t>(count))
            {
                std::string categoryName;
                for (const std::string& other : database.AssetNames())
                    if (database.Find<ChunkCategory>(other) == category)
                        categoryName = other;
                findings.push_back(ContentPath(folder, "assets", name) + ": category " + categoryName + " holds " +
                                   std::to_string(category->m_Chunks.size()) + " chunk(s) but is used " +
                                   std::to_string(count) +
                                   " times, so one level repeats an arena; add chunks to it or use another "
                                   "category");
            }
    }
    for (const std::string& name : database.PrefabNames())
    {
        const engine::GameObject* prefab = database.FindPrefab(name);
        const PersistentObjectiveManager* manager =
            prefab ? prefab->GetComponentInChildren<PersistentObjectiveManager>(true) : nullptr;
        if (!manager)
            continue;
        for (const auto& ref : manager->m_BonusLevelChunks)
        {
            const LevelDesignChunk* chunk = ref.Get();
            if (chunk && !HasInChildren<BonusLevelChest>(*chunk->gameObject()))
                findings.push_back(ContentPath(folder, "prefabs", chunk->gameObject()->GetName()) +
                                   ": a bonus arena (listed by " + ContentPath(folder, "prefabs", name) +
                                   ") without a CoinChest pays nothing; place CoinChest copies on it");
        }
    }
    return findings;
}
} // namespace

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
    const std::vector<std::string> findings = FindPlayabilityFindings(database, options.folder);
    for (const std::string& finding : findings)
        std::printf("%s\n", finding.c_str());
    if (!findings.empty())
    {
        std::printf("%s: loads, but %zu finding%s above would play badly\n", options.folder.c_str(), findings.size(),
                    findings.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: %zu assets, %zu prefabs, %zu scenes, no faults\n", options.folder.c_str(),
                database.AssetNames().size(), database.PrefabNames().size(), database.SceneNames().size());
    return 0;
}
} // namespace varnock
