// The interface's widgets on a hand-built canvas: the multiplier reel, the upgrade button and the
// currency label, the progression bar, the tweens and the popup. Frames of 1/60 s.

#include "game/GameTestSupport.h"

#include "engine/ui/UI.h"
#include "game/economy/CoinMultiplierButton.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/economy/MultiplierSlot.h"
#include "game/economy/MultiplierSlotMachineUI.h"
#include "game/economy/RandomMultiplier.h"
#include "game/ui/AppearDisappearTween.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/IncrementalButton.h"
#include "game/ui/PersistentProgressionDisplay.h"
#include "game/ui/PopupMessageView.h"
#include "game/ui/ScaleAnimation.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace engine;
using IncrementalFramework::IncrementalCurrency;

namespace
{
// Both keys carry the chord's own slope as their tangents, so the curve between them is a straight
// line. Line(0.4f, 1.0f, 2.0f) has slope (2 - 1) / 0.4 = 2.5 and reads 1.625 at 0.25. endTime is
// the divisor, so it must not be zero.
AnimationCurve Line(float endTime, float from, float to)
{
    AnimationCurve curve;
    const float slope = (to - from) / endTime;
    curve.keys = {Keyframe{0.0f, from, slope, slope}, Keyframe{endTime, to, slope, slope}};
    return curve;
}
} // namespace

class UiWidgets : public gametest::SceneTest
{
protected:
    // Element falls back to root, which stays null until this has run. A derived fixture that
    // overrides SetUp must therefore call this one before it builds any widget.
    void SetUp() override
    {
        SceneTest::SetUp();
        Canvas::SetScreenSize({1080, 1920});
        GameObject* go = GameObject::Create("Canvas", &scene());
        go->AddComponent<Canvas>();
        root = go->GetComponent<RectTransform>();
    }
    // A null parent places the element directly under the canvas root.
    RectTransform* Element(const std::string& name, Vector2 size, RectTransform* parent = nullptr)
    {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : root);
        rt->SetSizeDelta(size);
        return rt;
    }
    Text* Label(const std::string& name, RectTransform* parent = nullptr)
    {
        Text* text = Element(name, {300, 100}, parent)->gameObject()->AddComponent<Text>();
        // The upgrade button's labels are its children and lie over its centre, exactly where
        // Press taps. A label that took raycasts would stand between the pointer and the button.
        text->raycastTarget = false;
        return text;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    RectTransform* root = nullptr;
};

// ---- the reel ------------------------------------------------------------------------------

class Reel : public UiWidgets
{
protected:
    // A window with a strip of 150-unit slots stacked top to bottom; each slot has a visual per
    // amount 2 to 5.
    void Build(float duration, int32_t weightMultiplier)
    {
        // The reel's fields are all filled inside the Author block, so its curve, slot and
        // duration are in place before the first Frame and before any Play.
        Author([&] {
            RectTransform* window = Element("Reel", {300, 150});
            strip = Element("Strip", {300, 150}, window);
            // With the pivot on the top edge, the strip's position marks its top and added slots
            // extend it downwards, so its height does not shift the first slot.
            strip->SetPivot({0.5f, 1.0f});
            strip->gameObject()->AddComponent<VerticalLayoutGroup>();
            RectTransform* slotRect = Element("Slot", {300, 150}, strip);
            MultiplierSlot* slot = slotRect->gameObject()->AddComponent<MultiplierSlot>();
            // Each entry pairs an amount with the object that depicts it. The lists in these tests
            // stay within 2 to 5; a list with a 6 would need a longer loop here.
            for (int32_t amount = 2; amount <= 5; ++amount)
                slot->m_Objects.push_back({amount, Element("X" + std::to_string(amount), {300, 150}, slotRect)->gameObject()});
            reel = window->gameObject()->AddComponent<MultiplierSlotMachineUI>();
            reel->m_Duration = duration;
            reel->m_WeightMultiplier = weightMultiplier;
            reel->m_AnimationCurve = Line(1.0f, 0.0f, 1.0f);
            // One slot is authored and Play has to supply the rest: the table below expects up to
            // 100 of them on the strip.
            reel->m_Slot = slot;
        });
        Frame();
    }
    // Slots() also holds the parked slots, so the parent tells which ones are in use. The order of
    // Slots() is kept, and the table test relies on it when it indexes the second to last.
    std::vector<MultiplierSlot*> Visible() const
    {
        std::vector<MultiplierSlot*> shown;
        for (const Ref<MultiplierSlot>& slot : reel->Slots())
            if (slot->transform()->parent() == strip->transform())
                shown.push_back(slot.Get());
        return shown;
    }
    // The slot nearest the strip's rest position (the window's centre line) — what the player sees.
    MultiplierSlot* OnShow() const
    {
        // The start value is only a bound larger than any distance on this canvas, so the first
        // slot looked at becomes the candidate.
        const float restY = root->transform()->position().y; // the window sits at the canvas centre
        MultiplierSlot* best = nullptr;
        float bestDistance = 1e9f;
        for (MultiplierSlot* slot : Visible())
        {
            const float d = std::abs(slot->transform()->position().y - restY);
            if (d < bestDistance)
                bestDistance = d, best = slot;
        }
        return best;
    }

