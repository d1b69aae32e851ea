#pragma once
// The platform the game runs on, for the few rules that differ by platform (the haptics default).

namespace engine
{
enum class RuntimePlatform
{
    LinuxPlayer,
    WebGLPlayer,
    Android,
    IPhonePlayer,
};

class PlatformInfo
{
public:
    static RuntimePlatform platform() { return s_Platform; }
    static bool isMobilePlatform()
    {
        return s_Platform == RuntimePlatform::Android || s_Platform == RuntimePlatform::IPhonePlayer;
    }
    // For tests that check platform-dependent rules.
    static void SetPlatform(RuntimePlatform p) { s_Platform = p; }

private:
#if defined(__EMSCRIPTEN__)
    static inline RuntimePlatform s_Platform = RuntimePlatform::WebGLPlayer;
#else
    static inline RuntimePlatform s_Platform = RuntimePlatform::LinuxPlayer;
#endif
};
} // namespace engine
