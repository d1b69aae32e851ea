#pragma once
// Haptics: short vibrations of a kind, behind a backend (the browser vibrates; the desktop has
// none). A global switch allows or forbids them; when off, Play does nothing.

namespace engine
{
enum class HapticTypes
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

class IHapticsBackend
{
public:
    virtual ~IHapticsBackend() = default;
    virtual void Play(HapticTypes type) = 0;
};

// Does nothing: the desktop and headless runs.
class NullHaptics final : public IHapticsBackend
{
public:
    void Play(HapticTypes) override {}
};

class Haptics
{
public:
    // Plays through the installed backend when haptics are allowed; None plays nothing.
    static void Play(HapticTypes type);
    static bool HapticsAllowed() { return s_Allowed; }
    static void SetHapticsAllowed(bool allowed) { s_Allowed = allowed; }
    // The backend must outlive its use; null installs the null backend.
    static void SetBackend(IHapticsBackend* backend);
    static IHapticsBackend& Backend();

private:
    static inline bool s_Allowed = true;
    static inline IHapticsBackend* s_Backend = nullptr;
};
} // namespace engine
