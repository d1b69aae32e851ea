#pragma once
// PreviewRenderer: a minimal WebGL 2 renderer for the browser build while the engine's renderer
// is not part of it: clears to the sky colour and draws one spinning triangle per Spinner in the
// scene, brighter while the pointer is pressed.

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"

namespace varnock::web
{
class Spinner : public engine::Component
{
public:
    float m_DegreesPerSecond = 90.0f;
    float m_Angle = 0.0f;
    void Update() override;
};

class PreviewRenderer : public engine::IFrameRenderer
{
public:
    // Compiles the shader; a WebGL 2 context must be current.
    bool Init();
    void SetViewport(int width, int height) { m_Width = width; m_Height = height; }
    void SetPressed(bool pressed) { m_Pressed = pressed; }
    void Render(engine::Scene& scene) override;

private:
    unsigned m_Program = 0;
    unsigned m_VertexArray = 0;
    int m_AngleLocation = -1;
    int m_OffsetLocation = -1;
    int m_AspectLocation = -1;
    int m_Width = 1;
    int m_Height = 1;
    bool m_Pressed = false;
};
} // namespace varnock::web
