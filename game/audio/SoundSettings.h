#pragma once
// SoundSettings: the player's two switches — sound (the effects) and music — kept in the
// preferences under "SoundOn" and "MusicOn" (1 on, 0 off; a missing entry reads on) and applied to
// the audio system as each category's volume.
//
// SoundToggle is the settings panel's control: on an object with a Button, a click flips the switch
// of its kind and shows m_OnObject or m_OffObject to match.

#include "engine/event/Event.h"
#include "game/flow/ButtonListener.h"

#include <cstdint>

enum class SoundSwitch : int32_t
{
    SOUND = 0,
    MUSIC = 1,
};

class SoundSettings
{
public:
    static constexpr const char* SOUND_KEY = "SoundOn";
    static constexpr const char* MUSIC_KEY = "MusicOn";

    static bool IsOn(SoundSwitch which);
    // Stores, saves and applies.
    static void Set(SoundSwitch which, bool on);
    static void Toggle(SoundSwitch which) { Set(which, !IsOn(which)); }
    // The stored switches to the audio system (the game scene does this when it wakes).
    static void Apply();

    static inline engine::Event<SoundSwitch, bool> onChanged;
};

class SoundToggle : public StarterKit::UI::ButtonListener
{
    VARNOCK_FIELDS(SoundToggle);

public:
    SoundToggle() = default;
    SoundToggle(const SoundToggle& other);
    ~SoundToggle() override;

    SoundSwitch m_Switch = SoundSwitch::SOUND;
    engine::Ref<engine::GameObject> m_OnObject;
    engine::Ref<engine::GameObject> m_OffObject;

    void Awake() override;
    void OnDestroy() override;
    void OnPressed() override;
    // Shows the object that matches the stored switch.
    void Refresh();

private:
    void OnChanged(SoundSwitch which, bool on);
};
