// The look of the scenery variant in force: the shown variant's light, sky and fog, whatever order
// the variants woke in, and a switch replacing all of it.
#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"
#include "game/camera/EnvironmentHandler.h"
#include "game/camera/EnvironmentLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace
{
bool SameColour(const Color& a, const Color& b)
{
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
}

struct LookCase
{
    const char* sky;
    const char* fog; // "" for none
    Vector3 sunEuler;
};
const LookCase kLooks[] = {
    {"a_sky", "a_fog", {60, -38, 0}},
    {"b_sky", "b_fog", {30, 40, 0}},
    {"c_sky", "", {90, 0, 0}},
};
} // namespace

class EnvironmentLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        RenderSettings::Reset();
        std::string error;
        ASSERT_TRUE(Palette::Parse("a_sky #102030\na_fog #405060\nb_sky #708090\nb_fog #a0b0c0\nc_sky #d0e0f0\n"
                                   "light #fff0e0\n",
                                   "test palette", error))
            << error;
        Scene::SetActive(&scene);
        scene.SuspendLifecycle(); // authored first, as the content loader builds a scene
        GameObject* cameraObject = scene.CreateGameObject("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        GameObject* environment = scene.CreateGameObject("environment");
        handler = environment->AddComponent<EnvironmentHandler>();
        // Every variant authored active: the handler hides all but the first while the scene
        // wakes, after each variant's look was already switched on once.
        for (const LookCase& c : kLooks)
        {
            GameObject* variant = scene.CreateGameObject(c.sky);
            variant->transform()->SetParent(environment->transform());
            GameObject* sun = scene.CreateGameObject("sun");
            sun->transform()->SetParent(variant->transform());
            sun->transform()->SetRotation(Euler(c.sunEuler));
            auto* look = sun->AddComponent<EnvironmentLook>();
            look->m_SkyColor = c.sky;
            look->m_FogColor = c.fog;
            look->m_LightColor = "light";
            handler->m_Environments.emplace_back(variant);
        }
        scene.ResumeLifecycle();
    }
    void TearDown() override
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(0);
        RenderSettings::Reset();
        Palette::Clear();
        Scene::SetActive(nullptr);
    }
    void ExpectLook(const LookCase& c)
    {
        EXPECT_TRUE(SameColour(camera->backgroundColor, Palette::Get(c.sky))) << c.sky;
        EXPECT_EQ(RenderSettings::fog, c.fog[0] != '\0') << c.sky;
        if (c.fog[0] != '\0')
        {
            EXPECT_TRUE(SameColour(RenderSettings::fogColor, Palette::Get(c.fog))) << c.sky;
        }
        EXPECT_LT(Distance(RenderSettings::lightDirection, Euler(c.sunEuler) * Vector3(0, 0, 1)), 1e-4f) << c.sky;
        EXPECT_TRUE(SameColour(RenderSettings::lightColor, Palette::Get("light")));
    }

    Scene scene{"Test"};
    FrameLoop loop{scene};
    Camera* camera = nullptr;
    EnvironmentHandler* handler = nullptr;
};

TEST_F(EnvironmentLookTest, TheFirstVariantsLookIsInForceAfterTheSceneWakes)
{
    loop.Tick(1.0f / 60.0f);
    ExpectLook(kLooks[0]);
}

TEST_F(EnvironmentLookTest, SwitchingVariantsReplacesTheWholeLook)
{
    loop.Tick(1.0f / 60.0f);
    for (int id : {1, 2, 0, 2})
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(id);
        loop.Tick(1.0f / 60.0f);
        ExpectLook(kLooks[id]);
    }
}
