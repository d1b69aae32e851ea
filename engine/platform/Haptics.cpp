/*
 * Passes permitted haptic requests to the installed backend, falling back to a shared null one so
 * Backend always returns an object.
 */
#include "engine/platform/Haptics.h"

namespace engine
{
namespace
{
NullHaptics s_Null;
}

void Haptics::Play(HapticTypes type)
{
    if (!s_Allowed || type == HapticTypes::None)
        return;
    Backend().Play(type);
}

void Haptics::SetBackend(IHapticsBackend* backend)
{
    s_Backend = backend;
}

IHapticsBackend& Haptics::Backend()
{
    return s_Backend ? *s_Backend : s_Null;
}
} // namespace engine
