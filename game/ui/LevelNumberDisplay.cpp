/*
 * Writes the player level into a label when enabled, using the Text on its own object if m_Text is
 * not set. The stored id counts from 0, so id 0 reads "LEVEL 1" in the default format.
 */
#include "game/ui/LevelNumberDisplay.h"

#include "engine/ui/UI.h"
#include "game/economy/NumberFormat.h"
#include "game/flow/Progression.h"

void LevelNumberDisplay::DescribeFields(engine::TypeBuilder<LevelNumberDisplay>& t)
{
    t.Field("m_Format", &LevelNumberDisplay::m_Format);
    t.Field("m_Text", &LevelNumberDisplay::m_Text);
}
VARNOCK_REGISTER_COMPONENT(LevelNumberDisplay, "LevelNumberDisplay");

void LevelNumberDisplay::OnEnable()
{
    engine::Text* text = m_Text ? m_Text.Get() : GetComponent<engine::Text>();
    if (text)
        text->SetText(NumberFormat::Integer(m_Format, static_cast<int64_t>(StarterKit::Progression::PlayerLevelId()) + 1));
}
