/*
 * Describes the two kinds of cue to content, with their allowed ranges, and passes them to the
 * audio system. A sound cue copies its settings into fresh PlayParams on each play, while a music
 * cue hands over its clip, fade and volume directly. Neither changes when played, so one cue can
 * be played any number of times.
 */
#include "game/audio/SoundCue.h"

void SoundCue::DescribeFields(engine::TypeBuilder<SoundCue>& t)
{
    t.Field("m_Clip", &SoundCue::m_Clip);
    t.Field("m_Volume", &SoundCue::m_Volume);
    t.Field("m_Priority", &SoundCue::m_Priority);
    t.Field("m_PitchJitter", &SoundCue::m_PitchJitter);
    t.Field("m_VolumeJitter", &SoundCue::m_VolumeJitter);
    t.Field("m_MaxPerFrame", &SoundCue::m_MaxPerFrame);
    t.Field("m_MaxVoices", &SoundCue::m_MaxVoices);
    // The negated volume range also catches NaN. Both ends of each range are allowed, so a jitter
    // of exactly 0.5 passes.
    t.Validate([](const SoundCue& c, engine::Validation& v) {
        // Whether a clip is needed is the owner's to say (GameSounds needs every one).
        if (!(c.m_Volume >= 0.0f && c.m_Volume <= 1.0f))
            v.Fault("/m_Volume", "a volume of " + std::to_string(c.m_Volume), "0 to 1");
        if (c.m_PitchJitter < 0.0f || c.m_PitchJitter > 0.5f || c.m_VolumeJitter < 0.0f || c.m_VolumeJitter > 0.5f)
            v.Fault("", "a jitter outside 0 to 0.5", "m_PitchJitter and m_VolumeJitter from 0 to 0.5");
        if (c.m_MaxPerFrame < 1 || c.m_MaxVoices < 1)
            v.Fault("", "a sound allowed no voices", "m_MaxPerFrame and m_MaxVoices of 1 or more");
    });
}
VARNOCK_REGISTER_RECORD(SoundCue, "SoundCue");

// Without a clip this does nothing. The volume multiplies the cue's own, so m_Volume 0.5 played at
// 0.7 gives 0.35; the cue stores no base pitch, so the pitch goes through as given.
void SoundCue::Play(float pitch, float volume, float delay) const
{
    engine::AudioClip* clip = m_Clip.Get();
    if (!clip)
        return;
    engine::PlayParams params;
    params.volume = m_Volume * volume;
    params.pitch = pitch;
    params.priority = m_Priority;
    params.pitchJitter = m_PitchJitter;
    params.volumeJitter = m_VolumeJitter;
    params.maxPerFrame = m_MaxPerFrame;
    params.maxVoices = m_MaxVoices;
    params.delay = delay;
    engine::AudioSystem::Main().Play(*clip, params);
}

void MusicCue::DescribeFields(engine::TypeBuilder<MusicCue>& t)
{
    t.Field("m_Clip", &MusicCue::m_Clip);
    t.Field("m_Volume", &MusicCue::m_Volume);
    t.Field("m_Fade", &MusicCue::m_Fade);
    t.Validate([](const MusicCue& c, engine::Validation& v) {
        // Looping is checked only when a clip is set; a missing clip is left to the owner to
        // report.
        if (c.m_Clip && !c.m_Clip->loop)
            v.Fault("/m_Clip", "music that does not loop", "an AudioClip with \"loop\": true");
        if (!(c.m_Volume >= 0.0f && c.m_Volume <= 1.0f))
            v.Fault("/m_Volume", "a volume of " + std::to_string(c.m_Volume), "0 to 1");
        if (c.m_Fade < 0.0f)
            v.Fault("/m_Fade", "a negative fade", "0 or more seconds");
    });
}
VARNOCK_REGISTER_RECORD(MusicCue, "MusicCue");

void MusicCue::Play() const
{
    if (engine::AudioClip* clip = m_Clip.Get())
        engine::AudioSystem::Main().PlayMusic(*clip, m_Fade, m_Volume);
}
