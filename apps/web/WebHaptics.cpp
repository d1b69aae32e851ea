#include "WebHaptics.h"

#include <emscripten/emscripten.h>

EM_JS(void, varnock_js_vibrate, (const uint16_t* pattern, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate) return;
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAPU16[(pattern >> 1) + i]);
    try { navigator.vibrate(steps); } catch (e) {}
});

namespace varnock::web
{
namespace
{
using engine::HapticTypes;
// Light taps for selection and impacts of growing length; the outcomes get a rhythm of their own
// so they read without looking: two beats for success, a long-short for warning, three for failure.
constexpr uint16_t kSelection[] = {8};
constexpr uint16_t kLight[] = {12};
constexpr uint16_t kMedium[] = {22};
constexpr uint16_t kHeavy[] = {40};
constexpr uint16_t kSuccess[] = {15, 60, 25};
constexpr uint16_t kWarning[] = {35, 70, 15};
constexpr uint16_t kFailure[] = {30, 50, 30, 50, 30};
} // namespace

std::span<const uint16_t> WebHaptics::Pattern(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::Selection: return kSelection;
    case HapticTypes::Success: return kSuccess;
    case HapticTypes::Warning: return kWarning;
    case HapticTypes::Failure: return kFailure;
    case HapticTypes::LightImpact: return kLight;
    case HapticTypes::MediumImpact: return kMedium;
    case HapticTypes::HeavyImpact: return kHeavy;
    case HapticTypes::None: break;
    }
    return {};
}

void WebHaptics::Play(HapticTypes type)
{
    const std::span<const uint16_t> pattern = Pattern(type);
    if (pattern.empty())
        return;
    ++m_Played;
    varnock_js_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}
} // namespace varnock::web
