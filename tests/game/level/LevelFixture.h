#pragma once
// A small content folder in memory for the level's tests: platforms, chunk templates, categories,
// chunk sequences and level data, written as JSON so the templates are real prefabs (never awake,
// copied by Instantiate), and a generator in the test scene.

#include "game/GameTestSupport.h"

#include "engine/assets/Assets.h"
#include "game/level/LevelGenerator.h"

#include <string>
#include <vector>

namespace leveltest
{
// A walkway `length` long (end marker at z = length, the player's spot at z = 1) with a step base of
// radius 3 and one boundary collider.
engine::ContentFile PlatformFile(const std::string& name, float length);
// A chunk template on `platform`; `extraChildren` is JSON for more children (",{...}").
engine::ContentFile ChunkFile(const std::string& name, const std::string& platform, const std::string& extraChildren = "",
                              const std::string& extraFields = "");
engine::ContentFile CategoryFile(const std::string& name, const std::vector<std::string>& chunks);
engine::ContentFile SequenceFile(const std::string& name, const std::vector<std::string>& categories);
struct Band
{
    int min, max;
    std::vector<std::string> sequences;
};
engine::ContentFile LevelDatasFile(const std::string& name, const std::vector<Band>& bands);

class LevelTest : public gametest::SceneTest
{
protected:
    void TearDown() override;
    // Loads `files`; fails the test on any fault.
    void Load(const std::vector<engine::ContentFile>& files);
    // A generator in the test scene (awake) using the level data `levelDatas` when given.
    LevelGenerator* MakeGenerator(const std::string& levelDatas = "", float stepBaseOffset = 0.0f);
    LevelDesignChunk* Chunk(const std::string& name) const;
    // The template names of the level just built, in arena order.
    std::vector<std::string> BuiltNames(const LevelGenerator& generator) const;

    engine::AssetDatabase m_Content;
};
} // namespace leveltest
