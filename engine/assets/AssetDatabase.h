#pragma once
// AssetDatabase: the loaded content of one folder: data assets by name, prefabs (templates kept in
// a scene that never runs) and the scene descriptions.
//
// Content folder layout (all JSON):
//   project.json            optional: {"layers": {"Ally": 8, ...}, "tags": ["Player", ...]}
//   assets/**/Name.json     one data asset: {"type": "CurrencyData", "m_BaseAmount": 100, ...}
//   prefabs/**/Name.json    one object tree: {"root": node}
//   scenes/**/Name.json     a scene: {"objects": [node, ...]}
// A node is {"id", "name", "tag", "layer", "active", "transform": {"position", "rotation" (Euler
// degrees), "scale"}, "components": [{"type", "id", "enabled", fields...}], "children": [node...]},
// or {"prefab": "Name"} plus any of id, name, tag, layer, active and transform to place a copy of
// another prefab. Local ids name objects and components within one file (each copied prefab keeps
// its own); references are written as FieldReaders.h describes.
//
// Loading is all or nothing: every fault is collected (file, JSON pointer, what is wrong, what was
// expected) and when there is any the database keeps what it held before. A successful load
// replaces the previous content: pointers and Refs into the old content then read as empty.

#include "engine/assets/Asset.h"
#include "engine/assets/ContentFault.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Transform;

// One file of a content folder, for loading from memory (tests, the fuzz target).
struct ContentFile
{
    std::string path; // relative to the content folder with '/' separators: "prefabs/Gate.json"
    std::string text;
};

namespace detail
{
struct ContentSet;
}

class AssetDatabase
{
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Loads every JSON file of `folder`. Returns every fault; empty means loaded.
    ContentFaults LoadFolder(const std::filesystem::path& folder);
    ContentFaults LoadFiles(const std::vector<ContentFile>& files);

    // A data asset by name (its file name without ".json"), or null.
    Asset* FindAsset(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(FindAsset(name));
    }
    // A prefab's template root by name, or null. Templates never wake; copy them with Instantiate.
    GameObject* FindPrefab(std::string_view name) const;
    // A live copy of a prefab, with every reference inside it pointing into the copy, as a child
    // of `parent` or a root of the active scene. Null (with an error logged) for an unknown name.
    GameObject* Instantiate(std::string_view prefab, Transform* parent = nullptr) const;

    // Builds scene `name` into `scene` with its lifecycle suspended, wires every reference, then
    // resumes it (when it was not suspended before), so every Awake sees the whole scene. Returns
    // the faults; with any, nothing of the scene is left in `scene`.
    ContentFaults BuildScene(std::string_view name, Scene& scene) const;

    std::vector<std::string> AssetNames() const;
    std::vector<std::string> PrefabNames() const;
    std::vector<std::string> SceneNames() const;
    bool IsLoaded() const;

private:
    std::unique_ptr<detail::ContentSet> m_Content;
};
} // namespace engine
