#pragma once
// The game's haptics service on desktop and headless runs: a backend for engine::Haptics that
// records every request and writes it to the debug log, so a tester (and a test) can see what the
// game asked for. The browser build installs the vibrating backend instead; the global switch is
// engine::Haptics::SetHapticsAllowed, driven by the stored "Haptic" preference.

#include "engine/platform/Haptics.h"

#include <vector>

namespace StarterKit
{
const char* ToString(engine::HapticTypes type);

class RecordingHapticsBackend final : public engine::IHapticsBackend
{
public:
    void Play(engine::HapticTypes type) override;
    const std::vector<engine::HapticTypes>& Requests() const { return m_Requests; }
    void Clear() { m_Requests.clear(); }
    // Writes "haptic: <kind>" to the log for each request (on by default).
    bool m_LogRequests = true;

private:
    std::vector<engine::HapticTypes> m_Requests;
};
} // namespace StarterKit
