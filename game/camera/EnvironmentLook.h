#pragma once
// EnvironmentLook: the light, sky, ambient light and fog of one scenery variant. It sits on the
// variant's sun object: when the variant is shown (its object enabled) it writes the scene-wide
// render settings and the main camera's clear colour, the light travelling along its object's
// forward axis — so a designer aims the sun by turning the object. Colours are names from the
// palette (content/palette.txt), so every arena is tuned from the same list of colours.
//
// Only one variant is shown at a time (EnvironmentHandler), so the shown variant's look is the one
// in force; a look that is switched off leaves the settings as they are.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

class EnvironmentLook : public engine::Component
{
    VARNOCK_FIELDS(EnvironmentLook);

public:
    std::string m_SkyColor = "sky";            // the camera's clear colour
    std::string m_LightColor;                  // empty: white
    float m_LightIntensity = 0.85f;
    std::string m_AmbientSkyColor;             // hemisphere light from above; empty: unchanged
    std::string m_AmbientGroundColor;          // and from below; empty: unchanged
    std::string m_FogColor;                    // empty: no fog
    float m_FogStartDistance = 30.0f;          // world units from the camera
    float m_FogEndDistance = 120.0f;

    // Writes this look into the render settings and the main camera.
    void Apply() const;

    void OnEnable() override { Apply(); }
    // Also once every object woke: a variant the handler hid at creation may have enabled last.
    void Start() override { Apply(); }
    bool ReceivesFrameCalls() const override { return false; }
};
