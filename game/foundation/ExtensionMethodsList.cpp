#include "game/foundation/ExtensionMethodsList.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace ExtensionMethodsList::detail
{
void LogNullShuffle()
{
    engine::Log::Error("Can't shuffle, the list is null");
}

void LogNullSwap()
{
    engine::Log::Error("Can't swap indexes, the list is null");
}

void LogSwapOutOfRange(int indexA, int indexB, int count)
{
    // The offending index: the larger one, or a negative one when there is one.
    int index = std::max(indexA, indexB);
    if (indexA < 0 || indexB < 0)
        index = std::min(indexA, indexB);
    engine::Log::Error("Can't swap indexes, the list is out of range : " + std::to_string(index) + " > " +
                       std::to_string(count));
}
} // namespace ExtensionMethodsList::detail
