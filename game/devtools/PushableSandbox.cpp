/*
 * Builds a test lane where two crowds push against one block, and keeps it running.
 * BuildPushableSandbox checks the content before it touches the scene, then sets up scenery,
 * camera, pools, crowds and a director, and ticks the loop once before the first block goes in.
 * From then on the director's Update feeds both crowds while the block is active; once it is gone,
 * Update waits out the pause and calls PlaceBlock.
 */
#include "game/devtools/PushableSandbox.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/crowd/CrowdController.h"
#include "game/devtools/SandboxStage.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/interactables/PushableBlock.h"

#include <algorithm>

namespace varnock::devtools
{
using namespace engine;

// Defined here because the header only forward-declares AssetDatabase and PhysicsWorld, and a
// unique_ptr needs the whole type to delete its object.
PushableSandbox::PushableSandbox() = default;
// Members are destroyed in reverse order of declaration, so `content` goes last, after the physics
// and the prefabs.
PushableSandbox::~PushableSandbox() = default;

void PushableSandboxDirector::PlaceBlock()
{
    if (CrowdController* allies = m_Allies.Get())
        allies->ClearUnits();
    if (CrowdController* enemies = m_Enemies.Get())
        enemies->ClearUnits();
    // The block may sit below the root of its lane, so the parent is destroyed when there is one;
    // destroying the block alone would leave the rest of the lane behind.
    if (PushableBlock* old = m_Block.Get())
        Destroy(old->transform()->parent() ? old->transform()->parent()->gameObject() : old->gameObject());
    m_Block = nullptr;
    if (!m_BlockPrefab)
        return;
    GameObject* lane = Instantiate(m_BlockPrefab);
    m_Block = lane->GetComponentInChildren<PushableBlock>();
    ++m_BlocksBuilt;
    m_Gone = 0.0f;
}

void PushableSandboxDirector::Update()
{
    PushableBlock* block = m_Block.Get();
    // A destroyed block and one merely switched off both count as gone. No units are added during
    // the pause.
    if (!block || !block->gameObject()->activeInHierarchy())
    {
        m_Gone += Time::deltaTime();
        if (m_Gone >= m_Pause)
            PlaceBlock();
        return;
    }
    // A steady stream from each side, aimed at the block across its width.
    CrowdController* allies = m_Allies.Get();
    CrowdController* enemies = m_Enemies.Get();
    const Transform* t = block->transform();
    // Fractions of a unit carry over between frames: at 5 a second and a 0.25 s frame the debt is
    // 1.25, so one unit is added and 0.25 stays. A long frame adds several at once.
    m_AllyDebt += m_AlliesPerSecond * Time::deltaTime();
    m_EnemyDebt += m_EnemiesPerSecond * Time::deltaTime();
    // The offset turns with the block, so allies start 9 units behind it and enemies 12 in front,
    // however the lane is rotated.
    for (; allies && m_AllyDebt >= 1.0f; m_AllyDebt -= 1.0f)
        allies->AddUnit(t->position() + t->rotation() * Vector3{Random::Range(-1.5f, 1.5f), 0.0f, -9.0f},
                        t->forward(), allies->m_UnitPool.Get(), false);
    for (; enemies && m_EnemyDebt >= 1.0f; m_EnemyDebt -= 1.0f)
        enemies->AddUnit(t->position() + t->rotation() * Vector3{Random::Range(-1.5f, 1.5f), 0.0f, 12.0f},
                         -t->forward(), enemies->m_UnitPool.Get(), false);
}

std::unique_ptr<PushableSandbox> BuildPushableSandbox(Scene& scene, FrameLoop& loop, const PushableSandboxOptions& options,
                                                      std::string& error)
{
    auto sandbox = std::make_unique<PushableSandbox>();
    sandbox->content = std::make_unique<AssetDatabase>();
    if (!SandboxStage::LoadContent(*sandbox->content, options.contentFolder, error))
        return nullptr;
    const GameObject* blockPrefab = sandbox->content->FindPrefab("PushableBlock");
    if (!blockPrefab || !blockPrefab->GetComponentInChildren<PushableBlock>(true))
    {
        error = options.contentFolder + " has no PushableBlock prefab holding a PushableBlock";
        return nullptr;
    }
    if (!CrowdPrefabFactory::Load(*sandbox->content, 0, sandbox->prefabs, error))
        return nullptr;
    sandbox->physics = std::make_unique<PhysicsWorld>(loop);

    SandboxStage stage(scene);
    // Only the game scene's scenery is taken; the rest of it would play the game around the block.
    if (!stage.BuildGameScene(*sandbox->content, error))
        return nullptr;
    stage.DestroyNewRoots([](const GameObject& root) { return root.GetName() == "Environment"; });

    // Looking down the lane from behind the allies, the whole path (14 units) in view.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    // Pitched 45 degrees from a height of 16, the view's centre meets the ground 16 units ahead,
    // at z = 2.
    cameraObject->transform()->SetPositionAndRotation({0.0f, 16.0f, -14.0f}, Euler(45.0f, 0.0f, 0.0f));

    GameObject* poolsObject = scene.CreateGameObject("Pools");
    PoolManager* pools = poolsObject->AddComponent<PoolManager>();
    CrowdPrefabFactory::RegisterPools(*pools, sandbox->prefabs);
    CrowdController* allies = scene.CreateGameObject("Allies")->AddComponent<CrowdController>();
    CrowdController* enemies = scene.CreateGameObject("Enemies")->AddComponent<CrowdController>();
    CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, sandbox->prefabs);
    CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, sandbox->prefabs);
    sandbox->allies = allies;
    sandbox->enemies = enemies;

    PushableSandboxDirector* director = scene.CreateGameObject("Director")->AddComponent<PushableSandboxDirector>();
    director->m_Allies = allies;
    director->m_Enemies = enemies;
    director->m_BlockPrefab = blockPrefab;
    director->m_AlliesPerSecond = options.alliesPerSecond;
    director->m_EnemiesPerSecond = options.enemiesPerSecond;
    director->m_Pause = options.pause;
    sandbox->director = director;

    stage.Resume();
    loop.Tick(0.0f); // starts: the pools fill
    director->PlaceBlock();
    return sandbox;
}
} // namespace varnock::devtools
