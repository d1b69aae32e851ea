#pragma once
// PlayerBot: plays the game through the pointer, as a finger would. Before every frame it writes
// presses, drags and releases into engine::Input — the same path the window's mouse and the
// browser's touches take — and nothing else: it taps the buttons where they are drawn, and it
// reads only what a player sees on the screen (the phase's screen, the charge filling, the gates
// ahead, the fever gauge). So whatever a bot can do, a player can do.
//
// The kinds:
// - idle: presses play and home, never touches the arena (the enemy walks through: a lost level).
// - novice: holds until the charge is full and releases in the middle, again and again.
// - skilled: slides toward the best gate ahead while charging, releases at a good charge (at once
//   when fever is ready: the giant unit goes out on that release), and in the main menu buys the
//   first upgrade button it can afford before pressing play.
// - novice, in the main menu: on about every second visit, taps the cheapest upgrade it can
//   afford (it reads the prices on the buttons), as a casual player tries the shop now and then.
//
// Its choices draw from its own generator, seeded by the host, so the game's shared generator sees
// the same draws with or without a bot.

#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

class Gate;
namespace varnock
{
class GameScene;
}

namespace varnock::devtools
{
enum class BotKind
{
    Idle,
    Novice,
    Skilled,
};
// "idle", "novice", "skilled"; false for anything else.
bool ParseBotKind(const std::string& name, BotKind& out);
const char* BotKindName(BotKind kind);

class PlayerBot
{
public:
    PlayerBot(BotKind kind, uint64_t seed);

    // Writes this frame's pointer into engine::Input. Call it after Input::BeginFrame() and before
    // the frame runs (GameScene::Frame), with the frame's game time.
    void Act(const GameScene& game, float deltaTime);

    BotKind Kind() const { return m_Kind; }
    // Upgrade buttons pressed in the main menu.
    int UpgradesBought() const { return m_UpgradesBought; }
    // Bursts released in the arena since the start.
    int Releases() const { return m_Releases; }

private:
    void ActInMenu(const GameScene& game);
    void ActOnEndPanel(const GameScene& game);
    // The centre of an upgrade button that can be bought now: the first one, or the cheapest.
    bool FindUpgrade(const GameScene& game, bool cheapest, engine::Vector2& at);
    void ActInArena(const GameScene& game, float deltaTime);
    // A press and a release at `x, y` on two frames in a row.
    void Tap(float x, float y);
    void Press(float x, float y);
    void Release();
    float Draw(float low, float high); // from the bot's own generator

    BotKind m_Kind;
    uint64_t m_State;
    bool m_Pressed = false;
    bool m_TapPending = false; // a tap's release goes out on the next frame
    float m_X = 0.0f, m_Y = 0.0f;
    float m_Wait = 0.0f;       // seconds before the next decision
    float m_Held = 0.0f;       // seconds the current press has lasted
    float m_ReleaseAt = 1.0f;  // the share of a full charge the current press aims for
    int m_PhaseSeen = -1;      // the phase of the last frame, to notice a change
    float m_InPhase = 0.0f;    // seconds spent in the current phase
    bool m_TriedUpgrades = false;
    int m_UpgradesBought = 0;
    int m_Releases = 0;
    std::vector<Gate*> m_Gates;
};
} // namespace varnock::devtools
