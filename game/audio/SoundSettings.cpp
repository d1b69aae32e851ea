/*
 * Stores the two switches in the preferences and turns them into category volumes. A click on a
 * SoundToggle goes through Toggle to Set, which raises onChanged, and each toggle listening for
 * that switch then redraws itself from the stored value.
 */
#include "game/audio/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace
{
const char* KeyOf(SoundSwitch which)
{
    return which == SoundSwitch::MUSIC ? SoundSettings::MUSIC_KEY : SoundSettings::SOUND_KEY;
}
} // namespace

bool SoundSettings::IsOn(SoundSwitch which)
{
    return PlayerPrefs::GetInt(KeyOf(which), 1) != 0;
}

// The order matters: the value is stored and applied before onChanged is raised, because
// SoundToggle's listener reads it back through IsOn.
void SoundSettings::Set(SoundSwitch which, bool on)
{
    PlayerPrefs::SetInt(KeyOf(which), on ? 1 : 0);
    PlayerPrefs::Save();
    Apply();
    onChanged.Invoke(which, on);
}

void SoundSettings::Apply()
{
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    // Off means volume 0; nothing is stopped here.
    audio.SetVolume(engine::SoundCategory::Effects, IsOn(SoundSwitch::SOUND) ? 1.0f : 0.0f);
    audio.SetVolume(engine::SoundCategory::Music, IsOn(SoundSwitch::MUSIC) ? 1.0f : 0.0f);
}

// The copy is not subscribed to onChanged; its own Awake does that.
SoundToggle::SoundToggle(const SoundToggle& other)
    : ButtonListener(other), m_Switch(other.m_Switch), m_OnObject(other.m_OnObject), m_OffObject(other.m_OffObject)
{
}

// onChanged is static and outlives the toggle, so the subscription is dropped here as well as in
// OnDestroy.
SoundToggle::~SoundToggle()
{
    SoundSettings::onChanged.Remove(this, &SoundToggle::OnChanged);
}

void SoundToggle::Awake()
{
    ButtonListener::Awake();
    SoundSettings::onChanged.Add(this, &SoundToggle::OnChanged);
    Refresh();
}

void SoundToggle::OnDestroy()
{
    SoundSettings::onChanged.Remove(this, &SoundToggle::OnChanged);
    ButtonListener::OnDestroy();
}

void SoundToggle::OnPressed()
{
    // No Refresh is needed here, since onChanged leads back to OnChanged on this toggle too.
    SoundSettings::Toggle(m_Switch);
}

void SoundToggle::OnChanged(SoundSwitch which, bool)
{
    if (which == m_Switch)
        Refresh();
}

void SoundToggle::Refresh()
{
    const bool on = SoundSettings::IsOn(m_Switch);
    if (engine::GameObject* shown = m_OnObject.Get())
        shown->SetActive(on);
    if (engine::GameObject* shown = m_OffObject.Get())
        shown->SetActive(!on);
}

void SoundToggle::DescribeFields(engine::TypeBuilder<SoundToggle>& t)
{
    t.Base<StarterKit::UI::ButtonListener>();
    t.Field("m_Switch", &SoundToggle::m_Switch);
    t.Field("m_OnObject", &SoundToggle::m_OnObject);
    t.Field("m_OffObject", &SoundToggle::m_OffObject);
}
VARNOCK_REGISTER_COMPONENT(SoundToggle, "SoundToggle");
VARNOCK_REGISTER_ENUM(SoundSwitch, {"SOUND", SoundSwitch::SOUND}, {"MUSIC", SoundSwitch::MUSIC});
