#pragma once
// PersistentProgressionDisplay: the bar and percentage of the kill total towards the next
// milestone, which earns a bonus level. With the bonus level pending it shows full. Animate (or
// awaiting FillRoutine) fills it over 1.5 s from the total before the level just won to the total
// after it, against the milestone that was next before the level, stopping at 100 %.
//
// A range of zero length (a milestone equal to its start) shows full: the milestone is reached.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>

namespace engine
{
class Image;
class Text;
} // namespace engine

class PersistentProgressionDisplay : public engine::Component
{
    VARNOCK_FIELDS(PersistentProgressionDisplay);

public:
    static constexpr float FILL_DURATION = 1.5f;

    bool m_RefreshOnAwake = true;
    engine::Ref<engine::Image> m_ProgressionBar;
    engine::Ref<engine::Text> m_Percentage;

    void OnEnable() override;
    void Refresh();
    void Animate();
    // The fill, for a caller that waits for its end (co_await display.FillRoutine()).
    engine::Routine FillRoutine();
    // Writes the bar and the label for `current` within [start, end].
    void Show(int32_t start, int32_t end, int32_t current);

    bool ReceivesFrameCalls() const override { return false; }
};
