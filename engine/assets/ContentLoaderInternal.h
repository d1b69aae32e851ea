#pragma once
// The loader behind AssetDatabase: what a loaded folder holds, and the builder that turns object
// nodes into GameObjects in two passes (structure first, then fields, so that every reference
// within a file, to any prefab and to any asset resolves whatever the order of the files).

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFault.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::detail
{
struct ParsedFile
{
    std::string path; // "prefabs/Gate.json"
    std::string name; // "Gate"
    nlohmann::json document;
};

struct ContentSet
{
    std::unique_ptr<Scene> prefabStore; // never resumed: its objects are templates
    std::vector<std::unique_ptr<Asset>> assets;
    std::map<std::string, Asset*, std::less<>> assetsByName;
    std::map<std::string, GameObject*, std::less<>> prefabsByName;
    std::map<std::string, ParsedFile, std::less<>> prefabFiles;
    std::map<std::string, ParsedFile, std::less<>> sceneFiles;
    std::vector<std::pair<int, std::string>> projectLayers;
    std::map<std::string, int, std::less<>> layerByName;
    bool tagsDeclared = false;
    std::set<std::string, std::less<>> tags;
};

// Loads `files` into a new set; faults are appended to `faults`. The set is complete only when no
// fault was added.
std::unique_ptr<ContentSet> LoadContent(const std::vector<ContentFile>& files, ContentFaults& faults);

// Builds object trees of one content set into a scene.
class TreeBuilder
{
public:
    TreeBuilder(const ContentSet& set, Scene& target, ContentFaults& faults);
    ~TreeBuilder();

    // Pass 1: the objects and components of a prefab file ({"root": node}) or a scene file
    // ({"objects": [node...]}); returns the roots made.
    GameObject* BuildPrefab(const ParsedFile& file);
    void BuildScene(const ParsedFile& file, std::vector<GameObject*>& roots);
    // Pass 2: every component's fields, references resolved, then each type's checks.
    void ReadFields();

    // Most objects one builder makes: all prefabs of a load together, or one scene (copies of
    // prefabs included). Content that expands beyond it is refused rather than built.
    static constexpr int kObjectBudget = 10000;
    static constexpr int kMaxDepth = 64;

private:
    struct IdScope;
    struct Pending;
    class ScopeResolver;

    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const ParsedFile& file, const std::string& pointer,
                          int scope, int depth);
    GameObject* BuildCopyOfPrefab(const nlohmann::json& node, Transform* parent, const ParsedFile& file,
                                  const std::string& pointer, int scope, int depth);
    void ApplyObjectProperties(const nlohmann::json& node, GameObject* object, const ParsedFile& file,
                               const std::string& pointer, int scope, bool copy);
    void BuildComponents(const nlohmann::json& list, GameObject* object, const ParsedFile& file,
                         const std::string& pointer, int scope);
    void Fault(const ParsedFile& file, const std::string& pointer, std::string problem, std::string expected);

    const ContentSet& m_Set;
    Scene& m_Target;
    ContentFaults& m_Faults;
    std::deque<IdScope> m_Scopes;
    std::vector<Pending> m_Pending;
    std::vector<std::string> m_Expanding; // prefabs being copied, to refuse a prefab inside itself
    int m_ObjectCount = 0;
    bool m_BudgetReported = false;
};
} // namespace engine::detail
