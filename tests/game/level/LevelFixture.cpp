/*
 * Writes small prefab and asset files as JSON text and runs the scene in which the level tests
 * build from them. The file functions tie everything together by name: a platform's name goes into
 * its path and is what a chunk refers to, and chunks, categories, sequences and level data refer
 * to one another in the same way. `Load` puts the files into `m_Content`, which `MakeGenerator`
 * and `Chunk` then search by name, so loading comes first. At the end the scene is dropped while
 * the content still exists.
 */
#include "LevelFixture.h"

#include "game/level/LevelChunk.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"

namespace leveltest
{
namespace
{
// Nothing is escaped, so a name must hold no quotes or backslashes.
std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}
// Writes references of one kind: {"A", "B"} with "prefab" gives [{"prefab": "A"}, {"prefab":
// "B"}], and no names give [].
std::string List(const std::vector<std::string>& names, const char* kind)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + std::string("{\"") + kind + "\": " + Quote(n) + "}";
    return "[" + out + "]";
}
} // namespace

engine::ContentFile PlatformFile(const std::string& name, float length)
{
    // A length of 10 is written as 10.000000. It places both the end marker and the step base, so
    // in the template the two coincide; the gap between them comes from the generator's offset.
    const std::string z = std::to_string(length);
    return {"prefabs/" + name + ".json", R"({"root": {"name": ")" + name + R"(", "components": [
        {"type": "Platform", "m_StartTr": {"object": "start"}, "m_EndTr": {"object": "end"},
         "m_PlayerPosition": {"object": "player"}, "m_StepBase": {"component": "base"}, "m_Width": 4}],
      "children": [
        {"id": "start", "name": "Start"},
        {"id": "end", "name": "End", "transform": {"position": [0, 0, )" + z + R"(]}},
        {"id": "player", "name": "Player Position", "transform": {"position": [0, 0, 1]}},
        {"name": "Step Base", "transform": {"position": [0, 0, )" + z + R"(]}, "components": [
            {"type": "StepBase", "id": "base", "m_Radius": 3, "m_CollidersParent": {"object": "walls"}}],
         "children": [{"id": "walls", "name": "Boundary", "children": [
            {"name": "Wall", "transform": {"position": [0, 0.5, 3]}, "components": [{"type": "BoxCollider"}]}]}]}
      ]}})"};
}

// `extraFields` lands inside the component's braces after `m_PlatformPrefab`, and `extraChildren`
// after the "Content" child, so either must begin with a comma unless it is empty.
engine::ContentFile ChunkFile(const std::string& name, const std::string& platform, const std::string& extraChildren,
                              const std::string& extraFields)
{
    return {"prefabs/" + name + ".json", R"({"root": {"name": ")" + name + R"(", "components": [
        {"type": "LevelDesignChunk", "m_PlatformPrefab": {"prefab": ")" + platform + R"("})" + extraFields + R"(}],
      "children": [{"name": "Content", "transform": {"position": [0, 0.5, 2]}})" + extraChildren + R"(]}})"};
}

engine::ContentFile CategoryFile(const std::string& name, const std::vector<std::string>& chunks)
{
    return {"assets/" + name + ".json", R"({"type": "ChunkCategory", "m_Chunks": )" + List(chunks, "prefab") + "}"};
}

engine::ContentFile SequenceFile(const std::string& name, const std::vector<std::string>& categories)
{
    return {"assets/" + name + ".json", R"({"type": "ChunkSequence", "m_Categories": )" + List(categories, "asset") + "}"};
}

engine::ContentFile LevelDatasFile(const std::string& name, const std::vector<Band>& bands)
{
    std::string out;
    // Bands keep the order given. Band{0, 1, {"Four"}} becomes an entry with minimum 0, maximum 1
    // and one asset reference to "Four".
    for (const Band& b : bands)
        out += (out.empty() ? "" : ", ") + std::string("{\"m_MinLevel\": ") + std::to_string(b.min) +
               ", \"m_MaxLevel\": " + std::to_string(b.max) + ", \"m_ChunksSequences\": " + List(b.sequences, "asset") + "}";
    return {"assets/" + name + ".json", R"({"type": "LevelDatas", "m_Sequences": [)" + out + "]}"};
}

void LevelTest::TearDown()
{
    // The scene's copies refer to templates of the content: the scene goes first.
    m_Loop.reset();
    // `m_Content` belongs to this derived class, so C++ would destroy it before the base's
    // members; resetting the scene here keeps the order right.
    m_Scene.reset();
    gametest::SceneTest::TearDown();
}

// May be called again in a test to add files to those of `SetUp`.
void LevelTest::Load(const std::vector<engine::ContentFile>& files)
{
    for (const engine::ContentFault& fault : m_Content.LoadFiles(files))
        ADD_FAILURE() << fault.ToString();
}

LevelGenerator* LevelTest::MakeGenerator(const std::string& levelDatas, float stepBaseOffset)
{
    LevelGenerator* generator = nullptr;
    Author([&] {
        generator = scene().CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
        // Without a name the level data stays unset, which is enough for tests that hand the
        // generator a list of chunks.
        if (!levelDatas.empty())
            generator->m_LevelDatas = m_Content.Find<LevelDatas>(levelDatas);
        generator->m_StepBaseOffset = stepBaseOffset;
    });
    return generator;
}

// Gives the template itself and not a copy in the scene, or null when no prefab has that name.
LevelDesignChunk* LevelTest::Chunk(const std::string& name) const
{
    engine::GameObject* root = m_Content.FindPrefab(name);
    return root ? root->GetComponent<LevelDesignChunk>() : nullptr;
}

std::vector<std::string> LevelTest::BuiltNames(const LevelGenerator& generator) const
{
    std::vector<std::string> names;
    // Goes up to `ChunkCount`, so records left over from a longer level are not listed. An arena
    // whose content is gone is skipped, which makes the result shorter than the count.
    for (int32_t i = 0; i < generator.ChunkCount(); ++i)
        if (LevelDesignChunk* content = generator.GetLevelChunk(i)->LDChunk.Get())
            names.push_back(content->GetObjectName());
    return names;
}
} // namespace leveltest
