/*
 * Gives interface tests a 1080 x 1920 canvas in a scene of their own, which is the active scene
 * while a test runs. Set-up lays out the empty canvas once; elements added afterwards hang under
 * its root unless a test passes another parent.
 */
#pragma once
// A scene with one root canvas on a chosen screen, and helpers to add elements to it.

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

class UiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The active scene is shared state. The old one goes back in TearDown, before the member
        // scene is destroyed, so no later test finds a dead scene active.
        previousScene = engine::Scene::Active();
        engine::Scene::SetActive(&scene);
        // Set before the canvas is made, so its first update already uses this size.
        engine::Canvas::SetScreenSize({1080, 1920});
        engine::GameObject* g = scene.CreateGameObject("Canvas");
        canvas = g->AddComponent<engine::Canvas>();
        root = g->GetComponent<engine::RectTransform>();
        engine::Canvas::ForceUpdateCanvases(&scene);
    }
    void TearDown() override { engine::Scene::SetActive(previousScene); }

    // An element of `size` at `position` from its parent's centre (anchors and pivot centred).
    engine::RectTransform* Element(const std::string& name, engine::Vector2 size, engine::Vector2 position = {0, 0},
                                   engine::RectTransform* parent = nullptr)
    {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent ? parent : root);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    engine::RectTransform* FullScreen(const std::string& name, engine::RectTransform* parent = nullptr)
    {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent ? parent : root);
        rt->SetStretchFull();
        return rt;
    }

    engine::Scene scene{"UiTest"};
    engine::Scene* previousScene = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
};

inline void ExpectRectNear(const engine::UiRect& actual, const engine::UiRect& expected, float tolerance = 1e-3f)
{
    // Compared field by field, so a failure tells which one is off.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
