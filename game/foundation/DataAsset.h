#pragma once
// DataAsset: the base of the game's data assets (game modes, pool descriptors, upgrade values…).
//
// A data asset is an engine Object, so Ref<T> to it reads as empty once it is destroyed or
// unloaded. It belongs to whoever created it (the asset database, or a test); Clone() makes a
// private run-time copy whose state never touches the stored asset.

#include "engine/core/Object.h"

#include <memory>

class DataAsset : public engine::Object
{
public:
    // A copy with its own identity and the same authored values.
    virtual std::unique_ptr<DataAsset> Clone() const = 0;

protected:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
};

// Clone() typed as the concrete asset: `auto copy = CloneAsset(*mode);`
template <class T>
std::unique_ptr<T> CloneAsset(const T& asset)
{
    std::unique_ptr<DataAsset> copy = asset.Clone();
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}
