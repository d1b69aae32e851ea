#pragma once
// Screen: the size of the drawable area in pixels. The window (or the browser canvas) sets it
// every frame; headless runs keep the portrait default 540 × 960.

namespace engine
{
class Screen
{
public:
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    // Dots per inch when the platform knows them, else 0.
    static float dpi() { return s_Dpi; }
    // Set by the host; sizes below 1 are clamped to 1.
    static void SetSize(int width, int height)
    {
        s_Width = width < 1 ? 1 : width;
        s_Height = height < 1 ? 1 : height;
    }
    static void SetDpi(float dpi) { s_Dpi = dpi; }

private:
    static inline int s_Width = 540;
    static inline int s_Height = 960;
    static inline float s_Dpi = 0.0f;
};
} // namespace engine
