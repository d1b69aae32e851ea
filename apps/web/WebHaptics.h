#pragma once
// WebHaptics: the haptics backend of the browser build, the vibration API (navigator.vibrate).
//
// Each kind plays one short pattern (milliseconds of vibration and pause, alternating); None
// plays nothing. The global switch is engine::Haptics' (HapticsAllowed): when it is off, Play is
// never reached. Browsers without the API (Safari on iOS, most desktops) and pages the user has
// not touched yet ignore the call; that is not an error.

#include "engine/platform/Haptics.h"

#include <cstdint>
#include <span>

namespace varnock::web
{
class WebHaptics final : public engine::IHapticsBackend
{
public:
    // The pattern a kind plays: vibrate, pause, vibrate, ... in milliseconds; empty for None.
    static std::span<const uint16_t> Pattern(engine::HapticTypes type);

    void Play(engine::HapticTypes type) override;
    // Patterns handed to the browser since start (the test hook reports it).
    int PlayedCount() const { return m_Played; }

private:
    int m_Played = 0;
};
} // namespace varnock::web
