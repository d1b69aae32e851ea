#pragma once
// Canvas: the root of a screen-space interface. A Canvas on a root object scales its tree from a
// reference resolution to the screen: every layout pass it sets its own RectTransform to cover
// the screen and its Transform to map canvas units to screen pixels, so that the world position
// of every element below is in screen pixels (origin bottom-left, y up).
//
// Scale factor (the usual "scale with screen size, match width or height" rule):
//   scaleFactor = 2 ^ lerp(log2(screenWidth / refWidth), log2(screenHeight / refHeight), match)
// with match 0 fitting the width, 1 the height. The canvas is then screen / scaleFactor units
// wide and high.
//
// Several canvases draw in the order of sortingOrder (equal orders: the one enabled first below).
// A Canvas below another one is an ordinary element of its parent's tree. A root canvas sets its
// own local pose, so the objects above it (if any) stay at the origin, unrotated and unscaled.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine
{
class RectTransform;
class Scene;

class Canvas final : public Component
{
    VARNOCK_FIELDS(Canvas);

public:
    Canvas() = default;
    Canvas(const Canvas& other);

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f; // 0 = fit the width, 1 = fit the height
    int sortingOrder = 0;

    // The screen (drawable area) size in pixels: engine::Screen's (engine/platform/Screen.h),
    // which the window or the browser sets every frame; SetScreenSize sets that same size (for
    // tests and headless hosts).
    static void SetScreenSize(Vector2Int pixels);
    static Vector2Int screenSize();

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Applies the scaler to the root canvas's rectangle and Transform.
    void ApplyScaler();

    // The enabled root canvases of `scene`, in draw order (lowest sortingOrder first).
    // `out` is cleared first; its storage is reused.
    static void GetRootCanvases(const Scene* scene, std::vector<Canvas*>& out);
    // Runs the layout pass of every enabled root canvas of `scene`: scalers, anchors, layout
    // groups. The draw builder and the event system call it before they read any rectangle.
    static void ForceUpdateCanvases(Scene* scene);

private:
    uint64_t m_EnableOrder = 0;
};
} // namespace engine
