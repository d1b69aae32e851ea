// The shooter and the game scene's camera and scenery as content ships them: the Shooter prefab on
// its carrier in content/scenes/Game.json, driven by a scripted pointer through the interface's
// event system, the environment variants of that scene, and content the sandbox refuses.
#include "ShooterSandboxFixture.h"

#include "engine/math/Math.h"
#include "game/camera/EnvironmentLook.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Player.h"
#include "game/crowd/Unit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace
{
bool SameColour(const Color& a, const Color& b)
{
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
}

// The index of the one variant shown, or -1 when none or several are.
int Shown(const EnvironmentHandler& handler)
{
    int shown = -1, count = 0;
    for (std::size_t i = 0; i < handler.m_Environments.size(); ++i)
        if (handler.m_Environments[i]->activeSelf())
        {
            shown = static_cast<int>(i);
            ++count;
        }
    return count == 1 ? shown : -1;
}
} // namespace

using ShooterContentTest = ShooterSandboxFixture;

TEST_F(ShooterContentTest, AScriptedPressChargesSlidesToTheLimitAndFiresAfterTheShotDelay)
{
    Player* player = sandbox->player.Get();
    Transform* body = player->Physic()->transform();
    Transform* visual = player->m_Visual.Get();
    ASSERT_NE(visual, nullptr) << "the prefab wires the trailing visual";
    CrowdController* allies = sandbox->allies.Get();
    Transform* camera = sandbox->camera->transform();
    const Vector3 cameraBefore = camera->position();

    // Hold half a second, then drag 300 px to the right over 10 frames: on the input plane that is
    // more than the shooter may move, so the slide ends against its limit.
    Down({120, 480});
    ASSERT_TRUE(player->IsCharging()) << "the play area took the press";
    Frames(30);
    float widest = 0.0f;
    bool visualTrailed = false;
    for (int i = 1; i <= 10; ++i)
    {
        Move({120.0f + 30.0f * static_cast<float>(i), 480.0f});
        Frame();
        widest = std::max(widest, player->LocalPhysicPosition().x);
        visualTrailed = visualTrailed || visual->position().x < body->position().x - 0.05f;
    }
    Frames(30); // the buffered movement runs out against the limit
    const float limit = player->m_MaxMagnitudeX;
    EXPECT_FLOAT_EQ(player->LocalPhysicPosition().x, limit) << "dragged past the limit, the shooter stops on it";
    EXPECT_LE(widest, limit);
    EXPECT_FLOAT_EQ(body->localPosition().x, limit) << "the body is where the movement put it";
    EXPECT_TRUE(visualTrailed) << "the visual trails the body while it slides";
    EXPECT_NEAR(visual->position().x, body->position().x, 0.01f) << "and catches up once it stops";
    EXPECT_NEAR(camera->position().x, cameraBefore.x, 1e-4f) << "the camera follows the carrier, not the sliding body";

    // Release: nothing leaves before the shot delay; then the whole charge leaves at once, from a
    // disc one spread radius ahead of the muzzle point in front of the slid body.
    const int expected = Player::ChargeToBurstCount(player->GetAdaptedCharge());
    ASSERT_GE(expected, 5);
    Up({420, 480});
    const int delayFrames = static_cast<int>(std::lround(player->m_ShootDelay * 60.0f));
    int frame = 0;
    while (allies->CurrentUnitCount() == 0 && frame < delayFrames + 10)
    {
        Frame();
        ++frame;
    }
    EXPECT_GE(frame, delayFrames) << "units left before the shot delay";
    EXPECT_LE(frame, delayFrames + 1) << "units left late";
    ASSERT_EQ(allies->CurrentUnitCount(), expected);
    const Vector3 muzzle = body->position() + body->forward() * player->m_SpawnOffset;
    const Vector3 centre = muzzle + body->forward() * player->m_SpreadRadius;
    for (int i = 0; i < allies->CurrentUnitCount(); ++i)
    {
        const Vector3 p = allies->Storage().GetUnit(i)->transform()->position();
        EXPECT_LE(std::hypot(p.x - centre.x, p.z - centre.z), player->m_SpreadRadius + 1e-3f) << "unit " << i;
    }
}

TEST_F(ShooterContentTest, TheCameraGlidesAfterTheCarrierAndTurnsWithIt)
{
    MainCamera* follow = sandbox->camera.Get();
    Transform* camera = follow->transform();
    Transform* carrier = sandbox->carrier.Get();
    ASSERT_EQ(follow->m_CameraTarget.Get(), carrier) << "the scene aims the camera at the shooter's carrier";

    // Carried 12 units forward over one second, as between two arenas: the camera lags on the way
    // (a glide, not a snap), then settles at the offset.
    float worstLag = 0.0f;
    for (int i = 1; i <= 60; ++i)
    {
        carrier->SetPosition({0.0f, 0.0f, 0.2f * static_cast<float>(i)});
        Frame();
        worstLag = std::max(worstLag, follow->DesiredPosition().z - camera->position().z);
    }
    EXPECT_GT(worstLag, 0.5f);
    Frames(90);
    EXPECT_LT(Distance(camera->position(), carrier->position() + follow->ActiveOffset()), 0.02f);

    // Turned a quarter to the right: the offset turns with it and the camera faces the carrier.
    carrier->SetRotation(Euler(0, 90, 0));
    Frames(150);
    const Vector3 offset = follow->ActiveOffset();
    const Vector3 turned = carrier->position() + Vector3(offset.z, offset.y, -offset.x);
    EXPECT_LT(Distance(camera->position(), turned), 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(camera->eulerAngles().y, 90.0f), 0.0f, 0.1f);
}

