/*
 * Builds four box walls around an orthographic view and keeps them fitted to it. Awake finds the
 * camera, creates the walls and calls PlaceWalls; LateUpdate compares the screen and camera sizes
 * with those of the last placement and calls it again when they differ. The layout is computed
 * around the origin and does not take the camera's position into account.
 */
#include "game/foundation/ScreenEdgeCollider2D.h"

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

void ScreenEdgeCollider2D::DescribeFields(engine::TypeBuilder<ScreenEdgeCollider2D>& t)
{
    t.Field("layer", &ScreenEdgeCollider2D::layer);
}
VARNOCK_REGISTER_COMPONENT(ScreenEdgeCollider2D, "ScreenEdgeCollider2D");

engine::Camera* ScreenEdgeCollider2D::FindCamera() const
{
    if (auto* own = GetComponent<engine::Camera>())
        return own;
    return engine::Camera::main();
}

void ScreenEdgeCollider2D::Awake()
{
    // 1. The camera.
    _camera = FindCamera();

    // 2. Four walls at the top of the scene, in order top, bottom, left, right.
    int wallLayer = engine::Layers::NameToLayer(layer);
    if (wallLayer < 0)
    {
        engine::Log::Error("ScreenEdgeCollider2D \"" + GetObjectName() + "\": no layer is named \"" + layer +
                               "\"; its walls stay on the default layer",
                           this);
        wallLayer = 0;
    }
    engine::Scene* scene = GetScene();
    // Pointers to the members, so that the loop can store each new object in its own field.
    engine::Ref<engine::GameObject>* walls[] = {&m_TopWall, &m_BottomWall, &m_LeftWall, &m_RightWall};
    for (engine::Ref<engine::GameObject>* wall : walls)
    {
        engine::GameObject* object = scene->CreateGameObject("Wall");
        object->SetLayer(wallLayer);
        object->AddComponent<engine::BoxCollider>(); // unit size
        *wall = object;
    }

    // 3 to 5. Placed for the camera and the screen.
    PlaceWalls();
}

void ScreenEdgeCollider2D::LateUpdate()
{
    engine::Camera* camera = _camera.Get();
    if (!camera)
    {
        // The main camera may be enabled after this component woke.
        _camera = FindCamera();
        camera = _camera.Get();
    }
    // Until a placement succeeds m_PlacedWidth stays 0, so a camera that appears late, or becomes
    // orthographic later, gets its walls in the next LateUpdate.
    if (!camera || m_PlacedWidth != engine::Screen::width() || m_PlacedHeight != engine::Screen::height() ||
        m_PlacedSize != camera->orthographicSize)
        PlaceWalls();
}

bool ScreenEdgeCollider2D::PlaceWalls()
{
    engine::Camera* camera = _camera.Get();
    if (!camera)
        return false;
    if (!camera->orthographic)
    {
        if (!m_Reported)
            engine::Log::Error("ScreenEdgeCollider2D \"" + GetObjectName() +
                                   "\": only an orthographic camera is implemented; the walls stay unplaced",
                               this);
        // LateUpdate comes back here each frame while the walls have never been placed; the flag
        // keeps that from filling the log.
        m_Reported = true;
        return false;
    }
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const float h = 2.0f * camera->orthographicSize;
    // For example, an orthographicSize of 5 on a 1920 by 1080 screen gives h = 10 and w of about
    // 17.78, so the top wall sits at y = 5.5 and the right wall at x of about 9.39.
    const float w = h * static_cast<float>(width) / static_cast<float>(height);
    struct Placement
    {
        engine::GameObject* wall;
        engine::Vector3 position, scale;
    };
    // The extra 0.5 is half a wall's thickness: it puts the inner face, not the centre, on the
    // edge of the view.
    const Placement placements[] = {
        {m_TopWall.Get(), {0.0f, h / 2.0f + 0.5f, 0.0f}, {w, 1.0f, 1.0f}},
        {m_BottomWall.Get(), {0.0f, -(h / 2.0f + 0.5f), 0.0f}, {w, 1.0f, 1.0f}},
        {m_LeftWall.Get(), {-(w / 2.0f + 0.5f), 0.0f, 0.0f}, {1.0f, h, 1.0f}},
        {m_RightWall.Get(), {w / 2.0f + 0.5f, 0.0f, 0.0f}, {1.0f, h, 1.0f}},
    };
    for (const Placement& p : placements)
        if (p.wall) // a wall the scene destroyed stays gone
        {
            p.wall->transform()->SetPosition(p.position);
            p.wall->transform()->SetLocalScale(p.scale);
        }
    m_PlacedWidth = width;
    m_PlacedHeight = height;
    m_PlacedSize = camera->orthographicSize;
    return true;
}
