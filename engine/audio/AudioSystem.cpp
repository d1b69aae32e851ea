/*
 * Turns play requests into backend voices and keeps their gains current. Play merges requests into
 * a fixed queue; Update advances the backend, frees finished voices, starts waiting ones, serves
 * the queue by priority and last moves the music fades. Music has two slots that swap roles, one
 * fading in while the other fades out. Prepare stamps each clip's buffer with m_Generation, so
 * Install makes every older buffer stale by raising that number. Clips are held by plain pointer
 * and must outlive their use here, or StopAll must run before they go.
 */
#include "engine/audio/Audio.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Voices 0 to 23 play effects; 24 and 25 belong to the music slots, slot i playing on
// c_MusicVoiceBase + i.
constexpr int c_MusicVoiceBase = AudioSystem::c_EffectVoices;
constexpr int c_TotalVoices = AudioSystem::c_EffectVoices + 2;
} // namespace

AudioSystem::AudioSystem() : m_Backend(std::make_unique<NullAudioBackend>())
{
    m_Backend->CreateVoices(c_TotalVoices);
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Main()
{
    static AudioSystem s_Main;
    return s_Main;
}

void AudioSystem::Install(std::unique_ptr<IAudioBackend> backend)
{
    if (!backend)
        backend = std::make_unique<NullAudioBackend>();
    for (int v = 0; v < c_TotalVoices; ++v)
        m_Backend->Stop(v);
    // The new backend gets its voices before the old one is released, and a refusal falls back to
    // the null backend, so m_Backend is never left empty.
    if (!backend->CreateVoices(c_TotalVoices))
    {
        Log::Warning(std::string("audio: the ") + backend->Name() + " backend has no voices; using the null backend");
        backend = std::make_unique<NullAudioBackend>();
        backend->CreateVoices(c_TotalVoices);
    }
    m_Backend = std::move(backend);
    ++m_Generation; // every clip's buffer belongs to the old backend
    m_Voices = {};
    m_PendingCount = 0;
    // Music keeps playing on the new backend.
    for (int i = 0; i < 2; ++i)
    {
        Music& music = m_Music[static_cast<std::size_t>(i)];
        // A fade goes on from the gain it had reached, but the loop itself is started afresh.
        if (music.playing && music.clip && Prepare(*music.clip))
            m_Backend->Start(c_MusicVoiceBase + i, music.clip->m_Buffer, MusicGainOut(music), 1.0f, true);
    }
    m_Backend->SetListenerGain(m_Suspended ? 0.0f : 1.0f);
    m_Announced = false;
}

void AudioSystem::Announce()
{
    // Once per backend, when it is first used: a backend installed only to close the last one
    // says nothing.
    if (m_Announced)
        return;
    m_Announced = true;
    Log::Info(std::string("audio: ") + m_Backend->Name() + " backend");
}

void AudioSystem::InstallDeviceOrNull()
{
    std::string error;
    std::unique_ptr<IAudioBackend> device = CreateOpenALBackend(error);
    if (!device)
        Log::Warning("audio: no sound device (" + error + "); playing silently");
    Install(std::move(device));
}

bool AudioSystem::Prepare(AudioClip& clip)
{
    Announce();
    // A failure is remembered as well: buffer 0 with the current generation returns false without
    // another try or warning until the next Install. The generation starts at 1 and a clip's at 0,
    // so a new clip is not taken for a loaded one.
    if (clip.m_BufferGeneration == m_Generation)
        return clip.m_Buffer != 0;
    const std::vector<int16_t>& samples = clip.Samples();
    clip.m_Buffer = samples.empty() ? 0 : m_Backend->CreateBuffer(samples.data(), samples.size(), clip.sampleRate);
    clip.m_BufferGeneration = m_Generation;
    if (!clip.m_Buffer)
        Log::Warning("audio: clip " + clip.GetName() + " could not be loaded", &clip);
    return clip.m_Buffer != 0;
}

void AudioSystem::Play(AudioClip& clip, const PlayParams& params)
{
    for (int i = 0; i < m_PendingCount; ++i)
    {
        Pending& p = m_Pending[static_cast<std::size_t>(i)];
        // One frame's requests for a clip merge when they would start together.
        if (p.clip == &clip && std::fabs(p.params.delay - params.delay) < 1e-3f)
        {
            // The merged request keeps the loudest volume and the highest priority; pitch, jitter,
            // spread and voice limits stay those of the first request.
            ++p.count;
            p.params.volume = std::max(p.params.volume, params.volume);
            p.params.priority = std::max(p.params.priority, params.priority);
            return;
        }
    }
    if (m_PendingCount == c_PendingCapacity)
    {
        // Full: the request replaces the lowest-priority one when it outranks it.
        auto lowest = std::min_element(m_Pending.begin(), m_Pending.end(),
                                       [](const Pending& a, const Pending& b) { return a.params.priority < b.params.priority; });
        ++m_Dropped;
        // On equal priority the request already queued stays.
        if (lowest->params.priority >= params.priority)
            return;
        *lowest = Pending{&clip, params, 1};
        return;
    }
    m_Pending[static_cast<std::size_t>(m_PendingCount++)] = Pending{&clip, params, 1};
}

float AudioSystem::NextUnit()
{
    // xorshift32: deterministic from the seed, no allocation.
    m_Random ^= m_Random << 13;
    m_Random ^= m_Random >> 17;
    m_Random ^= m_Random << 5;
    // Maps the state to -1..1: 3221225472 / 2147483648 - 1 = 0.5. A state of 0 would stay 0, hence
    // SetSeed's swap of 0 for 1.
    return static_cast<float>(m_Random) / 2147483648.0f - 1.0f;
}

// One pass finds a free voice, the clip's own oldest and the best one to take over. The clip's
// limit is judged first, so a clip at its limit replaces its own oldest voice even when others are
// free. Returns -1 when every voice is busy with a higher priority.
int AudioSystem::PickVoice(const AudioClip& clip, const PlayParams& params)
{
    int sameClip = 0;
    int oldestSame = -1;
    int free = -1;
    int victim = -1;
    for (int v = 0; v < c_EffectVoices; ++v)
    {
        const VoiceState& voice = m_Voices[static_cast<std::size_t>(v)];
        if (!voice.busy)
        {
            if (free < 0)
                free = v;
            continue;
        }
        if (voice.clip == &clip)
        {
            ++sameClip;
            if (oldestSame < 0 || voice.age > m_Voices[static_cast<std::size_t>(oldestSame)].age)
                oldestSame = v;
        }
        if (voice.priority <= params.priority)
        {
            const VoiceState* current = victim < 0 ? nullptr : &m_Voices[static_cast<std::size_t>(victim)];
            // Lowest priority goes first, then the longest playing; a waiting voice has age 0, so
            // among equals it goes last.
            if (!current || voice.priority < current->priority ||
                (voice.priority == current->priority && voice.age > current->age))
                victim = v;
        }
    }
    if (sameClip >= std::max(1, params.maxVoices))
        return oldestSame;
    return free >= 0 ? free : victim;
}

void AudioSystem::StartVoice(int v)
{
    VoiceState& voice = m_Voices[static_cast<std::size_t>(v)];
    // Play received the clip as non-const, so the cast only restores that; Prepare writes the
    // buffer fields.
    AudioClip& clip = *const_cast<AudioClip*>(voice.clip);
    if (!Prepare(clip))
    {
        voice = {};
        return;
    }
    m_Backend->Start(v, clip.m_Buffer, EffectGain(voice), voice.pitch, false);
}

void AudioSystem::Update(float deltaTime)
{
    Announce();
    deltaTime = std::max(0.0f, deltaTime);
    // Before the voices are looked at, so one that ends in this step is freed now and can serve
    // this frame's requests.
    m_Backend->Advance(deltaTime);

    // Voices: age the playing, count down the waiting, free the finished.
    for (int v = 0; v < c_EffectVoices; ++v)
    {
        VoiceState& voice = m_Voices[static_cast<std::size_t>(v)];
        if (!voice.busy)
            continue;
        // A waiting voice has not reached the backend, so the IsPlaying test below would take it
        // for finished; the continue keeps it out.
        if (voice.wait > 0.0f)
        {
            voice.wait -= deltaTime;
            if (voice.wait <= 0.0f)
            {
                voice.wait = 0.0f;
                StartVoice(v);
            }
            continue;
        }
        voice.age += deltaTime;
        if (!m_Backend->IsPlaying(v))
            voice = {};
    }

    // This frame's requests, the highest priority first.
    std::sort(m_Pending.begin(), m_Pending.begin() + m_PendingCount,
              [](const Pending& a, const Pending& b) { return a.params.priority > b.params.priority; });
    for (int i = 0; i < m_PendingCount; ++i)
    {
        Pending& request = m_Pending[static_cast<std::size_t>(i)];
        const PlayParams& p = request.params;
        const int starts = std::min(request.count, std::max(1, p.maxPerFrame));
        // A burst is a little louder than one sound, never as loud as its count.
        const float burstGain = 1.0f + 0.12f * std::log2(static_cast<float>(request.count));
        for (int k = 0; k < starts; ++k)
        {
            const int v = PickVoice(*request.clip, p);
            if (v < 0)
            {
                // Nothing frees up within this loop, so the rest of the burst is lost too. With 10
                // requests, 3 starts allowed and the second failing, 2 are counted here and 7
                // after the loop.
                m_Dropped += starts - k;
                break;
            }
            m_Backend->Stop(v);
            VoiceState& voice = m_Voices[static_cast<std::size_t>(v)];
            voice.clip = request.clip;
            voice.priority = p.priority;
            // The burst factor is 1 for one request and 1.24 for four; 500 would give about 2.08
            // and are held at 1.5.
            voice.gain = std::max(0.0f, p.volume * std::min(burstGain, 1.5f) * (1.0f + p.volumeJitter * NextUnit()));
            voice.pitch = std::max(0.05f, p.pitch * (1.0f + p.pitchJitter * NextUnit()));
            // With no delay and a spread of 0.03 a burst starts at 0, 0.03 and 0.06 s; later
            // Update calls count the waits down.
            voice.wait = p.delay + p.spread * static_cast<float>(k);
            voice.age = 0.0f;
            voice.busy = true;
            if (voice.wait <= 0.0f)
            {
                voice.wait = 0.0f;
                StartVoice(v);
            }
        }
        m_Dropped += request.count - starts;
    }
    m_PendingCount = 0;

    // Music fades.
    for (int i = 0; i < 2; ++i)
    {
        Music& music = m_Music[static_cast<std::size_t>(i)];
        if (!music.playing)
            continue;
        if (music.gain < music.target)
            music.gain = std::min(music.target, music.gain + music.rate * deltaTime);
        else if (music.gain > music.target)
            music.gain = std::max(music.target, music.gain - music.rate * deltaTime);
        // Frame times do not sum exactly to the fade's length: the last hair of it is the end.
        if (std::fabs(music.gain - music.target) < 1e-4f)
            music.gain = music.target;
        // The target is tested too, because music fading in also starts at gain 0 and must not be
        // freed.
        if (music.gain <= 0.0f && music.target <= 0.0f)
        {
            m_Backend->Stop(c_MusicVoiceBase + i);
            music = {};
            continue;
        }
        m_Backend->SetGain(c_MusicVoiceBase + i, MusicGainOut(music));
    }
}

void AudioSystem::PlayMusic(AudioClip& clip, float fade, float volume)
{
    Music& current = m_Music[static_cast<std::size_t>(m_CurrentMusic)];
    // Without a fade the rate is huge but finite: infinity times a deltaTime of 0 would be NaN.
    const float rate = fade > 0.0f ? 1.0f / fade : 1e9f;
    // Also turns back a fade-out begun by StopMusic, rising from the gain it had reached.
    if (current.playing && current.clip == &clip)
    {
        current.target = 1.0f;
        current.rate = rate;
        current.volume = volume;
        return;
    }
    if (current.playing)
    {
        current.target = 0.0f;
        current.rate = rate;
    }
    // The other slot may still be fading out and is then cut: going from A to B to C quickly, C
    // takes A's slot while B fades.
    m_CurrentMusic = 1 - m_CurrentMusic;
    Music& next = m_Music[static_cast<std::size_t>(m_CurrentMusic)];
    const int voice = c_MusicVoiceBase + m_CurrentMusic;
    m_Backend->Stop(voice);
    next = Music{&clip, fade > 0.0f ? 0.0f : 1.0f, 1.0f, rate, volume, false};
    if (!Prepare(clip))
    {
        next = {};
        return;
    }
    next.playing = true;
    m_Backend->Start(voice, clip.m_Buffer, MusicGainOut(next), 1.0f, true);
}

// Sets targets only; Update lowers the gains and stops the voices, so even a fade of 0 needs one
// more Update.
void AudioSystem::StopMusic(float fade)
{
    for (Music& music : m_Music)
    {
        if (!music.playing)
            continue;
        music.target = 0.0f;
        music.rate = fade > 0.0f ? 1.0f / fade : 1e9f;
    }
}

void AudioSystem::StopAll()
{
    for (int v = 0; v < c_TotalVoices; ++v)
        m_Backend->Stop(v);
    // Drops the clip pointers held by voices, music and queue; loaded buffers stay valid for clips
    // that live on.
    m_Voices = {};
    m_Music = {};
    m_PendingCount = 0;
}

const AudioClip* AudioSystem::CurrentMusic() const
{
    const Music& current = m_Music[static_cast<std::size_t>(m_CurrentMusic)];
    return current.playing && current.target > 0.0f ? current.clip : nullptr;
}

float AudioSystem::MusicGain(int which) const
{
    const Music& music = m_Music[static_cast<std::size_t>(which == 0 ? m_CurrentMusic : 1 - m_CurrentMusic)];
    return music.playing ? music.gain * music.volume : 0.0f;
}

float AudioSystem::EffectGain(const VoiceState& voice) const
{
    // Muting sends gain 0 but lets the voice run on, so unmuting picks the sound up where it has
    // got to.
    return m_Muted ? 0.0f : voice.gain * m_Volumes[static_cast<int>(SoundCategory::Effects)];
}

float AudioSystem::MusicGainOut(const Music& music) const
{
    // Equal power: the sum of the two loops' loudness stays level through a cross-fade.
    const float shaped = std::sin(music.gain * 1.5707963f);
    // Halfway through a fade both slots have gain 0.5, shaped to about 0.707 each, and the squares
    // add up to 1.
    return m_Muted ? 0.0f : shaped * music.volume * m_Volumes[static_cast<int>(SoundCategory::Music)];
}

void AudioSystem::ApplyGains()
{
    // Waiting voices are skipped, as their backend voice is not theirs yet; StartVoice works out
    // their gain when they begin.
    for (int v = 0; v < c_EffectVoices; ++v)
        if (m_Voices[static_cast<std::size_t>(v)].busy && m_Voices[static_cast<std::size_t>(v)].wait <= 0.0f)
            m_Backend->SetGain(v, EffectGain(m_Voices[static_cast<std::size_t>(v)]));
    for (int i = 0; i < 2; ++i)
        if (m_Music[static_cast<std::size_t>(i)].playing)
            m_Backend->SetGain(c_MusicVoiceBase + i, MusicGainOut(m_Music[static_cast<std::size_t>(i)]));
}

void AudioSystem::SetMuted(bool muted)
{
    m_Muted = muted;
    ApplyGains();
}

void AudioSystem::SetVolume(SoundCategory category, float volume)
{
    m_Volumes[static_cast<int>(category)] = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSystem::SetSuspended(bool suspended)
{
    m_Suspended = suspended;
    // Goes through the listener, so voice gains and the mute setting stay as they are; Install
    // passes the state on to a new backend.
    m_Backend->SetListenerGain(suspended ? 0.0f : 1.0f);
}
} // namespace engine
