/*
 * Copies an asset and names its type through the type registry, looked up by the object's dynamic
 * type, so a call through an Asset pointer still reaches the derived type's entry.
 */
#include "engine/assets/Asset.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine
{
Asset::~Asset() = default;

std::unique_ptr<Asset> Asset::Clone() const
{
    const TypeInfo* type = TypeRegistry::Find(typeid(*this));
    if (!type || !type->cloneAsset)
    {
        Log::Error("Asset::Clone: the type of asset " + GetName() + " is not registered; there is no copy", this);
        return nullptr;
    }
    return type->cloneAsset(*this);
}

std::string Asset::TypeName() const
{
    const TypeInfo* type = TypeRegistry::Find(typeid(*this));
    return type ? type->name : std::string();
}
} // namespace engine