    RectTransform* strip = nullptr;
    MultiplierSlotMachineUI* reel = nullptr;
};

// One row of the table: slots is the sum of the weights times weightMultiplier, for example (3 + 2
// + 1) × 2 = 12, and selected is the amount handed to Play as already drawn.
struct ReelCase
{
    std::vector<Multiplier> list;
    int32_t weightMultiplier;
    int32_t selected;
    std::size_t slots;
};
class ReelTable : public Reel, public ::testing::WithParamInterface<ReelCase>
{
};

TEST_P(ReelTable, HoldsEachMultiplierByWeightAndStopsOnTheDrawnOne)
{
    const ReelCase& c = GetParam();
    Build(1.0f, c.weightMultiplier);
    RandomMultiplier list(c.list);
    int calls = 0;
    Multiplier reported;
    // The result is passed in rather than drawn, so chance plays no part in what the reel must
    // show. The callback writes to locals of this test, which stay alive through all the frames
    // below.
    reel->Play({c.selected, 1}, list, [&](Multiplier m) { ++calls, reported = m; });

    // The reel: every amount as often as weight × factor, the selected one second to last.
    const std::vector<MultiplierSlot*> shown = Visible();
    ASSERT_EQ(shown.size(), c.slots);
    std::map<int32_t, int32_t> expected, held;
    // Amounts of weight zero must be left out, not stored as 0: the maps are compared key by key,
    // and held has no entry for an amount that no slot shows.
    for (const Multiplier& m : c.list)
        if (m.m_Weight * c.weightMultiplier > 0)
            expected[m.m_MultiplierAmount] += m.m_Weight * c.weightMultiplier;
    for (MultiplierSlot* slot : shown)
        ++held[slot->Multiplier()];
    EXPECT_EQ(held, expected);
    // Six slots give index 4. The size is raised to at least 2 before the subtraction, so a single
    // slot gives index 0 instead of wrapping the unsigned value round.
    EXPECT_EQ(shown[std::max<std::size_t>(shown.size(), 2) - 2]->Multiplier(), c.selected);

    // 30 frames are 0.5 s of the 1 s turn. The 40 that follow bring it to about 1.17 s, past the
    // end, and the count of 1 also shows that the callback does not repeat afterwards.
    Frames(30);
    EXPECT_EQ(calls, 0) << "the reel is still turning half-way";
    Frames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported.m_MultiplierAmount, c.selected);
    ASSERT_NE(OnShow(), nullptr);
    EXPECT_EQ(OnShow()->Multiplier(), c.selected) << "the reel stops on the drawn multiplier";
    // One unit of tolerance is small against the 150-unit slots, so this checks that the slot is
    // centred and not merely the nearest.
    EXPECT_NEAR(OnShow()->transform()->position().y, root->transform()->position().y, 1.0f);
}
// The cases cover plain weights (6 slots), a factor of 2 (12), weights adding up to 100, a lone
// slot that has no second to last, and a weight of zero, where {2, 0} and {3, 1} leave just one
// slot.
INSTANTIATE_TEST_SUITE_P(Lists, ReelTable,
                         ::testing::Values(ReelCase{{{2, 3}, {3, 2}, {5, 1}}, 1, 3, 6},
                                           ReelCase{{{2, 3}, {3, 2}, {5, 1}}, 2, 3, 12},
                                           ReelCase{{{2, 3}, {3, 2}, {5, 1}}, 1, 5, 6},
                                           ReelCase{{{2, 50}, {3, 25}, {4, 15}, {5, 10}}, 1, 4, 100},
                                           ReelCase{{{4, 1}}, 1, 4, 1},
                                           ReelCase{{{2, 0}, {3, 1}}, 1, 3, 1}));

