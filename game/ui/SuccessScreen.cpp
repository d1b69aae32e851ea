/*
 * Plays the success screen's reveal as one coroutine and has the drawn reward paid on the way.
 * OnEnable takes the kills, base reward and drawn multiplier from the game mode and passes them to
 * Reveal, which shows them step by step and holds the video and continue buttons back to the end.
 * The reel reports its stop through a callback that clears m_IsSlotMachineAnimating, the flag
 * Reveal waits on. Separately, Awake hooks the video button's two events, and either one leads
 * through OnCurrencyMultiplied to ShowMultipliedCoins, which rewrites the coin label.
 */
#include "game/ui/SuccessScreen.h"

#include "game/economy/CoinMultiplierButton.h"
#include "game/economy/MultiplierSlotMachineUI.h"
#include "game/economy/RandomMultiplier.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"
#include "game/ui/PersistentProgressionDisplay.h"
#include "game/ui/ScaleAnimation.h"

#include "engine/ui/UI.h"

#include <string>

using namespace engine;

void SuccessScreen::DescribeFields(TypeBuilder<SuccessScreen>& t)
{
    t.Field("m_NumbersDelay", &SuccessScreen::m_NumbersDelay);
    t.Field("m_MultiplierSlotMachine", &SuccessScreen::m_MultiplierSlotMachine);
    t.Field("m_CoinMultiplierButton", &SuccessScreen::m_CoinMultiplierButton);
    t.Field("m_ContinueButton", &SuccessScreen::m_ContinueButton);
    t.Field("m_Score", &SuccessScreen::m_Score);
    t.Field("m_Coins", &SuccessScreen::m_Coins);
    t.Field("m_ProgressionDisplay", &SuccessScreen::m_ProgressionDisplay);
    t.Validate([](const SuccessScreen& screen, Validation& v) {
        if (!screen.m_MultiplierSlotMachine)
            v.Fault("/m_MultiplierSlotMachine", "no reel", "the MultiplierSlotMachineUI that shows the drawn multiplier");
        if (!screen.m_CoinMultiplierButton)
            v.Fault("/m_CoinMultiplierButton", "no video button", "the CoinMultiplierButton of the screen");
        if (!screen.m_ContinueButton)
            v.Fault("/m_ContinueButton", "no continue button", "the object of the button that leaves the screen");
        // One fault covers both labels: with both unset, only /m_Score is reported.
        if (!screen.m_Score || !screen.m_Coins)
            v.Fault(!screen.m_Score ? "/m_Score" : "/m_Coins", "no label", "a Text for the kills and one for the coins");
    });
}
VARNOCK_REGISTER_COMPONENT(SuccessScreen, "SuccessScreen");

// The hook, the paid level and the two running flags keep their defaults, since they describe what
// one instance has done; a copied m_Hooked would make the copy unhook from a button it never
// joined.
SuccessScreen::SuccessScreen(const SuccessScreen& other)
    : Component(other), m_NumbersDelay(other.m_NumbersDelay), m_MultiplierSlotMachine(other.m_MultiplierSlotMachine),
      m_CoinMultiplierButton(other.m_CoinMultiplierButton), m_ContinueButton(other.m_ContinueButton),
      m_Score(other.m_Score), m_Coins(other.m_Coins), m_ProgressionDisplay(other.m_ProgressionDisplay)
{
}

SuccessScreen::~SuccessScreen()
{
    Unhook();
}

void SuccessScreen::Awake()
{
    // A failed video pays as well (the coin multiplier button grants its reward either way).
    if (CoinMultiplierButton* button = m_CoinMultiplierButton.Get())
    {
        button->m_OnWatchedVideo.Add(this, &SuccessScreen::OnCurrencyMultiplied);
        button->m_OnWatchVideoFailed.Add(this, &SuccessScreen::OnCurrencyMultiplied);
        // Remembers the button really joined, so Unhook leaves that one even if
        // m_CoinMultiplierButton is changed later.
        m_Hooked = button;
    }
}

void SuccessScreen::OnDestroy()
{
    Unhook();
}

void SuccessScreen::Unhook()
{
    // Clearing m_Hooked below makes a second call, from the destructor after OnDestroy, do
    // nothing.
    if (CoinMultiplierButton* button = m_Hooked.Get())
    {
        button->m_OnWatchedVideo.Remove(this, &SuccessScreen::OnCurrencyMultiplied);
        button->m_OnWatchVideoFailed.Remove(this, &SuccessScreen::OnCurrencyMultiplied);
    }
    m_Hooked = nullptr;
}

void SuccessScreen::OnEnable()
{
    // 1.
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    if (!mode || mode->GetCurrentPhase() != StarterKit::GamePhase::SUCCESS)
        return;
    // 2.
    Multiplier selected;
    // If this is still null after the call, Reveal lets the reel choose the multiplier itself.
    RandomMultiplier* list = nullptr;
    mode->GetLastRewardMultiplier(selected, list);
    StartRoutine(Reveal(mode->KillCount, mode->CalculateBaseReward(), mode->IsBonusLevel(), selected, list));
}

