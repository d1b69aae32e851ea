/*
 * Keeps a list of the haptic requests it receives and, if wanted, names each in the log.
 */
#include "game/services/Haptics.h"

#include "engine/log/Log.h"

#include <string>

namespace StarterKit
{
const char* ToString(engine::HapticTypes type)
{
    using engine::HapticTypes;
    // Without a default label a compiler can warn about an unhandled new kind; "?" is left for
    // values outside the enum.
    switch (type)
    {
    case HapticTypes::Selection:
        return "Selection";
    case HapticTypes::Success:
        return "Success";
    case HapticTypes::Warning:
        return "Warning";
    case HapticTypes::Failure:
        return "Failure";
    case HapticTypes::LightImpact:
        return "LightImpact";
    case HapticTypes::MediumImpact:
        return "MediumImpact";
    case HapticTypes::HeavyImpact:
        return "HeavyImpact";
    case HapticTypes::None:
        return "None";
    }
    return "?";
}

void RecordingHapticsBackend::Play(engine::HapticTypes type)
{
    // Stored before the log switch is looked at, so Requests() is complete with logging off too.
    m_Requests.push_back(type);
    if (m_LogRequests)
        engine::Log::Info(std::string("haptic: ") + ToString(type));
}
} // namespace StarterKit
