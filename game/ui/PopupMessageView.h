#pragma once
// PopupMessageView: the one global message popup (a scene singleton). Show and Hide fade its group
// in and out over m_FadeInDuration / m_FadeOutDuration of game time; it takes presses only when
// fully shown. Hide during a fade-in starts the fade-out from full opacity, Show during a fade-out
// starts the fade-in from transparent.
//
// A fade of 0 seconds or less finishes on its first frame (the fraction would divide by it).

#include "engine/assets/Assets.h"
#include "engine/event/Event.h"
#include "game/foundation/Singleton.h"

#include <string>

namespace engine
{
class CanvasGroup;
class Text;
} // namespace engine

class PopupMessageView : public Singleton<PopupMessageView>
{
    VARNOCK_FIELDS(PopupMessageView);

public:
    using StateEvent = engine::Event<>;
    static inline StateEvent OnHide;
    static inline StateEvent OnShow;
    static inline StateEvent OnTransitionFinished;

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    engine::Ref<engine::CanvasGroup> m_Group;
    engine::Ref<engine::Text> m_Text;

    void Awake() override;
    virtual void Init();
    virtual void Show();
    virtual void Hide();
    void Update() override;

    void ShowMessage(const std::string& _Text);
    void Continue() { Hide(); }

    bool IsVisible() const { return m_Visible; }
    bool IsInTransition() const { return m_InTransition; }

private:
    void StartTransition(bool visible);

    bool m_Visible = false;
    float m_StartTime = 0.0f;
    float m_Duration = 0.0f;
    bool m_InTransition = false;
};
