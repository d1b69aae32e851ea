#include "game/devtools/PlayerBot.h"

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/flow/GameMode.h"
#include "game/flow/GameScene.h"
#include "game/flow/HomeButton.h"
#include "game/flow/PlayButton.h"
#include "game/flow/VarnockGameMode.h"
#include "game/interactables/Gate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace varnock::devtools
{
namespace
{
using StarterKit::GameMode;
using StarterKit::GamePhase;

// Where a thumb rests on the arena: the middle of the screen's lower third, clear of the buttons.
constexpr float PRESS_X = 0.5f;
constexpr float PRESS_Y = 0.3f;
// A player reads a panel before pressing on it.
constexpr float PANEL_READ_SECONDS = 1.5f;
// How far a thumb slides in one frame, as a share of the screen's width.
constexpr float DRAG_PER_FRAME = 0.02f;
// The share of main-menu visits on which a novice opens the shop.
constexpr float NOVICE_SHOP_CHANCE = 0.5f;

// The centre of an active, interactable button's rectangle on the screen, if there is one.
template <class T>
bool FindButton(engine::Scene& scene, engine::Vector2& at)
{
    engine::Canvas::ForceUpdateCanvases(&scene); // the rectangles as they are drawn this frame
    std::vector<T*> found;
    scene.FindObjectsOfType<T>(found);
    for (T* listener : found)
    {
        if (!listener->gameObject()->activeInHierarchy())
            continue;
        const engine::Button* button = listener->template GetComponent<engine::Button>();
        if (button && !button->IsInteractable())
            continue;
        const engine::RectTransform* rect = listener->template GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::UiRect r = rect->ScreenRect();
        if (r.width <= 0.0f || r.height <= 0.0f)
            continue;
        at = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        return true;
    }
    return false;
}
} // namespace

bool ParseBotKind(const std::string& name, BotKind& out)
{
    if (name == "idle")
        out = BotKind::Idle;
    else if (name == "novice")
        out = BotKind::Novice;
    else if (name == "skilled")
        out = BotKind::Skilled;
    else
        return false;
    return true;
}

const char* BotKindName(BotKind kind)
{
    switch (kind)
    {
    case BotKind::Idle:
        return "idle";
    case BotKind::Novice:
        return "novice";
    case BotKind::Skilled:
        return "skilled";
    }
    return "?";
}

PlayerBot::PlayerBot(BotKind kind, uint64_t seed) : m_Kind(kind), m_State(seed * 2862933555777941757ull + 3037000493ull) {}

float PlayerBot::Draw(float low, float high)
{
    // A 64-bit linear congruential step; the top bits are plenty for a thumb's timing.
    m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
    const float unit = static_cast<float>(m_State >> 40) / static_cast<float>(1ull << 24);
    return low + (high - low) * unit;
}

void PlayerBot::Press(float x, float y)
{
    m_X = x;
    m_Y = y;
    m_Pressed = true;
    m_Held = 0.0f;
    engine::Input::PointerDown({x, y});
}

void PlayerBot::Release()
{
    if (!m_Pressed)
        return;
    m_Pressed = false;
    engine::Input::PointerUp({m_X, m_Y});
}

void PlayerBot::Tap(float x, float y)
{
    Press(x, y);
    m_TapPending = true;
}

void PlayerBot::Act(const GameScene& game, float deltaTime)
{
    if (m_TapPending)
    {
        m_TapPending = false;
        Release();
        return;
    }
    const GameMode* mode = GameMode::Current();
    const int phase = mode ? static_cast<int>(mode->GetCurrentPhase()) : -1;
    if (phase != m_PhaseSeen)
    {
        m_PhaseSeen = phase;
        m_InPhase = 0.0f;
        m_Wait = 0.0f;
        Release(); // a new screen: lift the thumb
        if (phase == static_cast<int>(GamePhase::MAIN_MENU))
            m_TriedUpgrades = false;
        return;
    }
    m_InPhase += deltaTime;
    if (m_Wait > 0.0f)
    {
        m_Wait -= deltaTime;
        if (!m_Pressed)
            return;
    }
    switch (static_cast<GamePhase>(phase))
    {
    case GamePhase::MAIN_MENU:
        ActInMenu(game);
        break;
    case GamePhase::GAME:
        ActInArena(game, deltaTime);
        break;
    case GamePhase::SUCCESS:
    case GamePhase::FAILURE:
        ActOnEndPanel(game);
        break;
    }
}

void PlayerBot::ActInMenu(const GameScene& game)
{
    if (m_InPhase < 0.5f)
        return; // the level is still being laid out under the menu
    engine::Vector2 at;
    if (m_Kind != BotKind::Idle && !m_TriedUpgrades)
    {
        m_TriedUpgrades = true;
        // A novice looks at the shop on every second visit only, and then taps the cheapest
        // price it can pay; a skilled player buys on every visit, the first button it can afford.
        const bool looks = m_Kind == BotKind::Skilled || Draw(0.0f, 1.0f) < NOVICE_SHOP_CHANCE;
        if (looks && FindUpgrade(game, m_Kind == BotKind::Novice, at))
        {
            Tap(at.x, at.y);
            ++m_UpgradesBought;
            m_Wait = 0.3f;
            return;
        }
    }
    if (FindButton<StarterKit::UI::PlayButton>(game.GetScene(), at))
    {
        Tap(at.x, at.y);
        m_Wait = 0.5f;
    }
}

bool PlayerBot::FindUpgrade(const GameScene& game, bool cheapest, engine::Vector2& at)
{
    // The upgrade buttons are the menu's buttons whose objects are named "Upgrade…"; a button the
    // coins in hand cannot pay for is not interactable. Each shows its price as "$N".
    engine::Canvas::ForceUpdateCanvases(&game.GetScene());
    std::vector<engine::Button*> buttons;
    game.GetScene().FindObjectsOfType<engine::Button>(buttons);
    long bestPrice = -1;
    for (engine::Button* button : buttons)
    {
        const engine::GameObject* object = button->gameObject();
        if (!object->activeInHierarchy() || object->GetName().rfind("Upgrade", 0) != 0 || !button->IsInteractable())
            continue;
        const engine::RectTransform* rect = button->GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        long price = 0;
        if (cheapest)
        {
            std::vector<engine::Text*> texts;
            object->GetComponentsInChildren<engine::Text>(texts);
            price = -1;
            for (const engine::Text* text : texts)
                if (text->text().size() > 1 && text->text()[0] == '$')
                    price = std::strtol(text->text().c_str() + 1, nullptr, 10);
            if (price < 0 || (bestPrice >= 0 && price >= bestPrice))
                continue;
        }
        const engine::UiRect r = rect->ScreenRect();
        at = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        bestPrice = price;
        if (!cheapest)
            return true;
    }
    return bestPrice >= 0;
}

void PlayerBot::ActOnEndPanel(const GameScene& game)
{
    if (m_InPhase < PANEL_READ_SECONDS)
        return;
    engine::Vector2 at;
    if (FindButton<StarterKit::UI::HomeButton>(game.GetScene(), at))
    {
        Tap(at.x, at.y);
        m_Wait = 0.5f;
    }
}

void PlayerBot::ActInArena(const GameScene& game, float deltaTime)
{
    if (m_Kind == BotKind::Idle)
        return;
    const Player* shooter = game.Shooter();
    const VarnockGameMode* run = game.Mode();
    if (!shooter || !run)
        return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());

    if (!m_Pressed)
    {
        if (m_Wait > 0.0f)
            return;
        Press(width * PRESS_X, height * PRESS_Y);
        // A novice waits for the whole charge; a skilled player lets go a little before it, when
        // the next unit's charge costs more than it gives.
        m_ReleaseAt = m_Kind == BotKind::Novice ? 1.0f : Draw(0.75f, 0.95f);
        return;
    }

    m_Held += deltaTime;
    const float full = std::max(1.0f, static_cast<float>(shooter->CurrentMaxBurst()));
    const float charged = shooter->RawCharge() / full;

    if (m_Kind == BotKind::Skilled)
    {
        // Steer toward the gate ahead that multiplies most: the shooter's sideways position
        // follows the thumb's sideways drag.
        const engine::Transform* carrier = shooter->transform()->parent();
        const engine::Transform* frame = carrier ? carrier : shooter->transform();
        float bestX = 0.0f;
        uint32_t best = 0;
        game.GetScene().FindObjectsOfType<Gate>(m_Gates); // keeps its room: no allocation once warm
        for (const Gate* gate : m_Gates)
        {
            const engine::Vector3 local = frame->InverseTransformPoint(gate->transform()->position());
            if (local.z < 2.0f || local.z > 40.0f)
                continue; // behind the shooter, or another arena's
            if (gate->CurrentMultiplier() > best)
            {
                best = gate->CurrentMultiplier();
                bestX = local.x;
            }
        }
        if (best > 0)
        {
            const float error = bestX - shooter->LocalPhysicPosition().x;
            if (std::fabs(error) > 0.15f)
            {
                m_X = std::clamp(m_X + (error > 0.0f ? 1.0f : -1.0f) * width * DRAG_PER_FRAME, 0.0f, width);
                engine::Input::PointerMove({m_X, m_Y});
            }
        }
        const PlayerFever* fever = shooter->GetComponent<PlayerFever>();
        if (fever && fever->IsFeverEnabled() && m_Held > 0.1f)
            m_ReleaseAt = 0.0f; // the giant unit leaves on this release
    }

    const bool timeUp = m_Held > shooter->CurrentFullChargeTime() + 0.3f;
    if (charged >= m_ReleaseAt || timeUp)
    {
        Release();
        ++m_Releases;
        m_Wait = m_Kind == BotKind::Novice ? 0.2f : Draw(0.05f, 0.15f);
    }
}
} // namespace varnock::devtools
