#pragma once
// Asset: the base of data assets, the designer-set values that live in content/assets/ (one JSON
// file each, named by the file name). An Asset is an Object, so Ref<T> to one reads as empty once
// its database has unloaded it.
//
// A database owns the assets it loaded; game code reads them and never changes them. A game mode
// that mutates its data works on a Clone().

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine
{
class Asset : public Object
{
public:
    ~Asset() override;

    // A private copy with every field value of this one and its own identity, owned by the
    // caller. References it holds (to other assets, to prefabs) point at the same targets.
    // Null (with an error logged) when the type was not registered.
    std::unique_ptr<Asset> Clone() const;
    template <class T>
    std::unique_ptr<T> CloneAs() const
    {
        std::unique_ptr<Asset> copy = Clone();
        if (T* typed = dynamic_cast<T*>(copy.get()))
        {
            copy.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    // The registered type name, "CurrencyData"; empty for an unregistered type.
    std::string TypeName() const;

protected:
    Asset() = default;
    Asset(const Asset& other) = default; // a copy gets its own identity; the name is copied
};
} // namespace engine