TEST_F(Reel, AShorterReelParksTheSpareSlotsAndReusesThem)
{
    Build(0.2f, 2);
    RandomMultiplier list({{2, 3}, {3, 2}, {5, 1}});
    reel->Play({3, 2}, list, nullptr);
    // The turn lasts 0.2 s, which is 12 frames, so after 20 the reel is at rest before it is
    // played again.
    Frames(20);
    ASSERT_EQ(reel->Slots().size(), 12u);
    reel->m_WeightMultiplier = 1;
    reel->Play({3, 2}, list, nullptr);
    // No frame runs between Play and these checks, so Play itself has to rearrange the slots.
    // Factor 1 needs 3 + 2 + 1 = 6 of the 12, and the other 6 are parked.
    EXPECT_EQ(Visible().size(), 6u);
    ASSERT_NE(reel->DisabledSlotsParent(), nullptr);
    EXPECT_EQ(reel->DisabledSlotsParent()->gameObject()->GetName(), "DisabledSlots");
    EXPECT_EQ(reel->DisabledSlotsParent()->childCount(), 6);
    // The parked slots keep their place in Slots() and are hidden by their inactive parent.
    EXPECT_FALSE(reel->DisabledSlotsParent()->gameObject()->activeSelf());
    reel->m_WeightMultiplier = 2;
    reel->Play({3, 2}, list, nullptr);
    EXPECT_EQ(reel->Slots().size(), 12u) << "no new slot: the parked ones come back";
    EXPECT_EQ(Visible().size(), 12u);
}

TEST_F(Reel, PlayWithoutAListReturnsWhatItThenScrollsTo)
{
    Build(0.2f, 1);
    RandomMultiplier list({{2, 1}, {3, 1}, {5, 2}});
    // The reel is given the address of this local list, so the list has to outlive the Play call
    // and the frames after it.
    reel->m_DefaultRandomMultiplier = &list;
    int32_t reported = 0;
    // This draw is random, so the test compares the callback and the slot on show with the
    // returned value instead of a fixed amount.
    const Multiplier drawn = reel->Play([&](Multiplier m) { reported = m.m_MultiplierAmount; });
    Frames(20);
    EXPECT_EQ(reported, drawn.m_MultiplierAmount);
    EXPECT_EQ(OnShow()->Multiplier(), drawn.m_MultiplierAmount);
}

// A reel of no length would divide by it; it stops on the drawn multiplier at once.
TEST_F(Reel, ADurationOfZeroStopsAtOnce)
{
    Build(0.0f, 1);
    RandomMultiplier list({{2, 3}, {3, 2}, {5, 1}});
    int calls = 0;
    reel->Play({5, 1}, list, [&](Multiplier) { ++calls; });
    // No frame has run since Play, so the callback must have been called from within Play itself.
    EXPECT_EQ(calls, 1);
    // A division by the zero duration could put an infinity or a NaN into the strip's position,
    // and this would reveal it.
    EXPECT_TRUE(std::isfinite(strip->transform()->position().y));
    EXPECT_EQ(OnShow()->Multiplier(), 5);
}

