#pragma once
// UiSandbox: one screen of the interface in the real game scene, driven to the state that shows
// it: the main menu of a returning player (upgrades, coins, the bonus bar part-way), the settings
// panel open over it, the HUD of a level in play, the success reveal of a won level with its reel,
// or the failure screen. The window (`varnock play --sandbox ui --screen NAME`) and the interface
// tests build it. Where the game scene still carries other screens, the sandbox puts the
// interface's screen prefabs (content/prefabs/ui) in their place under the scene's "Interface".

#include "engine/core/Core.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class FrameLoop;
}

namespace varnock
{
class GameScene;
}

namespace varnock::devtools
{
enum class UiSandboxScreen : int32_t
{
    MENU = 0,
    SETTINGS = 1,
    HUD = 2,
    SUCCESS = 3,
    FAILURE = 4,
};

struct UiSandboxOptions
{
    std::string contentFolder = "content";
    bool houseAdverts = false; // the publisher's house adverts, so the video button can show one
    UiSandboxScreen screen = UiSandboxScreen::MENU;
    // The returning player the menu shows; the level screens play the first level.
    int32_t playerLevel = 3;
    int32_t coins = 480;
    int32_t lifetimeKills = 30;
    // Kills of the won level on the success screen.
    int32_t levelKills = 37;
};

// "menu", "settings", "hud", "success", "failure"; false for anything else.
bool ParseUiSandboxScreen(const std::string& name, UiSandboxScreen& out);

// Drives the scene to its screen: a few frames after the start it presses play, ends the level or
// opens the settings, as the screen needs.
class UiSandboxDirector : public engine::Component
{
public:
    UiSandboxScreen m_Screen = UiSandboxScreen::MENU;
    int32_t m_LevelKills = 0;
    int m_Frame = 0;

    void Update() override;
};

// Null, with `error`, when the game scene does not build.
std::unique_ptr<GameScene> BuildUiSandbox(engine::Scene& scene, engine::FrameLoop& loop, const UiSandboxOptions& options,
                                          std::string& error);

// Puts the interface's screen prefabs under the scene's "Interface" in place of any other screen
// (everything but its "Play Area"); does nothing when the scene carries them already.
void UseInterfacePrefabs(GameScene& game);
} // namespace varnock::devtools
