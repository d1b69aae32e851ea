/*
 * Stages one interface screen in the real game scene. BuildUiSandbox sets the player's level,
 * coins and kills, builds the scene with its lifecycle suspended, swaps in the interface prefabs
 * and adds a UiSandboxDirector. Once the scene runs, the director counts updates and triggers the
 * few actions that lead to the chosen screen.
 */
#include "game/devtools/UiSandbox.h"

#include "engine/assets/Assets.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/flow/GameScene.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"
#include "game/ui/SettingsMenuControl.h"
#include "game/ui/SuccessScreen.h"

#include <vector>

namespace varnock::devtools
{
using namespace engine;

// Names match exactly, case included; out keeps its value when none does.
bool ParseUiSandboxScreen(const std::string& name, UiSandboxScreen& out)
{
    static const std::pair<const char*, UiSandboxScreen> kNames[] = {
        {"menu", UiSandboxScreen::MENU},       {"settings", UiSandboxScreen::SETTINGS}, {"hud", UiSandboxScreen::HUD},
        {"success", UiSandboxScreen::SUCCESS}, {"failure", UiSandboxScreen::FAILURE},
    };
    for (const auto& [text, screen] : kNames)
        if (name == text)
        {
            out = screen;
            return true;
        }
    return false;
}

// Steps are tied to exact frame numbers, so each fires at most once. The count goes up even while
// there is no game mode, in which case that frame's step is passed over.
void UiSandboxDirector::Update()
{
    ++m_Frame;
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    if (!mode)
        return;
    // The main menu of the first frames lays the level out; the play starts after it.
    constexpr int kPlayAt = 5, kEndAt = 12;
    switch (m_Screen)
    {
    case UiSandboxScreen::MENU: break;
    case UiSandboxScreen::SETTINGS:
        if (m_Frame == kPlayAt)
            if (SettingsMenuControl* settings = GetScene()->FindObjectOfType<SettingsMenuControl>(true))
                settings->OpenSettings();
        break;
    case UiSandboxScreen::HUD:
        if (m_Frame == kPlayAt)
            mode->Play();
        break;
    case UiSandboxScreen::SUCCESS:
    case UiSandboxScreen::FAILURE:
        if (m_Frame == kPlayAt)
            mode->Play();
        // A success or failure screen takes two steps: play at frame 5, then end at frame 12. The
        // mode must still be playing, so a level that has already ended is not ended again.
        if (m_Frame == kEndAt && mode->IsPlaying())
        {
            // The kill count is set before EndGame, so it is in place when the level's end is
            // handled.
            mode->KillCount = m_LevelKills;
            mode->EndGame(m_Screen == UiSandboxScreen::SUCCESS);
        }
        break;
    }
}

void UseInterfacePrefabs(GameScene& game)
{
    Scene& scene = game.GetScene();
    // A SuccessScreen in the scene stands for the whole set of prefabs, so a second call changes
    // nothing.
    if (scene.FindObjectOfType<SuccessScreen>(true))
        return;
    std::vector<GameObject*> roots;
    scene.GetRootObjects(roots);
    for (GameObject* root : roots)
    {
        if (root->GetName() != "Interface")
            continue;
        Transform* interface = root->transform();
        // DestroyImmediate shortens the child list at once. Walking from the last child down keeps
        // the indexes still to be visited valid.
        for (int i = interface->childCount() - 1; i >= 0; --i)
            if (GameObject* child = interface->GetChild(i)->gameObject(); child->GetName() != "Play Area")
                scene.DestroyImmediate(child);
        for (const char* prefab : {"MainMenuScreen", "GameHud", "SuccessScreen", "FailureScreen"})
            game.Content().Instantiate(prefab, interface);
        return;
    }
}

std::unique_ptr<GameScene> BuildUiSandbox(Scene& scene, FrameLoop& loop, const UiSandboxOptions& options,
                                          std::string& error)
{
    // The menu of a returning player shows its upgrades, coins and bonus progress; the level
    // screens play the first level, with its tutorial hand.
    const bool menu = options.screen == UiSandboxScreen::MENU || options.screen == UiSandboxScreen::SETTINGS;
    // The player state is set before GameScene::Build, so the scene is built with it already in
    // place.
    StarterKit::Progression::OverridePlayerLevel(menu ? options.playerLevel : 0);
    IncrementalFramework::IncrementalCurrency::SetCurrency(options.coins);
    PlayerPrefs::SetInt("KillCount", options.lifetimeKills);

    // While suspended, the old screens can be replaced and the director given its fields before
    // the scene's components wake. The earlier state is remembered so that a caller who had
    // already suspended the scene keeps it suspended. A failed build passes through the same
    // restore and returns null.
    const bool wasSuspended = scene.IsLifecycleSuspended();
    scene.SuspendLifecycle();
    GameSceneOptions gameOptions;
    gameOptions.contentFolder = options.contentFolder;
    gameOptions.houseAdverts = options.houseAdverts;
    std::unique_ptr<GameScene> game = GameScene::Build(scene, loop, gameOptions, error);
    if (game)
    {
        UseInterfacePrefabs(*game);
        GameObject* holder = GameObject::Create("UI Sandbox", &scene);
        UiSandboxDirector* director = holder->AddComponent<UiSandboxDirector>();
        director->m_Screen = options.screen;
        director->m_LevelKills = options.levelKills;
    }
    if (!wasSuspended)
        scene.ResumeLifecycle();
    return game;
}
} // namespace varnock::devtools