// ---- the upgrade button and the currency label ----------------------------------------------

class Upgrade : public UiWidgets
{
protected:
    void SetUp() override
    {
        UiWidgets::SetUp();
        events = std::make_unique<EventSystem>(&scene());
        data = std::make_unique<IncrementalFramework::IncrementalData>(); // base price 100, × 1.07
        Author([&] {
            RectTransform* rect = Element("Upgrade Speed", {300, 300});
            rect->gameObject()->AddComponent<Image>();
            Button* button = rect->gameObject()->AddComponent<Button>();
            upgrade = rect->gameObject()->AddComponent<IncrementalFramework::IncrementalButton>();
            // The button gets a plain pointer while the fixture keeps ownership, so data must live
            // longer than the button.
            upgrade->m_IncrementalData = data.get();
            upgrade->m_IncrementButton = button;
            upgrade->m_PriceDisplay = price = Label("Price", rect);
            upgrade->m_StepDisplay = step = Label("Step", rect);
            upgrade->m_ValueDisplay = value = Label("Value", rect);
            coins = Label("Coins");
            auto* display = coins->gameObject()->AddComponent<IncrementalFramework::CurrencyDisplay>();
            display->m_AmountDisplay = coins;
        });
    }
    // The button and the coin label go first, while the data and the event system they were used
    // with still exist. The base fixture is torn down last.
    void TearDown() override
    {
        scene().DestroyImmediate(upgrade->gameObject());
        scene().DestroyImmediate(coins->gameObject());
        events.reset();
        UiWidgets::TearDown();
    }
    // A finger on the button, as the player presses it.
    void Press()
    {
        // The canvases are brought up to date first, so that the rectangle read next reflects the
        // current layout. Down and up land on the same point, the middle of the button, to make
        // one click.
        Canvas::ForceUpdateCanvases(&scene());
        const UiRect r = upgrade->GetComponent<RectTransform>()->ScreenRect();
        const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        events->PointerDown(centre);
        events->PointerUp(centre);
        Frame();
    }

    std::unique_ptr<EventSystem> events;
    std::unique_ptr<IncrementalFramework::IncrementalData> data;
    IncrementalFramework::IncrementalButton* upgrade = nullptr;
    Text* price = nullptr;
    Text* step = nullptr;
    Text* value = nullptr;
    Text* coins = nullptr;
};

TEST_F(Upgrade, BuysWhenAffordableAndItsLabelsFollow)
{
    // This raises the step without a purchase, so no coins are taken. The price is 100 × 1.07 =
    // 107, and the step label shows the current step plus one.
    data->IncrementStep(); // the next step costs 107
    IncrementalCurrency::SetCurrency(250);
    Frame();
    EXPECT_EQ(price->text(), "$107");
    EXPECT_EQ(coins->text(), "$250");
    EXPECT_EQ(step->text(), "2");
    EXPECT_TRUE(upgrade->m_IncrementButton->IsInteractable());

    // The purchase takes the price on display: 250 - 107 = 143. The next price is 100 × 1.07² =
    // 114.49, shown as $114.
    Press();
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 143);
    EXPECT_EQ(coins->text(), "$143");
    EXPECT_EQ(data->GetCurrentStep(), 2);
    EXPECT_EQ(price->text(), "$114");
    EXPECT_EQ(step->text(), "3");
    EXPECT_EQ(value->text(), "3");
    EXPECT_TRUE(upgrade->m_IncrementButton->IsInteractable()) << "143 still buys the step at 114";

    // 143 - 114 leaves 29, and the step after that costs 100 × 1.07³, about 122.5.
    Press();
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 29);
    EXPECT_FALSE(upgrade->m_IncrementButton->IsInteractable()) << "29 does not buy the step at 122";
    Press();
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 29) << "a press on an unaffordable upgrade buys nothing";
    EXPECT_EQ(data->GetCurrentStep(), 3);

    // Coins from elsewhere make it affordable again at once.
    IncrementalCurrency::AddCurrency(100);
    // No frame runs after AddCurrency, so the button and the label must both react to the change
    // itself. 29 + 100 = 129 covers the 122.
    EXPECT_TRUE(upgrade->m_IncrementButton->IsInteractable());
    EXPECT_EQ(coins->text(), "$129");
}

