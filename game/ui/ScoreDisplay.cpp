/*
 * Writes the kill count of the current VarnockGameMode into a label. Awake subscribes to the kill
 * event until the component is destroyed, and OnEnable reads the current count so that the label
 * is right before the next kill.
 */
#include "game/ui/ScoreDisplay.h"

#include "engine/ui/UI.h"
#include "game/flow/VarnockGameMode.h"

#include <string>

void ScoreDisplay::DescribeFields(engine::TypeBuilder<ScoreDisplay>& t)
{
    t.Field("m_Text", &ScoreDisplay::m_Text);
}
VARNOCK_REGISTER_COMPONENT(ScoreDisplay, "ScoreDisplay");

ScoreDisplay::~ScoreDisplay()
{
    Unsubscribe();
}

void ScoreDisplay::Awake()
{
    VarnockGameMode::onOpponentKilled.Add(this, &ScoreDisplay::OnOpponentKilled);
    m_Subscribed = true;
}

void ScoreDisplay::OnDestroy()
{
    Unsubscribe();
}

void ScoreDisplay::Unsubscribe()
{
    // OnDestroy and the destructor both come here; the flag makes the second call do nothing.
    if (m_Subscribed)
        VarnockGameMode::onOpponentKilled.Remove(this, &ScoreDisplay::OnOpponentKilled);
    m_Subscribed = false;
}

void ScoreDisplay::OnEnable()
{
    if (VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>())
        Show(mode->KillCount);
}

void ScoreDisplay::OnOpponentKilled(VarnockGameMode*, int32_t killCount)
{
    Show(killCount);
}

void ScoreDisplay::Show(int32_t killCount)
{
    if (engine::Text* text = m_Text.Get())
        text->SetText(std::to_string(killCount));
}
