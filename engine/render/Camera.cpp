/*
 * Keeps enabled cameras in the RenderRegistry list that main() searches, and derives view and
 * projection matrices from the transform and lens fields on each call. WorldToScreenPoint and
 * ScreenPointToRay combine those matrices with the pixel size. A size given to SetPixelSize
 * therefore changes the aspect ratio and the pixel mapping together.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine
{
Camera::~Camera()
{
    // main() dereferences every listed pointer, so a destroyed camera must not stay in the list.
    RenderRegistry::Remove(RenderRegistry::Cameras(), this, m_RegistryIndex);
}

void Camera::OnEnable()
{
    RenderRegistry::Add(RenderRegistry::Cameras(), this, m_RegistryIndex);
}

void Camera::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Cameras(), this, m_RegistryIndex);
}

Camera* Camera::main()
{
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::Cameras())
    {
        if (c->CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

void Camera::SetPixelSize(int width, int height)
{
    m_PixelWidth = width;
    m_PixelHeight = height;
}

int Camera::pixelWidth() const
{
    // Zero or less means unset; width and height fall back to the screen independently.
    return m_PixelWidth > 0 ? m_PixelWidth : Screen::width();
}

int Camera::pixelHeight() const
{
    return m_PixelHeight > 0 ? m_PixelHeight : Screen::height();
}

float Camera::aspect() const
{
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    // The camera's pose without scale, inverted.
    const Transform* t = transform();
    Matrix4x4 pose = glm::mat4_cast(t->rotation());
    // Column 3 holds the translation. Leaving scale out keeps view depth in world units.
    pose[3] = Vector4(t->position(), 1.0f);
    return glm::inverse(pose);
}

Matrix4x4 Camera::projectionMatrix() const
{
    return ProjectionFor(aspect());
}

Matrix4x4 Camera::ProjectionFor(float aspectRatio) const
{
    // Left-handed view space (+Z forward) into OpenGL's clip space.
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * aspectRatio, orthographicSize * aspectRatio, -orthographicSize,
                               orthographicSize, nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // In perspective w equals view depth, so a point level with the camera would divide by zero.
    // Points behind it still convert, with negative z.
    if (clip.w == 0.0f)
        return Vector3(0.0f, 0.0f, view.z);
    Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3((ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
                   (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    // Reverses WorldToScreenPoint's mapping: x = 600 of 800 pixels gives 0.5.
    Vector2 ndc(2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f,
                2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f);
    Matrix4x4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
    // camera.
    Vector4 nearPoint = inv * Vector4(ndc, -1.0f, 1.0f);
    Vector4 farPoint = inv * Vector4(ndc, 1.0f, 1.0f);
    Vector3 a = Vector3(nearPoint) / nearPoint.w, b = Vector3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}
} // namespace engine