TEST_F(Upgrade, AtItsMaximumStepTheButtonStaysInactive)
{
    data->m_MaxStep = 1;
    data->IncrementStep();
    // The balance is far above any price reached here, so only the step limit can keep the button
    // inactive.
    IncrementalCurrency::SetCurrency(100000);
    EXPECT_FALSE(upgrade->m_IncrementButton->IsInteractable());
}

struct ValueCase
{
    float base;
    bool round;
    const char* format;
    const char* shown;
};
class UpgradeValue : public Upgrade, public ::testing::WithParamInterface<ValueCase>
{
};
TEST_P(UpgradeValue, IsWrittenAsTheFormatSays)
{
    // No step has been bought, so the value shown is the base value itself.
    data->m_BaseValue = GetParam().base;
    upgrade->m_RoundValue = GetParam().round;
    upgrade->m_ValueFormatting = GetParam().format;
    // The fields were changed directly and no currency change follows, so the labels have to be
    // refreshed by hand.
    upgrade->Refresh();
    EXPECT_EQ(value->text(), GetParam().shown);
    EXPECT_EQ(step->text(), "1") << "an upgrade never bought shows step 1";
}
// Rounding sends halves to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. Without rounding
// the fraction stays, and {0} marks where the number goes, so 1.25 in x{0} reads x1.25.
INSTANTIATE_TEST_SUITE_P(Values, UpgradeValue,
                         ::testing::Values(ValueCase{2.5f, true, "", "2"}, ValueCase{3.5f, true, "", "4"},
                                           ValueCase{2.5f, false, "", "2.5"}, ValueCase{1.25f, false, "x{0}", "x1.25"},
                                           ValueCase{10.0f, true, "{0} UNITS", "10 UNITS"}));

// ---- the progression bar ---------------------------------------------------------------------

TEST_F(UiWidgets, AZeroLengthRangeShowsFull)
{
    Text* percentage = nullptr;
    PersistentProgressionDisplay* display = nullptr;
    Author([&] {
        RectTransform* bar = Element("Bar", {600, 40});
        Image* fill = bar->gameObject()->AddComponent<Image>();
        percentage = Label("Percentage");
        display = bar->gameObject()->AddComponent<PersistentProgressionDisplay>();
        display->m_ProgressionBar = fill;
        display->m_Percentage = percentage;
    });
    // In an ordinary range the fill is the share covered, 30 of 50 being 0.6. The last two rows
    // have equal ends, where that share would be 0 / 0, and expect a full bar whether the range
    // sits at 0 or at 10.
    for (const auto& [start, end, current, text, fill] :
         std::vector<std::tuple<int, int, int, const char*, float>>{{0, 50, 30, "60%", 0.6f},
                                                                    {0, 40, 40, "100%", 1.0f},
                                                                    {0, 0, 0, "100%", 1.0f},
                                                                    {10, 10, 10, "100%", 1.0f}})
    {
        display->Show(start, end, current);
        EXPECT_EQ(percentage->text(), text) << start << ".." << end << " at " << current;
        EXPECT_FLOAT_EQ(display->m_ProgressionBar->fillAmount, fill);
    }
}

// ---- tweens ----------------------------------------------------------------------------------

