/*
 * Loads a folder of JSON files into one content set and answers lookups by name from it.
 * LoadFolder reads the files into memory and passes them to LoadFiles, which builds a complete new
 * set and swaps it in only when there are no faults. Lookups, Instantiate and BuildScene all read
 * the current set, and before the first successful load they find nothing.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/ContentLoaderInternal.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine
{
AssetDatabase::AssetDatabase() = default;
AssetDatabase::~AssetDatabase() = default;

ContentFaults AssetDatabase::LoadFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    ContentFaults faults;
    std::error_code error;
    if (!fs::is_directory(folder, error))
    {
        faults.push_back({folder.generic_string(), "", "no content folder here", "a folder with assets/, prefabs/ and scenes/"});
        return faults;
    }
    std::vector<ContentFile> files;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    // The error_code overload of increment reports a failed step without throwing; the loop then
    // ends and the failure becomes a fault below.
    for (; !error && it != end; it.increment(error))
    {
        if (!it->is_regular_file(error) || it->path().extension() != ".json")
            continue;
        std::string relative = it->path().lexically_relative(folder).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof())
        {
            faults.push_back({relative, "", "a file that cannot be read", "a readable JSON file"});
            continue;
        }
        files.push_back({std::move(relative), text.str()});
    }
    if (error)
        faults.push_back({folder.generic_string(), "", "a folder that cannot be listed: " + error.message(), "a readable folder"});
    // One unreadable file stops the load before anything is parsed, so the current content stays
    // in place.
    if (!faults.empty())
        return faults;
    return LoadFiles(files);
}

ContentFaults AssetDatabase::LoadFiles(const std::vector<ContentFile>& files)
{
    ContentFaults faults;
    std::unique_ptr<detail::ContentSet> loaded = detail::LoadContent(files, faults);
    if (!faults.empty())
        return faults; // the staged content is dropped; what was loaded before stays
    // Commit: the new content replaces the old, and the project's layer names become current.
    m_Content.swap(loaded);
    // After the swap `loaded` holds the previous content, which is destroyed on return, so raw
    // pointers from earlier lookups must not be kept across a successful load.
    for (const auto& [index, name] : m_Content->projectLayers)
        Layers::SetName(index, name);
    return faults;
}

Asset* AssetDatabase::FindAsset(std::string_view name) const
{
    if (!m_Content)
        return nullptr;
    auto it = m_Content->assetsByName.find(name);
    return it == m_Content->assetsByName.end() ? nullptr : it->second;
}

GameObject* AssetDatabase::FindPrefab(std::string_view name) const
{
    if (!m_Content)
        return nullptr;
    auto it = m_Content->prefabsByName.find(name);
    return it == m_Content->prefabsByName.end() ? nullptr : it->second;
}

GameObject* AssetDatabase::Instantiate(std::string_view prefab, Transform* parent) const
{
    GameObject* root = FindPrefab(prefab);
    if (!root)
    {
        Log::Error("AssetDatabase: there is no prefab named " + std::string(prefab));
        return nullptr;
    }
    // The qualification is needed: inside the class, the plain name finds this member function and
    // hides the free one.
    return engine::Instantiate(root, parent);
}

ContentFaults AssetDatabase::BuildScene(std::string_view name, Scene& scene) const
{
    ContentFaults faults;
    const detail::ParsedFile* file = nullptr;
    if (m_Content)
        if (auto it = m_Content->sceneFiles.find(name); it != m_Content->sceneFiles.end())
            file = &it->second;
    if (!file)
    {
        faults.push_back({"scenes/" + std::string(name) + ".json", "", "no scene named \"" + std::string(name) + "\"",
                          "a loaded scene"});
        return faults;
    }
    // Remembered so that a caller who had already suspended the scene gets it back suspended and
    // decides when to resume.
    bool wasSuspended = scene.IsLifecycleSuspended();
    scene.SuspendLifecycle();
    std::vector<GameObject*> roots;
    {
        // Objects are created first and their fields read in a second pass, all while the
        // lifecycle is suspended. The inner block ends the builder before a failed build is torn
        // down.
        detail::TreeBuilder builder(*m_Content, scene, faults);
        builder.BuildScene(*file, roots);
        builder.ReadFields();
    }
    // A single fault discards every root built here, so the scene is not left with part of the
    // content. This comes before resuming, while the faulty objects are still held back from their
    // lifecycle.
    if (!faults.empty())
        for (GameObject* root : roots)
            scene.DestroyImmediate(root);
    if (!wasSuspended)
        scene.ResumeLifecycle();
    return faults;
}

namespace
{
template <class Map>
std::vector<std::string> Keys(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}
} // namespace

std::vector<std::string> AssetDatabase::AssetNames() const
{
    return m_Content ? Keys(m_Content->assetsByName) : std::vector<std::string>{};
}
std::vector<std::string> AssetDatabase::PrefabNames() const
{
    return m_Content ? Keys(m_Content->prefabsByName) : std::vector<std::string>{};
}
std::vector<std::string> AssetDatabase::SceneNames() const
{
    return m_Content ? Keys(m_Content->sceneFiles) : std::vector<std::string>{};
}
// Stays true when a later load fails, since a failed load leaves the earlier set in place.
bool AssetDatabase::IsLoaded() const { return m_Content != nullptr; }
} // namespace engine
