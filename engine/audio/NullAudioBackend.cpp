/*
 * Plays no sound but keeps the bookkeeping of a player: the length of each buffer in seconds and,
 * for each voice, what was started and how far it has got. CreateVoices sets the voice count
 * first, since Start ignores a voice outside it. Playback time moves only in Advance, which ends
 * the voices that have run past their buffer.
 */
#include "engine/audio/Audio.h"

namespace engine
{
bool NullAudioBackend::CreateVoices(int voices)
{
    m_Voices.assign(static_cast<std::size_t>(voices), Voice{});
    return true;
}

uint32_t NullAudioBackend::CreateBuffer(const int16_t*, std::size_t count, int32_t sampleRate)
{
    m_BufferSeconds.push_back(sampleRate > 0 ? static_cast<float>(count) / static_cast<float>(sampleRate) : 0.0f);
    // Ids are the index plus one, so 0 never names a buffer and Start can refuse it.
    return static_cast<uint32_t>(m_BufferSeconds.size());
}

void NullAudioBackend::Start(int voice, uint32_t buffer, float gain, float pitch, bool loop)
{
    if (voice < 0 || voice >= static_cast<int>(m_Voices.size()) || buffer == 0 || buffer > m_BufferSeconds.size())
        return;
    m_Voices[static_cast<std::size_t>(voice)] = Voice{buffer, gain, pitch, loop, true, 0.0f};
    ++m_Starts;
}

void NullAudioBackend::Stop(int voice)
{
    if (voice >= 0 && voice < static_cast<int>(m_Voices.size()))
        m_Voices[static_cast<std::size_t>(voice)].playing = false;
}

void NullAudioBackend::SetGain(int voice, float gain)
{
    if (voice >= 0 && voice < static_cast<int>(m_Voices.size()))
        m_Voices[static_cast<std::size_t>(voice)].gain = gain;
}

bool NullAudioBackend::IsPlaying(int voice)
{
    return voice >= 0 && voice < static_cast<int>(m_Voices.size()) && m_Voices[static_cast<std::size_t>(voice)].playing;
}

void NullAudioBackend::Advance(float seconds)
{
    for (Voice& v : m_Voices)
    {
        if (!v.playing)
            continue;
        v.elapsed += seconds * v.pitch;
        // With 22050 samples at 44100 Hz the buffer lasts 0.5 s; at pitch 2, Advance(0.25) reaches
        // 0.5 and ends it. A looping voice plays until Stop.
        if (!v.loop && v.elapsed >= m_BufferSeconds[v.buffer - 1])
            v.playing = false;
    }
}
} // namespace engine
