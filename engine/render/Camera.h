#pragma once
// Camera: a perspective view from its object's transform (looking along its +Z, +Y up), drawn
// into the whole screen, or with `orthographic` a parallel view `orthographicSize` world units
// from its centre to the top edge (the width follows the aspect ratio). The renderer draws the
// scene through Camera::main().

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine
{
struct Ray
{
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f}; // normalised
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component
{
    VARNOCK_FIELDS(Camera); // content fields: RenderFields.cpp

public:
    ~Camera() override;
    bool ReceivesFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units, when orthographic
    Color backgroundColor{0.8f, 0.88f, 0.97f, 1.0f}; // linear; the clear colour

    // The first camera that is on tagged "MainCamera", else the first camera that is on, else null.
    static Camera* main();

    // Pixel size used for the aspect ratio and screen conversions: the screen's (engine::Screen)
    // unless set here (a benchmark, an off-screen view).
    void SetPixelSize(int width, int height);
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const; // OpenGL clip space, depth -1..1
    // The same projection for a drawing area of another width / height ratio.
    Matrix4x4 ProjectionFor(float aspect) const;

    // Screen points are pixels with the origin at the bottom-left, y up; z is the distance in
    // front of the camera in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

private:
    friend class RenderRegistry;
    int m_RegistryIndex = -1;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
};
} // namespace engine
