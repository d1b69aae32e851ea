/*
 * Gives render tests a small scene, a hand-driven frame loop and a renderer that keeps its last
 * frame for inspection. A test places units, calls Frame to tick once, then reads the returned
 * frame or counts its batches by kind. BatchesOf looks at the last frame without ticking, so Frame
 * has to come first. The active scene is shared state: SetUp points it at this fixture's scene and
 * TearDown clears it before that scene goes away.
 */
#pragma once
// A tiny scene with a camera at the origin looking along +Z, prepared through the null backend.

#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/render/Render.h"

#include <gtest/gtest.h>

namespace rendertest
{
using namespace engine;

class RenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        RenderSettings::Reset();
        Scene::SetActive(&scene);
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->SetPixelSize(540, 960);
        loop.SetRenderer(&renderer);
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    MeshRenderer* Unit(const Vector3& position, const std::shared_ptr<Material>& material,
                       PrimitiveType mesh = PrimitiveType::Capsule)
    {
        GameObject* g = scene.CreateGameObject("Unit");
        g->transform()->SetPosition(position);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(material);
        return r;
    }
    const RenderFrame& Frame()
    {
        loop.Tick(1.0f / 60.0f);
        return renderer.LastFrame();
    }
    int BatchesOf(BatchKind kind)
    {
        int n = 0;
        for (const DrawBatch& b : renderer.LastFrame().batches)
            n += b.kind == kind ? 1 : 0;
        return n;
    }

    // Members are built in this order: the loop takes the scene and the renderer takes the
    // backend, so each must come after what it refers to.
    Scene scene{"RenderTest"};
    FrameLoop loop{scene};
    NullBackend backend;
    SceneRenderer renderer{backend};
    Camera* camera = nullptr;
};
} // namespace rendertest