TEST_F(UiWidgets, AScaleAnimationOfNoDurationTakesItsCurvesLength)
{
    ScaleAnimation* bounce = nullptr;
    Author([&] {
        bounce = Element("Label", {100, 100})->gameObject()->AddComponent<ScaleAnimation>();
        bounce->duration = 0.0f;
        // With automatic play off, the Play call below is the only start, so the frames are
        // counted from a known moment.
        bounce->playOnAwake = false;
        bounce->curve = Line(0.4f, 1.0f, 2.0f);
        bounce->ignoreY = true;
    });
    bounce->Play();
    Frames(6); // 0.1 s: a quarter of the 0.4 s the curve's keys span
    const Vector3 early = bounce->transform()->localScale();
    EXPECT_FLOAT_EQ(bounce->duration, 0.4f);
    // The curve is read at the progress from 0 to 1, not at the elapsed seconds: 0.1 s of 0.4 s is
    // 0.25, which gives 1.625, while reading it at 0.1 would give 1.25. One frame moves the value
    // by about 0.1, so the tolerance also catches a slip of a single frame.
    EXPECT_NEAR(early.x, bounce->curve.Evaluate(0.25f), 0.05f);
    Frames(6);
    const Vector3 half = bounce->transform()->localScale();
    EXPECT_FLOAT_EQ(half.y, 1.0f) << "an ignored axis keeps its starting value";
    EXPECT_EQ(bounce->Playing(), 1);
    // That makes 26 frames in all, just past the 24 that 0.4 s takes. Only now does the ignored y
    // axis leave 1 and take the final 2 along with the others.
    Frames(14);
    EXPECT_EQ(bounce->Playing(), 0);
    EXPECT_EQ(bounce->transform()->localScale(), Vector3(2.0f)) << "the end sets every axis to the last value";
}

TEST_F(UiWidgets, DisablingALoopingScaleAnimationEndsItOnTheFinalValue)
{
    ScaleAnimation* bounce = nullptr;
    Author([&] {
        bounce = Element("Label", {100, 100})->gameObject()->AddComponent<ScaleAnimation>();
        bounce->loop = true;
        bounce->duration = 1.0f;
        bounce->curve = Line(1.0f, 1.0f, 3.0f);
    });
    // Nothing here calls Play, so the animation has to start by itself. 100 frames are about 1.67
    // s, beyond one round of 1 s.
    Frames(100);
    EXPECT_EQ(bounce->Playing(), 1) << "a looping animation never ends by itself";
    // Disabling happens part-way through a round, so the scale has to jump to the curve's last
    // value, 3, instead of staying where it was.
    bounce->SetEnabled(false);
    EXPECT_EQ(bounce->Playing(), 0);
    EXPECT_EQ(bounce->transform()->localScale(), Vector3(3.0f));
}

TEST_F(UiWidgets, AnAppearTweenHidesAtTheEndRatherThanLoop)
{
    AppearDisappearTween* tween = nullptr;
    Author([&] {
        tween = Element("Title", {100, 100})->gameObject()->AddComponent<AppearDisappearTween>();
        tween->m_ScaleCurve = Line(1.0f, 0.0f, 1.0f);
        tween->m_Delay = 0.1f;
        // Both the disabling and the loop are switched on to show which one wins: the object goes
        // inactive after one round.
        tween->m_DisableOnEnd = true;
        tween->m_Loop = true;
    });
    tween->PlayAnimation(0.5f);
    EXPECT_TRUE(tween->IsPlaying());
    // The 0.1 s delay is still running, yet the scale is already at the curve's first value, so
    // the element is not seen at full size while it waits.
    EXPECT_EQ(tween->transform()->localScale(), Vector3(0.0f));
    tween->PlayAnimation(5.0f); // ignored while playing
    // 45 frames are 0.75 s, enough for the 0.1 s delay and the 0.5 s tween. Had the second call
    // taken over with its 5 s, the object would still be active here.
    Frames(45);
    EXPECT_FALSE(tween->gameObject()->activeSelf());
    EXPECT_FALSE(tween->IsPlaying());

    // Shown again: the initial scale comes back.
    tween->m_PlayOnEnable = false;
    tween->gameObject()->SetActive(true);
    EXPECT_EQ(tween->transform()->localScale(), Vector3(1.0f));
}