namespace
{
void Play(ScaleAnimation* animation)
{
    if (animation)
        animation->Play();
}
void SetShown(Component* component, bool shown)
{
    if (component)
        component->gameObject()->SetActive(shown);
}
} // namespace

Routine SuccessScreen::Reveal(int32_t killCount, int32_t baseReward, bool isBonusLevel, Multiplier selected,
                              RandomMultiplier* list)
{
    m_IsRevealing = true;
    Text* score = m_Score.Get();
    Text* coins = m_Coins.Get();
    // 1.
    SetShown(m_MultiplierSlotMachine.Get(), false);
    SetShown(m_CoinMultiplierButton.Get(), false);
    if (GameObject* next = m_ContinueButton.Get())
        next->SetActive(false);
    SetShown(m_ProgressionDisplay.Get(), false);
    if (score)
        score->SetText("");
    if (coins)
        coins->SetText("");
    ScaleAnimation* scoreBounce = score ? score->GetComponent<ScaleAnimation>() : nullptr;
    ScaleAnimation* coinsBounce = coins ? coins->GetComponent<ScaleAnimation>() : nullptr;
    // By this first wait everything is hidden or emptied, so numbers from an earlier showing do
    // not linger.
    co_await WaitForSeconds(m_NumbersDelay);
    // 2.
    if (score)
        score->SetText(std::to_string(killCount));
    Play(scoreBounce);
    co_await WaitForSeconds(m_NumbersDelay);
    // 3.
    if (coins)
        coins->SetText(std::to_string(baseReward));
    Play(coinsBounce);
    co_await WaitForSeconds(m_NumbersDelay);
    // 4.
    if (MultiplierSlotMachineUI* reel = m_MultiplierSlotMachine.Get())
    {
        reel->gameObject()->SetActive(true);
        // Set before Play, so that a reel which calls done at once is not marked as running
        // afterwards, which would hold the wait below for good.
        m_IsSlotMachineAnimating = true;
        Ref<SuccessScreen> self(this);
        auto done = [self](Multiplier) {
            if (SuccessScreen* screen = self.Get())
                screen->m_IsSlotMachineAnimating = false;
        };
        if (list)
            reel->Play(selected, *list, done);
        else
            selected = reel->Play(done);
    }
    // 5.
    while (m_IsSlotMachineAnimating)
        co_await NextFrame();
    // 6. Once per won level, however often the screen is shown.
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // The level id is stored when paying and compared on later showings: at level 7 the first
    // reveal pays, and a second one still at 7 skips.
    if (mode && m_PaidLevel != StarterKit::Progression::PlayerLevelId())
    {
        m_PaidLevel = StarterKit::Progression::PlayerLevelId();
        mode->GiveRandomlyMultipliedReward();
    }
    co_await WaitForSeconds(m_NumbersDelay);
    // 7.
    if (coins)
        coins->SetText(std::to_string(static_cast<int64_t>(selected.m_MultiplierAmount) * baseReward));
    // With a multiplier of 1 the number stays as it was, so the label does not bounce.
    if (selected.m_MultiplierAmount >= 2)
        Play(coinsBounce);
    // 8.
    PersistentProgressionDisplay* progress = m_ProgressionDisplay.Get();
    // Waiting for FillRoutine keeps the buttons hidden until the bar has finished; a bonus level
    // or an unset display goes straight on to them.
    if (!isBonusLevel && progress)
    {
        progress->gameObject()->SetActive(true);
        co_await progress->FillRoutine();
    }
    SetShown(m_CoinMultiplierButton.Get(), true);
    if (GameObject* next = m_ContinueButton.Get())
        next->SetActive(true);
    m_IsRevealing = false;
}

void SuccessScreen::OnCurrencyMultiplied()
{
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    // The hooks stay on while the component is disabled, so an event arriving then is dropped
    // here.
    if (!mode || !IsActiveAndEnabled())
        return;
    // The drawn multiplier is part of the product, so the label gets the full total: a video
    // factor of 3, a drawn 2 and a base of 50 give 300.
    const int64_t coins = static_cast<int64_t>(mode->RVMultiplier()) * mode->LastRewardMultiplierAmount() *
                          mode->CalculateBaseReward();
    StartRoutine(ShowMultipliedCoins(static_cast<int32_t>(coins)));
}

Routine SuccessScreen::ShowMultipliedCoins(int32_t coins)
{
    co_await WaitForSeconds(m_NumbersDelay);
    // Fetched after the wait, so a label gone by then is skipped.
    if (Text* label = m_Coins.Get())
    {
        label->SetText(std::to_string(coins));
        Play(label->GetComponent<ScaleAnimation>());
    }
}
