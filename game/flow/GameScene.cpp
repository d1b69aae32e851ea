#include "game/flow/GameScene.h"

#include "game/debug/DebugOptions.h"

#include "game/flow/VarnockGameMode.h"
#include "game/flow/VarnockGameModeLoader.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/GameInput.h"
#include "engine/ui/UI.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/foundation/PoolManager.h"
#include "game/services/HouseQuenbyServices.h"
#include "game/services/Quenby.h"

#include <algorithm>
#include <vector>

namespace varnock
{
using namespace engine;

GameScene::GameScene(Scene& scene, FrameLoop& loop) : m_Scene(scene), m_Loop(loop) {}

GameScene::~GameScene()
{
    if (m_Services && &Quenby::Services() == m_Services.get())
        Quenby::Use(nullptr);
    if (Resources::Database() == m_Content.get())
        Resources::Use(nullptr);
}

std::unique_ptr<GameScene> GameScene::Build(Scene& scene, FrameLoop& loop, const GameSceneOptions& options,
                                            std::string& error)
{
    std::unique_ptr<GameScene> game(new GameScene(scene, loop));
    game->m_Content = std::make_unique<AssetDatabase>();
    // The palette, then the folder, as every start reads them.
    if (ContentFaults faults = CrowdPrefabFactory::LoadContent(*game->m_Content, options.contentFolder); !faults.empty())
    {
        error = options.contentFolder + " does not load:\n" + DescribeContentFaults(faults);
        return nullptr;
    }
    if (!CrowdPrefabFactory::Load(*game->m_Content, options.unitsPerSide, game->m_Prefabs, error))
        return nullptr;
    // The game's lookups by name (the currency's starting amount) go to this content.
    Resources::Use(game->m_Content.get());

    // The adverts are up before the game mode loads, which asks for the banner.
    if (options.houseAdverts)
    {
        const PublisherSettings* settings = game->m_Content->Find<PublisherSettings>(PublisherSettings::c_ResourceName);
        if (!settings)
        {
            error = options.contentFolder + " has no assets/" + PublisherSettings::c_ResourceName + ".json";
            return nullptr;
        }
        game->m_Services = std::make_unique<HouseQuenbyServices>(*settings);
        if (options.consentApplies)
            game->m_Services->SetConsentApplies(true);
        Quenby::Use(game->m_Services.get());
    }

    const bool wasSuspended = scene.IsLifecycleSuspended();
    scene.SuspendLifecycle();
    std::vector<GameObject*> rootsBefore;
    scene.GetRootObjects(rootsBefore);
    auto fail = [&](std::string why) -> std::unique_ptr<GameScene> {
        std::vector<GameObject*> roots;
        scene.GetRootObjects(roots);
        for (GameObject* root : roots)
            if (std::find(rootsBefore.begin(), rootsBefore.end(), root) == rootsBefore.end())
                scene.DestroyImmediate(root);
        if (!wasSuspended)
            scene.ResumeLifecycle();
        error = std::move(why);
        return nullptr;
    };

    if (ContentFaults faults = game->m_Content->BuildScene("Game", scene); !faults.empty())
        return fail("the game scene does not build:\n" + DescribeContentFaults(faults));

    VarnockGameModeLoader* loader = scene.FindObjectOfType<VarnockGameModeLoader>(true);
    Player* player = scene.FindObjectOfType<Player>(true);
    PoolManager* pools = scene.FindObjectOfType<PoolManager>(true);
    CrowdController* allies = CrowdController::Named(scene, "Allies");
    CrowdController* enemies = CrowdController::Named(scene, "Enemies");
    if (!loader)
        return fail("scenes/Game.json: no VarnockGameModeLoader (the game mode is loaded by it)");
    if (!player)
        return fail("scenes/Game.json: no shooter (a Player component under the object tagged \"Player\")");
    if (!pools)
        return fail("scenes/Game.json: no PoolManager (the crowds' units come from its pools)");
    if (!allies || !enemies)
        return fail("scenes/Game.json: no CrowdController on an object named \"Allies\" and one named \"Enemies\"");

    // The links content cannot make: the pools and masks of the two sides, and the shooter's crowd.
    CrowdPrefabFactory::RegisterPools(*pools, game->m_Prefabs);
    CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, game->m_Prefabs);
    CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, game->m_Prefabs);
    player->m_CrowdController = allies;
    // Fever fills from the enemy side's deaths.
    if (PlayerFever* fever = player->GetComponent<PlayerFever>())
        fever->m_OpponentCC = enemies;

    game->m_Physics = std::make_unique<PhysicsWorld>(loop);
    game->m_Events = std::make_unique<EventSystem>(&scene);
    game->m_Loader = loader;
    game->m_Player = player;
    game->m_Allies = allies;
    game->m_Enemies = enemies;

    debug::DebugOptions::OnStartup();
    debug::DebugPanel::Install(scene);

    // What grows to the game's peak in its first fights is made ready now, so that play allocates
    // nothing however late it first needs it: the scene's tweens (the first may be a block sinking
    // in the last arena), routine frames (a transport runs while arenas sink and crowds clear) and
    // the finger's listeners (a new arena waits for its first touch).
    Tweens::Reserve(scene, c_ReservedTweens);
    Routine::ReserveFrames(c_ReservedRoutineFrames);
    GameInput::OnInputDown.Reserve(c_ReservedInputListeners);

    // Waking creates the loader, which loads the game mode; the first frame broadcasts MAIN_MENU.
    if (!wasSuspended)
        scene.ResumeLifecycle();
    return game;
}

VarnockGameMode* GameScene::Mode() const
{
    VarnockGameModeLoader* loader = m_Loader.Get();
    return loader ? dynamic_cast<VarnockGameMode*>(loader->LoadedGameMode()) : nullptr;
}

VarnockGameModeLoader* GameScene::Loader() const { return m_Loader.Get(); }
Player* GameScene::Shooter() const { return m_Player.Get(); }
CrowdController* GameScene::Allies() const { return m_Allies.Get(); }
CrowdController* GameScene::Enemies() const { return m_Enemies.Get(); }

void GameScene::Frame(float deltaTime)
{
    Canvas::SetScreenSize({Screen::width(), Screen::height()});
    // The frame's pointer, as Input holds it: the press, the drag and the release, in that order
    // (a tap within one frame is both).
    const Vector2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0))
        m_Events->PointerDown(p);
    else if (Input::GetMouseButton(0))
        m_Events->PointerMove(p);
    if (Input::GetMouseButtonUp(0))
        m_Events->PointerUp(p);
    m_Loop.Tick(deltaTime);
}
} // namespace varnock
