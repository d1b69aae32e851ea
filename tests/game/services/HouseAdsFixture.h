#pragma once
// A game screen under the house adverts: a scene with a full-screen game button (counting the
// presses that reach the game), the interface's event system on a 1080 x 1920 screen, and house
// services installed behind the facade. Frames advance real time by the chosen frame time.

#include "../GameTestSupport.h"

#include "engine/log/Log.h"
#include "engine/ui/UI.h"
#include "game/services/HouseAdOverlay.h"
#include "game/services/HouseQuenbyServices.h"
#include "game/services/Quenby.h"

#include <memory>

namespace gametest
{
class GameScreenCounter : public engine::Component
{
public:
    int m_Clicks = 0;
    void OnClick() { ++m_Clicks; }
};

class HouseAdsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        engine::Canvas::SetScreenSize({1080, 1920});
        // The game's own screen: one button over the whole screen, on a canvas sorted high, as a
        // menu or the play area would be.
        engine::GameObject* canvasObject = scene().CreateGameObject("Game screen");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 100;
        engine::RectTransform* area = engine::RectTransform::Create("Play area", canvas->rectTransform());
        area->SetStretchFull();
        area->gameObject()->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.2f, 1.0f};
        m_Game = canvasObject->AddComponent<GameScreenCounter>();
        area->gameObject()->AddComponent<engine::Button>()->onClick.Add(m_Game.Get(),
                                                                        &GameScreenCounter::OnClick);
        MakeServices();
    }
    void TearDown() override
    {
        Quenby::Use(nullptr);
        m_Services.reset();
        SceneTest::TearDown();
    }

    void MakeServices(PublisherSettings settings = PublisherSettings{})
    {
        Quenby::Use(nullptr);
        m_Services.reset();
        m_Services = std::make_unique<HouseQuenbyServices>(settings);
        Quenby::Use(m_Services.get());
    }

    const HouseAdOverlay::Elements& Elements() const
    {
        HouseAdOverlay* overlay = m_Services->Overlay();
        EXPECT_NE(overlay, nullptr);
        static const HouseAdOverlay::Elements none;
        return overlay ? overlay->elements() : none;
    }

    // A tap (press and release) at a screen point, through the event system as a finger's.
    bool Tap(engine::Vector2 point)
    {
        const bool taken = m_Events.PointerDown(point);
        m_Events.PointerUp(point);
        return taken;
    }
    // A tap on the middle of an element.
    template <class T> bool Tap(const engine::Ref<T>& element)
    {
        EXPECT_TRUE(element.Get()) << "no such element";
        if (!element.Get())
            return false;
        engine::Canvas::ForceUpdateCanvases(m_Scene.get());
        const engine::UiRect r =
            element.Get()->gameObject()->template GetComponent<engine::RectTransform>()->ScreenRect();
        return Tap(engine::Vector2{r.x + 0.5f * r.width, r.y + 0.5f * r.height});
    }

    // Frames of 1/60 s for `seconds` of real time.
    void RunSeconds(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i)
            Frame(1.0f / 60.0f);
    }

    // Starts `count` levels, as the play button does.
    void StartLevels(int count)
    {
        for (int i = 0; i < count; ++i)
            Quenby::OnGameStarted("00" + std::to_string(i), nullptr);
    }

    engine::LogCapture m_Log; // the services tell what they do at info level
    engine::EventSystem m_Events{m_Scene.get()};
    engine::Ref<GameScreenCounter> m_Game;
    std::unique_ptr<HouseQuenbyServices> m_Services;
};
} // namespace gametest