TEST_F(ShooterContentTest, EachEnvironmentVariantLoadsLooksItsOwnAndSwitchingWraps)
{
    EnvironmentHandler* handler = scene.FindObjectOfType<EnvironmentHandler>();
    ASSERT_NE(handler, nullptr);
    const int count = static_cast<int>(handler->m_Environments.size());
    ASSERT_GE(count, 2);
    ASSERT_LE(count, 3);
    EXPECT_EQ(Shown(*handler), 0) << "a new handler starts on variant 0";

    Camera* camera = sandbox->camera->MainCam();
    std::vector<Color> fogs;
    for (int id = 0; id < count; ++id)
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(id);
        Frame();
        ASSERT_EQ(Shown(*handler), id);
        GameObject* variant = handler->m_Environments[static_cast<std::size_t>(id)].Get();
        std::vector<MeshRenderer*> renderers;
        variant->GetComponentsInChildren(renderers);
        EXPECT_GE(renderers.size(), 6u) << variant->GetName() << ": a ground and props";
        const EnvironmentLook* look = variant->GetComponentInChildren<EnvironmentLook>();
        ASSERT_NE(look, nullptr) << variant->GetName();
        EXPECT_TRUE(SameColour(RenderSettings::fogColor, Palette::Get(look->m_FogColor))) << variant->GetName();
        EXPECT_TRUE(SameColour(camera->backgroundColor, Palette::Get(look->m_SkyColor))) << variant->GetName();
        for (const Color& other : fogs)
            EXPECT_FALSE(SameColour(other, RenderSettings::fogColor)) << variant->GetName() << " looks like another";
        fogs.push_back(RenderSettings::fogColor);
    }

    const std::pair<int, int> wraps[] = {{count, 0}, {-1, count - 1}, {2 * count + 1, 1}};
    for (auto [id, expected] : wraps)
    {
        EnvironmentHandler::s_EnvironmentID.SetValue(id);
        EXPECT_EQ(Shown(*handler), expected) << "id " << id;
    }
}

// Content the sandbox cannot build from: refused with what and where, and nothing left behind.
struct BrokenSandboxContent
{
    const char* name;
    void (*edit)(nlohmann::json& game, nlohmann::json& shooter);
    const char* message;
};
void PrintTo(const BrokenSandboxContent& c, std::ostream* os) { *os << c.name; }

class ShooterSandboxRefuses : public ::testing::TestWithParam<BrokenSandboxContent>
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("varnock-broken-sandbox-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::copy("content", folder, std::filesystem::copy_options::recursive);
        nlohmann::json game = nlohmann::json::parse(std::ifstream(folder / "scenes/Game.json"));
        nlohmann::json shooter = nlohmann::json::parse(std::ifstream(folder / "prefabs/Shooter.json"));
        GetParam().edit(game, shooter);
        std::ofstream(folder / "scenes/Game.json") << game.dump(1);
        std::ofstream(folder / "prefabs/Shooter.json") << shooter.dump(1);
        Scene::SetActive(&scene);
    }
    void TearDown() override
    {
        Scene::SetActive(nullptr);
        std::filesystem::remove_all(folder);
    }
    // The scene's objects by name, for the message when something was left behind.
    std::string Left() const
    {
        std::string names;
        for (GameObject* g : scene.Objects())
            if (g)
                names += g->GetName() + " ";
        return names;
    }
    std::filesystem::path folder;
    Scene scene{"Broken"};
    FrameLoop loop{scene};
};

TEST_P(ShooterSandboxRefuses, WithAMessageAndLeavesTheSceneEmpty)
{
    varnock::devtools::ShooterSandboxOptions options;
    options.contentFolder = folder.string();
    std::string error;
    EXPECT_EQ(varnock::devtools::BuildShooterSandbox(scene, loop, options, error), nullptr);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(scene.ObjectCount(), 0) << Left();
    EXPECT_FALSE(scene.IsLifecycleSuspended());
}

namespace
{
nlohmann::json& SceneObject(nlohmann::json& game, const char* name)
{
    for (nlohmann::json& node : game["objects"])
        if (node["name"] == name)
            return node;
    throw std::runtime_error(std::string("no ") + name + " in the game scene");
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Content, ShooterSandboxRefuses,
    ::testing::Values(
        BrokenSandboxContent{"NoShooter",
                             [](nlohmann::json& game, nlohmann::json&) { SceneObject(game, "Player").erase("children"); },
                             "the game scene has no shooter"},
        BrokenSandboxContent{"NoFollowCamera",
                             [](nlohmann::json& game, nlohmann::json&) {
                                 SceneObject(game, "Main Camera")["components"].erase(1);
                             },
                             "no camera with a MainCamera component"},
        BrokenSandboxContent{"BadShotDelay",
                             [](nlohmann::json&, nlohmann::json& shooter) {
                                 shooter["root"]["components"][0]["m_ShootDelay"] = "soon";
                             },
                             "prefabs/Shooter.json: /root/components/0/m_ShootDelay"}),
    [](const ::testing::TestParamInfo<BrokenSandboxContent>& param) { return std::string(param.param.name); });
