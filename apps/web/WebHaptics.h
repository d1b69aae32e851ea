#pragma once
// WebHaptics: haptics through the browser's vibration API (navigator.vibrate).
//
// Each kind plays one short pattern (milliseconds of vibration and pause, alternating); None and
// any kind played while the global switch is off do nothing. Browsers without the API (desktop
// Safari, iOS) and pages the user has not touched yet ignore the call; that is not an error.

#include <cstdint>
#include <span>

namespace varnock::web
{
enum class HapticKind
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    None,
};

class WebHaptics
{
public:
    // The pattern a kind plays: vibrate, pause, vibrate, ... in milliseconds; empty for None.
    static std::span<const uint16_t> Pattern(HapticKind kind);

    static void Play(HapticKind kind);
    // The global switch; haptics are allowed until the game applies the stored preference.
    static void SetEnabled(bool enabled) { s_Enabled = enabled; }
    static bool Enabled() { return s_Enabled; }
    // Patterns handed to the browser since start (a test reads it).
    static int PlayedCount() { return s_Played; }

private:
    static inline bool s_Enabled = true;
    static inline int s_Played = 0;
};
} // namespace varnock::web
