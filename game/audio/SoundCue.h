#pragma once
// SoundCue: which clip an event plays and how — its volume, priority, variation and how many of it
// may sound at once. Content sets one per event on the GameSounds component.

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"

struct SoundCue
{
    VARNOCK_FIELDS(SoundCue);

public:
    engine::Ref<engine::AudioClip> m_Clip;
    float m_Volume = 1.0f;
    int32_t m_Priority = 0;
    float m_PitchJitter = 0.0f;
    float m_VolumeJitter = 0.0f;
    int32_t m_MaxPerFrame = 3;
    int32_t m_MaxVoices = 4;

    // Queues the clip with these settings, `pitch` and `volume` scaling the cue's own.
    void Play(float pitch = 1.0f, float volume = 1.0f, float delay = 0.0f) const;
};

// A loop of music and how it fades in.
struct MusicCue
{
    VARNOCK_FIELDS(MusicCue);

public:
    engine::Ref<engine::AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Fade = 1.0f;

    void Play() const;
};