// A loop of length 0 and delay 0 completes each round at once and still waits a frame per round.
TEST_F(UiWidgets, AnAppearTweenOfNoLengthLoopsOncePerFrame)
{
    AppearDisappearTween* tween = nullptr;
    Author([&] {
        tween = Element("Pulse", {100, 100})->gameObject()->AddComponent<AppearDisappearTween>();
        // The curve starts at 0.5 and ends at 2, both different from the untouched scale of 1, so
        // the check below can tell a round's start from its end and from a tween that never ran.
        tween->m_ScaleCurve = Line(1.0f, 0.5f, 2.0f);
        tween->m_Loop = true;
        tween->m_PlayOnEnable = true;
    });
    Frames(10);
    EXPECT_TRUE(tween->IsPlaying()) << "the loop goes on";
    EXPECT_EQ(tween->transform()->localScale(), Vector3(0.5f)) << "a round starts at the curve's start";
}

// ---- the popup -------------------------------------------------------------------------------

TEST_F(UiWidgets, ThePopupFadesAndTurnsBackMidWay)
{
    PopupMessageView* popup = nullptr;
    Text* message = nullptr;
    Author([&] {
        RectTransform* rect = Element("Popup", {600, 400});
        CanvasGroup* group = rect->gameObject()->AddComponent<CanvasGroup>();
        message = Label("Message", rect);
        popup = rect->gameObject()->AddComponent<PopupMessageView>();
        popup->m_Group = group;
        popup->m_Text = message;
    });
    Frame();
    int shows = 0, finished = 0;
    // The two events are static and outlast this popup, while the handlers capture locals of this
    // test by reference. The ids are kept so that both can be removed at the end.
    const ReceiverId onShow = PopupMessageView::OnShow.Add([&] { ++shows; });
    const ReceiverId onDone = PopupMessageView::OnTransitionFinished.Add([&] { ++finished; });
    popup->ShowMessage("Hello");
    popup->ShowMessage("Again");
    EXPECT_EQ(shows, 1) << "a second Show neither restarts the fade nor raises OnShow";
    // The second message replaces the text even though the fade already under way carries on.
    EXPECT_EQ(message->text(), "Again");
    Frames(9); // 0.15 s of 0.3
    // One frame is worth about 0.056 of opacity, so the tolerance of 0.05 would not accept a fade
    // restarted or delayed by a frame.
    EXPECT_NEAR(popup->m_Group->alpha, 0.5f, 0.05f);
    EXPECT_FALSE(popup->m_Group->interactable);
    popup->Hide(); // from full opacity
    Frame();
    // The fade-out begins at 1 and not at the 0.5 reached so far, so after one frame the opacity
    // is higher than before Hide.
    EXPECT_GT(popup->m_Group->alpha, 0.9f);
    Frames(20);
    EXPECT_EQ(popup->m_Group->alpha, 0.0f);
    // Only the completed fade-out counts. The fade-in that Hide cut short raises no finish event.
    EXPECT_EQ(finished, 1);

    // A fade of no length finishes on its first frame.
    popup->m_FadeInDuration = 0.0f;
    popup->Show();
    Frame();
    EXPECT_EQ(popup->m_Group->alpha, 1.0f);
    EXPECT_TRUE(popup->m_Group->interactable);
    EXPECT_EQ(finished, 2);
    // Without these two calls the static events would keep handlers that refer to counters gone
    // once the test returns.
    PopupMessageView::OnShow.Remove(onShow);
    PopupMessageView::OnTransitionFinished.Remove(onDone);
}
