#include "game/devtools/ShooterSandbox.h"

#include "game/devtools/SandboxShapes.h"

#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Player.h"
#include "game/economy/IncrementalData.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"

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

std::unique_ptr<ShooterSandbox> BuildShooterSandbox(Scene& scene, FrameLoop& loop, const ShooterSandboxOptions& options)
{
    auto sandbox = std::make_unique<ShooterSandbox>();
    CrowdLayers::Setup();
    sandbox->prefabStore = std::make_unique<Scene>("ShooterSandboxPrefabs");
    sandbox->prefabs = CrowdPrefabFactory::Build(*sandbox->prefabStore, 400);
    sandbox->physics = std::make_unique<PhysicsWorld>(loop);
    // Tuned by hand here: a burst of up to 30 in 2.5 s reads well and leaves time to aim.
    sandbox->chargeSpeed = Upgrade("sandbox.chargeSpeed", 12.0f);
    sandbox->maxUnits = Upgrade("sandbox.maxUnits", 30.0f);
    sandbox->giantPower = Upgrade("sandbox.giantPower", 40.0f);

    const bool wasSuspended = scene.IsLifecycleSuspended();
    scene.SuspendLifecycle();

    // The arena: a pale floor walled on three sides, open behind the shooter.
    const float length = options.arenaLength, half = options.arenaHalfWidth;
    Shape(scene, "Ground", PrimitiveType::Plane, Mat("ground"), {0, 0, length * 0.5f - 2.0f},
          {half * 2.0f + 2.0f, 1, length + 6.0f});
    struct Wall
    {
        Vector3 position, size;
    };
    const Wall walls[] = {{{-half - 0.5f, 0.5f, length * 0.5f}, {1, 1, length + 4}},
                          {{half + 0.5f, 0.5f, length * 0.5f}, {1, 1, length + 4}},
                          {{0, 0.5f, length + 2.5f}, {half * 2 + 2, 1, 1}}};
    auto wallMaterial = Mat("obstacle");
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

    // The carrier and the shooter on it: the body slides, the visual trails it.
    GameObject* carrier = scene.CreateGameObject("Transport");
    carrier->SetTag("Player");
    GameObject* shooter = scene.CreateGameObject("Shooter");
    shooter->transform()->SetParent(carrier->transform(), false);
    GameObject* body = scene.CreateGameObject("Body");
    body->transform()->SetParent(shooter->transform(), false);
    ObjectPhysic* physic = body->AddComponent<ObjectPhysic>();
    GameObject* visual = Shape(scene, "ShooterVisual", PrimitiveType::Cylinder, Mat("shooter"), {0, 0.6f, 0},
                               {1.4f, 1.2f, 1.4f}, shooter->transform());
    Shape(scene, "Barrel", PrimitiveType::Box, Mat("shooter_dark"), {0, 0.5f, 0.6f}, {0.35f, 0.35f, 0.9f},
          visual->transform());

    // The camera and the full-screen element that takes play presses.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Palette::Get("sky");
    cameraObject->transform()->SetRotation(Euler(42, 0, 0));
    MainCamera* follow = cameraObject->AddComponent<MainCamera>();
    follow->m_CameraTarget = carrier->transform();
    follow->m_UseInitialOffset = false;
    follow->m_Offset = {0.0f, 14.0f, -11.0f};
    follow->m_SmoothTime = 0.15f;
    follow->m_ResetOnStart = true;

    Player* player = shooter->AddComponent<Player>();
    player->m_CrowdController = allies;
    player->m_Physic = physic;
    player->m_Visual = visual->transform();
    player->m_GameCamera = camera;
    player->m_SpawnOffset = 1.5f;
    player->m_SpreadRadius = 0.8f;
    player->m_BoostUnitsOnShoot = true;
    player->m_InputSensitivity = 1.5f;
    player->m_MovementSpeed = 12.0f;
    player->m_MaxMagnitudeX = half - 1.5f;
    player->m_ChargeSpeedIncremental = sandbox->chargeSpeed.get();
    player->m_MaxUnitsIncremental = sandbox->maxUnits.get();
    player->m_GiantPowerIncremental = sandbox->giantPower.get();

    sandbox->player = player;
    sandbox->camera = follow;
    sandbox->carrier = carrier->transform();

    if (!wasSuspended)
        scene.ResumeLifecycle();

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
