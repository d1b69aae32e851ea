/*
 * Shows the number of units in a crowd. Awake settles which crowd to follow and subscribes to its
 * spawn and death events; each event, like enabling, leads to Refresh, which asks the crowd for
 * its count instead of keeping a tally here.
 */
#include "game/ui/CurrentUnitDisplay.h"

#include "engine/ui/UI.h"
#include "game/crowd/CrowdController.h"
#include "game/economy/NumberFormat.h"
#include "game/ui/HudSources.h"

using namespace engine;

void CurrentUnitDisplay::DescribeFields(TypeBuilder<CurrentUnitDisplay>& t)
{
    t.Field("m_Formatting", &CurrentUnitDisplay::m_Formatting);
    t.Field("m_CrowdController", &CurrentUnitDisplay::m_CrowdController);
    t.Field("m_TextUI", &CurrentUnitDisplay::m_TextUI);
}
VARNOCK_REGISTER_COMPONENT(CurrentUnitDisplay, "CurrentUnitDisplay");

CurrentUnitDisplay::~CurrentUnitDisplay()
{
    Unsubscribe();
}

void CurrentUnitDisplay::Awake()
{
    if (!m_CrowdController)
        m_CrowdController = HudSources::ShooterCrowd();
    if (CrowdController* crowd = m_CrowdController.Get())
    {
        // The spawn event passes the unit, so it needs a small adapter; the death event can call
        // Refresh directly.
        crowd->onUnitSpawn.Add(this, &CurrentUnitDisplay::OnUnitSpawn);
        crowd->onUnitDie.Add(this, &CurrentUnitDisplay::Refresh);
        // Remembered apart from m_CrowdController, so the handlers come off the same crowd even if
        // that field is changed later.
        m_Subscribed = crowd;
    }
}

void CurrentUnitDisplay::OnDestroy()
{
    Unsubscribe();
}

void CurrentUnitDisplay::Unsubscribe()
{
    if (CrowdController* crowd = m_Subscribed.Get())
    {
        crowd->onUnitSpawn.Remove(this, &CurrentUnitDisplay::OnUnitSpawn);
        crowd->onUnitDie.Remove(this, &CurrentUnitDisplay::Refresh);
    }
    m_Subscribed = nullptr;
}

void CurrentUnitDisplay::OnEnable()
{
    Refresh();
}

void CurrentUnitDisplay::OnUnitSpawn(Unit*)
{
    Refresh();
}

void CurrentUnitDisplay::Refresh()
{
    CrowdController* crowd = m_CrowdController.Get();
    Text* text = m_TextUI.Get();
    // Without a crowd or a label the old text simply stays.
    if (crowd && text)
        text->SetText(NumberFormat::Integer(m_Formatting, crowd->CurrentUnitCount()));
}
