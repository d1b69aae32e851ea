#pragma once
// RenderSettings: the scene-wide look — one directional light, a soft two-colour ambient, fog to
// the horizon and the blob shadows. Colours are linear. Read by frame preparation every frame.

#include "engine/math/Types.h"

namespace engine
{
struct RenderSettings
{
    // The direction the light travels (towards the ground), normalised when used.
    static inline Vector3 lightDirection{-0.35f, -1.0f, 0.45f};
    static inline Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
    static inline float lightIntensity = 0.85f;
    // Ambient light from above and from below (a hemisphere), so shaded sides stay readable.
    static inline Color ambientSkyColor{0.55f, 0.6f, 0.7f, 1.0f};
    static inline Color ambientGroundColor{0.35f, 0.33f, 0.3f, 1.0f};

    static inline bool fog = true;
    static inline Color fogColor{0.8f, 0.88f, 0.97f, 1.0f};
    static inline float fogStartDistance = 30.0f; // from the camera, world units
    static inline float fogEndDistance = 120.0f;

    // Blob shadows lie on the plane y = shadowPlaneHeight.
    static inline Color shadowColor{0.05f, 0.08f, 0.18f, 0.4f}; // alpha is the strength at the centre
    static inline float shadowPlaneHeight = 0.0f;

    static void Reset()
    {
        lightDirection = {-0.35f, -1.0f, 0.45f};
        lightColor = {1.0f, 0.97f, 0.92f, 1.0f};
        lightIntensity = 0.85f;
        ambientSkyColor = {0.55f, 0.6f, 0.7f, 1.0f};
        ambientGroundColor = {0.35f, 0.33f, 0.3f, 1.0f};
        fog = true;
        fogColor = {0.8f, 0.88f, 0.97f, 1.0f};
        fogStartDistance = 30.0f;
        fogEndDistance = 120.0f;
        shadowColor = {0.05f, 0.08f, 0.18f, 0.4f};
        shadowPlaneHeight = 0.0f;
    }
};
} // namespace engine
