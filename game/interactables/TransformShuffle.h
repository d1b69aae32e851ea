#pragma once
// TransformShuffle: shuffles where a set of objects stand (their world positions, and, when asked,
// their world rotations, each list on its own) with ExtensionMethodsList::Shuffle; each time it is
// enabled when m_ShuffleOnEnable. Empty targets keep no place and get none.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <vector>

class TransformShuffle : public engine::Component
{
public:
    VARNOCK_FIELDS(TransformShuffle);

    // ---- tunable ----
    std::vector<engine::Ref<engine::Transform>> m_Targets;
    bool m_ShuffleOnEnable = true;
    bool m_ShufflePosition = true;
    bool m_ShuffleRotation = false;

    bool ReceivesFrameCalls() const override { return false; }
    void OnEnable() override;

    void Shuffle();

private:
    std::vector<engine::Vector3> m_Positions;
    std::vector<engine::Quaternion> m_Rotations;
};
