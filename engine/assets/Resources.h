#pragma once
// Resources: the game's lookup of loadable content by name ("CurrencyData"), over the database
// the host installed. Not thread-safe; main thread only.

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"

#include <string_view>
#include <type_traits>

namespace engine
{
class Resources
{
public:
    // Installs the database lookups go to (null uninstalls). The database must outlive its use.
    static void Use(AssetDatabase* database);
    static AssetDatabase* Database();

    // A data asset of type T named `name`, a prefab root (T = GameObject) or a component of type T
    // on a prefab's root; null when there is none or no database is installed.
    template <class T>
    static T* Load(std::string_view name)
    {
        AssetDatabase* db = Database();
        if (!db)
            return nullptr;
        if constexpr (std::is_base_of_v<Asset, T>)
            return db->Find<T>(name);
        else if constexpr (std::is_same_v<T, GameObject>)
            return db->FindPrefab(name);
        else
        {
            GameObject* root = db->FindPrefab(name);
            return root ? root->GetComponent<T>() : nullptr;
        }
    }
};
} // namespace engine
