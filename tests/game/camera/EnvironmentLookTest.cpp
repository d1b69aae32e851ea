// The look of the scenery variant in force: the shown variant's light, sky and fog, whatever order
// the variants woke in, a switch replacing all of it, and looks content gets wrong.
#include "engine/assets/Assets.h"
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
// Alpha is left out of the comparison, and each channel may differ by less than 1e-4 to allow for
// float rounding.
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
// The position in this table is also the variant's index in the handler, because SetUp adds the
// variants in this order. The third look has no fog, which lets a switch to it show whether fog
// from an earlier look is turned off.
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
        // Parsed before the scene resumes, because the looks refer to their colours by palette
        // name.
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
    // The variant id, render settings, palette and active scene are all static state, so each is
    // put back before the next test. The active scene pointer must not outlive the scene member it
    // points to.
    void TearDown() override
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(0);
        RenderSettings::Reset();
        Palette::Clear();
        Scene::SetActive(nullptr);
    }
    // Compares the camera and the global render settings with one row of kLooks. The fog colour is
    // compared just for looks that have fog; for the others it is enough that fog is off.
    void ExpectLook(const LookCase& c)
    {
        EXPECT_TRUE(SameColour(camera->backgroundColor, Palette::Get(c.sky))) << c.sky;
        EXPECT_EQ(RenderSettings::fog, c.fog[0] != '\0') << c.sky;
        if (c.fog[0] != '\0')
        {
            EXPECT_TRUE(SameColour(RenderSettings::fogColor, Palette::Get(c.fog))) << c.sky;
        }
        // The light shines along the sun's local +z axis, so the expected direction is the sun's
        // rotation applied to (0, 0, 1).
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
    // The order matters: 1 to 2 must turn the fog off, 2 to 0 must turn it on again with another
    // colour, and 0 to 2 must turn it off once more. The ids stay within 0 to 2 because they also
    // index kLooks directly, without wrapping.
    for (int id : {1, 2, 0, 2})
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(id);
        loop.Tick(1.0f / 60.0f);
        ExpectLook(kLooks[id]);
    }
}

// One faulty look: the JSON fields to splice into the component, the pointer to the offending
// field relative to that component, and a fragment of the expected message.
struct BrokenLook
{
    const char* fields;
    const char* pointer;
    const char* problem;
};
// GoogleTest finds this overload by argument lookup and prints the JSON fields as the parameter's
// value in its output.
void PrintTo(const BrokenLook& c, std::ostream* os) { *os << c.fields; }

class BrokenLooks : public ::testing::TestWithParam<BrokenLook>
{
protected:
    void SetUp() override
    {
        std::string error;
        // Defines sky and fog but neither smog nor night, so those two names are the ones that
        // cannot be resolved.
        ASSERT_TRUE(Palette::Parse("sky #cfe8ff\nfog #dcecfb\n", "test palette", error)) << error;
    }
    void TearDown() override { Palette::Clear(); }
};

TEST_P(BrokenLooks, AreRefusedWithWhereAndWhat)
{
    AssetDatabase content;
    // The raw string ends after the type's comma, so the case's fields complete the component
    // object and the last literal closes the component, the object and the scene.
    const std::string scene = std::string(R"({"objects": [{"name": "Sun", "components": [{"type": "EnvironmentLook", )") +
                              GetParam().fields + "}]}]}";
    const ContentFaults faults = content.LoadFiles({{"scenes/Game.json", scene}});
    // An assertion rather than an expectation, since faults[0] is read next. Exactly one fault
    // also shows that the rest of the scene loaded cleanly.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults[0].ToString());
    EXPECT_EQ(faults[0].pointer, std::string("/objects/0/components/0") + GetParam().pointer);
    EXPECT_NE(faults[0].problem.find(GetParam().problem), std::string::npos) << faults[0].ToString();
}

// In the fog distance case each number is acceptable alone; the fault is that the end, 40, lies
// before the start, 50, and it is reported at the end field.
INSTANTIATE_TEST_SUITE_P(
    Checks, BrokenLooks,
    ::testing::Values(BrokenLook{R"("m_FogColor": "smog")", "/m_FogColor", "a palette colour \"smog\""},
                      BrokenLook{R"("m_SkyColor": "night")", "/m_SkyColor", "a palette colour \"night\""},
                      BrokenLook{R"("m_FogColor": "fog", "m_FogStartDistance": 50, "m_FogEndDistance": 40)",
                                 "/m_FogEndDistance", "fog from 50"},
                      BrokenLook{R"("m_LightIntensity": -1)", "/m_LightIntensity", "a light intensity of -1"}));
