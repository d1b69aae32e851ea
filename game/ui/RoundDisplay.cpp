/*
 * Shows the arenas won as a row of filling gauges and a round text. It listens to the game mode's
 * static phase events from Awake until it is destroyed: the main menu phase leads to ResetState,
 * and the round transition to OnEnterNextRound, which starts the Fill routine. GaugeOf maps an
 * arena to its gauge, and the counts come from the current game mode.
 */
#include "game/ui/RoundDisplay.h"

#include "engine/loop/Loop.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UI.h"
#include "game/economy/NumberFormat.h"
#include "game/flow/GameMode.h"
#include "game/flow/VarnockGameMode.h"

#include <algorithm>

using namespace engine;

void RoundDisplay::DescribeFields(TypeBuilder<RoundDisplay>& t)
{
    t.Field("m_FillDuration", &RoundDisplay::m_FillDuration);
    t.Field("m_FillDelay", &RoundDisplay::m_FillDelay);
    t.Field("m_FillColor", &RoundDisplay::m_FillColor);
    t.Field("m_ValidatedColor", &RoundDisplay::m_ValidatedColor);
    t.Field("m_GaugesFill", &RoundDisplay::m_GaugesFill);
    t.Field("m_GaugesImage", &RoundDisplay::m_GaugesImage);
    t.Field("m_RoundText", &RoundDisplay::m_RoundText);
    t.Field("m_GaugeRoots", &RoundDisplay::m_GaugeRoots);
    t.Field("m_RoundFormat", &RoundDisplay::m_RoundFormat);
    t.Validate([](const RoundDisplay& display, Validation& v) {
        // ResetState and Fill use one index for both lists, so they must be equally long.
        if (display.m_GaugesFill.size() != display.m_GaugesImage.size())
            v.Fault("/m_GaugesImage",
                    std::to_string(display.m_GaugesImage.size()) + " gauge images for " +
                        std::to_string(display.m_GaugesFill.size()) + " gauge fills",
                    "one image per gauge fill, in the same order");
    });
}
VARNOCK_REGISTER_COMPONENT(RoundDisplay, "RoundDisplay");

// m_Subscribed is not copied: a copy has no listeners of its own until its Awake.
RoundDisplay::RoundDisplay(const RoundDisplay& other)
    : Component(other), m_FillDuration(other.m_FillDuration), m_FillDelay(other.m_FillDelay),
      m_FillColor(other.m_FillColor), m_ValidatedColor(other.m_ValidatedColor), m_GaugesFill(other.m_GaugesFill),
      m_GaugesImage(other.m_GaugesImage), m_RoundText(other.m_RoundText), m_GaugeRoots(other.m_GaugeRoots), m_RoundFormat(other.m_RoundFormat)
{
}

RoundDisplay::~RoundDisplay()
{
    Unsubscribe();
}

void RoundDisplay::Awake()
{
    StarterKit::GameMode::onGamePhaseChanged.Add(this, &RoundDisplay::OnGamePhaseChanged);
    StarterKit::GameMode::onGameSubPhaseChanged.Add(this, &RoundDisplay::OnGameSubPhaseChanged);
    m_Subscribed = true;
    // A display first shown in play missed the main menu's reset.
    ResetState();
}

void RoundDisplay::OnDestroy()
{
    Unsubscribe();
}

void RoundDisplay::Unsubscribe()
{
    // Called from OnDestroy and again from the destructor; the flag lets only the first call
    // remove the listeners.
    if (!m_Subscribed)
        return;
    StarterKit::GameMode::onGamePhaseChanged.Remove(this, &RoundDisplay::OnGamePhaseChanged);
    StarterKit::GameMode::onGameSubPhaseChanged.Remove(this, &RoundDisplay::OnGameSubPhaseChanged);
    m_Subscribed = false;
}

int32_t RoundDisplay::ChunkCount() const
{
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // A count of 0 means no mode is running, and ResetState then leaves all gauges shown.
    return mode ? mode->ChunkCount : 0;
}

void RoundDisplay::OnGamePhaseChanged(StarterKit::GamePhase gamePhase)
{
    // 1.
    if (gamePhase == StarterKit::GamePhase::MAIN_MENU)
        ResetState();
}

