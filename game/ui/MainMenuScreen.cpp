/*
 * Switches the upgrade menu by player level each time the screen is enabled: level id 0 hides it,
 * id 1 and above show it.
 */
#include "game/ui/MainMenuScreen.h"

#include "game/flow/Progression.h"

void MainMenuScreen::DescribeFields(engine::TypeBuilder<MainMenuScreen>& t)
{
    t.Field("m_IncrementalMenu", &MainMenuScreen::m_IncrementalMenu);
}
VARNOCK_REGISTER_COMPONENT(MainMenuScreen, "MainMenuScreen");

void MainMenuScreen::OnEnable()
{
    if (engine::GameObject* menu = m_IncrementalMenu.Get())
        menu->SetActive(StarterKit::Progression::PlayerLevelId() > 0);
}
