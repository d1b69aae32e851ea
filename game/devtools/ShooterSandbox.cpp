#include "game/devtools/ShooterSandbox.h"

#include "game/devtools/SandboxShapes.h"
#include "game/devtools/SandboxStage.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/economy/IncrementalData.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"

#include <algorithm>

namespace varnock::devtools
{
using namespace engine;

ShooterSandbox::ShooterSandbox() = default;
ShooterSandbox::~ShooterSandbox() = default;

namespace
{
std::unique_ptr<IncrementalFramework::IncrementalData> Upgrade(const char* key, float value)
{
    auto data = std::make_unique<IncrementalFramework::IncrementalData>();
    data->m_Key = key;
    data->m_BaseValue = value;
    data->m_ValueIncrementationPerStep = 0.0f;
    return data;
}
} // namespace

std::unique_ptr<ShooterSandbox> BuildShooterSandbox(Scene& scene, FrameLoop& loop, const ShooterSandboxOptions& options,
                                                    std::string& error)
{
    auto sandbox = std::make_unique<ShooterSandbox>();
    sandbox->content = std::make_unique<AssetDatabase>();
    // The palette, then the folder, as a game start reads them.
    if (!SandboxStage::LoadContent(*sandbox->content, options.contentFolder, error))
        return nullptr;

    // The crowd's units, effects and pools, sized for 400 units a side (the content's own sizes).
    if (!CrowdPrefabFactory::Load(*sandbox->content, 0, sandbox->prefabs, error))
        return nullptr;
    sandbox->physics = std::make_unique<PhysicsWorld>(loop);
    sandbox->chargeSpeed = Upgrade("sandbox.chargeSpeed", options.chargeSpeed);
    sandbox->maxUnits = Upgrade("sandbox.maxUnits", options.maxUnits);
    sandbox->giantPower = Upgrade("sandbox.giantPower", 40.0f);

    SandboxStage stage(scene);
    // The game scene: camera, light and scenery, and the carrier with the Shooter prefab on it.
    if (!stage.BuildGameScene(*sandbox->content, error))
        return nullptr;
    // Only the stage is taken: the camera, the carrier with the shooter and the scenery. The rest
    // of the game scene (its game mode, level, crowds and screens) would play the game around the
    // sandbox, so it goes before it ever wakes.
    static const char* const kStage[] = {"Main Camera", "Player", "Environment"};
    stage.DestroyNewRoots([](const GameObject& root) {
        return std::any_of(std::begin(kStage), std::end(kStage), [&](const char* name) { return root.GetName() == name; });
    });
    Player* player = scene.FindObjectOfType<Player>(true);
    MainCamera* follow = scene.FindObjectOfType<MainCamera>(true);
    Camera* camera = follow ? follow->GetComponent<Camera>() : nullptr;
    Transform* carrier = player ? player->transform()->parent() : nullptr;
    if (!player || !carrier || !camera)
    {
        error = !player    ? "the game scene has no shooter (a Player component)"
                : !carrier ? "the game scene's shooter has no carrier (it must ride on the object tagged \"Player\")"
                           : "the game scene has no camera with a MainCamera component";
        stage.DestroyNewRoots();
        return nullptr;
    }

    // The arena's walls, on three sides around the scenery's ground, open behind the shooter.
    const float length = options.arenaLength, half = options.arenaHalfWidth;
    struct Wall
    {
        Vector3 position, size;
    };
    const Wall walls[] = {{{-half - 0.5f, 0.5f, length * 0.5f}, {1, 1, length + 4}},
                          {{half + 0.5f, 0.5f, length * 0.5f}, {1, 1, length + 4}},
                          {{0, 0.5f, length + 2.5f}, {half * 2 + 2, 1, 1}}};
    auto wallMaterial = Mat("obstacle");
    // A blob shadow is a disc as wide as the renderer's longest side: a wall's would darken the
    // whole floor.
    wallMaterial->castShadows = false;
    for (const Wall& w : walls)
    {
        GameObject* g = Shape(scene, "Wall", PrimitiveType::Box, wallMaterial, w.position, w.size);
        g->AddComponent<BoxCollider>();
    }

    // The two sides.
    GameObject* poolsObject = scene.CreateGameObject("Pools");
    PoolManager* pools = poolsObject->AddComponent<PoolManager>();
    CrowdPrefabFactory::RegisterPools(*pools, sandbox->prefabs);
    CrowdController* allies = scene.CreateGameObject("Allies")->AddComponent<CrowdController>();
    CrowdController* enemies = scene.CreateGameObject("Enemies")->AddComponent<CrowdController>();
    CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, sandbox->prefabs);
    CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, sandbox->prefabs);
    sandbox->allies = allies;
    sandbox->enemies = enemies;

    // The links content cannot make yet: a prefab copy placed in a scene takes no field values, so
    // the shooter's crowd is wired here; the upgrades are the sandbox's fixed ones.
    player->m_CrowdController = allies;
    player->m_ChargeSpeedIncremental = sandbox->chargeSpeed.get();
    player->m_MaxUnitsIncremental = sandbox->maxUnits.get();
    player->m_GiantPowerIncremental = sandbox->giantPower.get();
    player->m_SkinID = options.skin;
    // Fever fills from the guards' deaths and fires its giant into the player's crowd.
    if (PlayerFever* fever = player->GetComponent<PlayerFever>())
    {
        fever->m_OpponentCC = enemies;
        fever->m_HumanCC = allies;
        sandbox->fever = fever;
    }

    sandbox->player = player;
    sandbox->camera = follow;
    sandbox->carrier = carrier;

    stage.Resume();

    // The interface is built awake: a rect laid out before its canvas wakes lands in the wrong
    // place, so the play area comes after the resume.
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform* playArea = RectTransform::Create("PlayArea", canvasObject->GetComponent<RectTransform>());
    playArea->SetStretchFull();
    Image* hitArea = playArea->gameObject()->AddComponent<Image>();
    hitArea->color = Color{1, 1, 1, 0}; // invisible, but it takes the presses the buttons do not
    GameInput* input = playArea->gameObject()->AddComponent<GameInput>();

    sandbox->input = input;
    loop.Tick(0.0f); // starts: the pools fill, the camera snaps into place

    // The guard group: stands until allies come near.
    PoolDatas* enemyPool = sandbox->prefabs.m_EnemyUnitPool.get();
    const int columns = 10;
    for (int i = 0; i < options.enemies; ++i)
    {
        float x = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * 0.9f;
        float z = length * 0.75f + static_cast<float>(i / columns) * 0.9f;
        enemies->AddUnit({x, 0.5f, z}, {0, 0, -1}, enemyPool, true);
    }
    return sandbox;
}
} // namespace varnock::devtools