void RoundDisplay::OnGameSubPhaseChanged(StarterKit::GameSubPhase gameSubPhase)
{
    // 3.
    if (gameSubPhase == StarterKit::GameSubPhase::ROUND_TRANSITION)
        OnEnterNextRound();
}

int RoundDisplay::GaugeOf(int32_t round, int32_t total) const
{
    const int32_t gauges = static_cast<int32_t>(m_GaugesFill.size());
    // With 3 gauges and 5 arenas first is 2, so arenas 0 and 1 give -1 and arenas 2 to 4 take
    // gauges 0 to 2. With no more arenas than gauges first is 0 and the index is the arena's own.
    const int32_t first = std::max(0, total - gauges);
    const int32_t gauge = round - first;
    return gauge >= 0 && gauge < gauges ? static_cast<int>(gauge) : -1;
}

void RoundDisplay::WriteRound(int32_t round, int32_t total)
{
    if (Text* text = m_RoundText.Get())
        text->SetText(NumberFormat::Integers(m_RoundFormat, round, total));
}

// 2. The round text counts against the level just built (the main menu builds it before its
// listeners hear of the phase), not a fixed three.
void RoundDisplay::ResetState()
{
    // Ends a Fill still waiting or running, which would otherwise go on to fill its gauge and
    // write its round over the reset display.
    if (IsActiveAndEnabled())
        StopAllRoutines();
    const int32_t total = ChunkCount();
    for (std::size_t i = 0; i < m_GaugesFill.size(); ++i)
    {
        if (Image* fill = m_GaugesFill[i].Get())
            fill->fillAmount = 0.0f;
        Image* image = m_GaugesImage[i].Get();
        if (image)
            image->color = m_FillColor;
        // A level shorter than the row of gauges hides the spare ones.
        const bool used = total <= 0 || static_cast<int32_t>(i) < total;
        // With 2 arenas and 3 gauges, index 2 is spare. m_GaugeRoots may be shorter than the gauge
        // list or hold empty entries; the gauge image's object is then switched instead.
        if (GameObject* root = i < m_GaugeRoots.size() ? m_GaugeRoots[i].Get() : nullptr)
            root->SetActive(used);
        else if (image)
            image->gameObject()->SetActive(used);
    }
    WriteRound(0, total);
}

// 4.
void RoundDisplay::OnEnterNextRound()
{
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    if (!mode || !IsActiveAndEnabled())
        return;
    const int32_t total = mode->ChunkCount;
    // Arenas count from 0, so this id is also the number of rounds won before this one. Id and
    // total are handed to the routine as values, so it does not depend on the mode while it waits.
    const int32_t i = mode->CurrentChunkID;
    StartRoutine(Fill(GaugeOf(i, total), m_FillDuration, m_FillDelay, i, total));
}

// 5.
Routine RoundDisplay::Fill(int gauge, float duration, float delay, int32_t round, int32_t total)
{
    // For round 1 of 3 the text reads 1/3 during the fill and 2/3 after it. The clamps keep the
    // count within the total: round 3 of 3 stays at 3/3, and a total of 0 gives 0.
    const int32_t current = std::clamp(round, 0, std::max(total, 0));
    const int32_t next = std::clamp(current + 1, 0, std::max(total, 0));
    // With gauge -1 nothing is drawn, but the delay and duration still pass, so the round text
    // changes at the usual moment.
    Image* fill = gauge >= 0 ? m_GaugesFill[static_cast<std::size_t>(gauge)].Get() : nullptr;
    WriteRound(current, total);
    if (fill)
        fill->fillAmount = 0.0f;
    co_await WaitForSeconds(delay);
    // A fill of no length is full at once.
    for (float elapsed = 0.0f; elapsed < duration;)
    {
        elapsed += Time::deltaTime();
        // The last frame can overshoot, for example 0.52 s of 0.5 s, hence the clamp. A duration
        // of 0 never enters the loop, so there is no division by zero.
        if (fill)
            fill->fillAmount = Mathf::Clamp01(elapsed / duration);
        co_await NextFrame();
    }
    // Completes the gauge when the loop was skipped.
    if (fill)
        fill->fillAmount = 1.0f;
    if (gauge >= 0)
        if (Image* image = m_GaugesImage[static_cast<std::size_t>(gauge)].Get())
            image->color = m_ValidatedColor;
    WriteRound(next, total);
}
