#pragma once
// Sound: clips synthesised from content, one-shot voices from a fixed pool, looping music with a
// cross-fade, per-category volumes and a master mute, behind a backend (OpenAL — OpenAL Soft
// natively, emscripten's OpenAL on WebAudio in the browser — or a null backend for headless runs).
//
//   AudioSystem& audio = AudioSystem::Main();          // the process-wide system (null backend until a host installs one)
//   audio.Install(CreateOpenALBackend(error));         // the window and the browser
//   audio.Play(*clip, {.volume = 0.6f, .priority = 2, .pitchJitter = 0.08f});
//   audio.PlayMusic(*loop, 1.0f);                      // cross-fades from what plays now
//   audio.Update(Time::unscaledDeltaTime());           // once a frame: starts queued plays, runs fades
//
// Play only queues a request; Update turns the frame's requests into voices. Requests for one clip
// in one frame merge: a burst of 500 pops starts at most `maxPerFrame` voices, spread `spread`
// seconds apart with their own pitch and volume jitter, slightly louder than a single pop. A clip
// never holds more than `maxVoices` voices at once (its oldest is replaced); when the pool is full
// a request takes the quietest-priority voice whose priority is not above its own, or is dropped.
// After the first play of each clip (its samples made and handed to the backend) nothing allocates.

#include "engine/assets/Assets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
// ---------------------------------------------------------------------------------------------
// Clips: content describes a sound as layers of oscillators and noise with envelopes; the samples
// (16-bit mono) are synthesised the first time the clip is used.

enum class SynthWave
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise,
};

// One voice of a clip: a wave played as one tone (frequency → frequencyEnd over `duration`) or as
// a sequence of notes ("C5 E5 G5 - C6", "-" a rest, each `noteLength` long).
struct SynthLayer
{
    VARNOCK_FIELDS(SynthLayer);

public:
    SynthWave wave = SynthWave::Square;
    float start = 0.0f;         // seconds into the clip
    float duration = 0.1f;      // a tone's length; ignored when `notes` are given
    float frequency = 440.0f;   // Hz (noise: the rate its random steps change)
    float frequencyEnd = 0.0f;  // the slide's end; 0 keeps `frequency`
    std::string notes;          // note names; empty plays one tone
    float noteLength = 0.125f;  // seconds per note
    float volume = 1.0f;
    float attack = 0.005f;      // seconds of rise at each tone's start
    float release = 0.05f;      // seconds of fall at each tone's end
    float decay = 0.0f;         // above 0: exponential fall over the tone, per second
    float duty = 0.5f;          // square: the high part of a period
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float lowpass = 0.0f;       // above 0: a one-pole low-pass at this cutoff (Hz) softens the edges
};

class AudioClip : public Asset
{
    VARNOCK_FIELDS(AudioClip);

public:
    int32_t sampleRate = 22050;
    float length = 0.0f;       // seconds; 0 ends with the last layer
    float peak = 0.5f;         // the mix is scaled so its loudest sample is this (0..1]
    bool loop = false;         // music: the layers wrap around the clip's length
    std::vector<SynthLayer> layers;

    // The synthesised samples (made on first call).
    const std::vector<int16_t>& Samples() const;
    float Seconds() const;

    // The backend's buffer of this clip (kept by the AudioSystem).
    uint32_t m_Buffer = 0;
    uint32_t m_BufferGeneration = 0;

private:
    mutable std::vector<int16_t> m_Samples;
    mutable bool m_Made = false;
};

// Synthesises `clip`'s layers into 16-bit samples.
std::vector<int16_t> Synthesise(const AudioClip& clip);
// The frequency of a note name ("A4" = 440, "C#5", "Eb3"); 0 when it is not one.
float NoteFrequency(std::string_view name);
// A RIFF/WAVE file (16-bit PCM mono) of `samples`.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int32_t sampleRate);

// ---------------------------------------------------------------------------------------------
// Backends: a pool of voices (sources) and buffers of samples.

class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;
    virtual const char* Name() const = 0;
    // Creates `voices` voices; false when they cannot be had.
    virtual bool CreateVoices(int voices) = 0;
    // A buffer of mono 16-bit samples; 0 when it cannot be made.
    virtual uint32_t CreateBuffer(const int16_t* samples, std::size_t count, int32_t sampleRate) = 0;
    virtual void Start(int voice, uint32_t buffer, float gain, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual bool IsPlaying(int voice) = 0;
    // The listener's overall gain (0 silences everything).
    virtual void SetListenerGain(float gain) = 0;
    // Time passing for a backend without a mixer of its own.
    virtual void Advance(float) {}
};

// Plays nothing, but keeps time: a voice plays for its clip's length over its pitch, so tests and
// headless runs see voices start, end and be replaced as they would with a device.
class NullAudioBackend : public IAudioBackend
{
public:
    struct Voice
    {
        uint32_t buffer = 0;
        float gain = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        float elapsed = 0.0f;
    };

    const char* Name() const override { return "null"; }
    bool CreateVoices(int voices) override;
    uint32_t CreateBuffer(const int16_t* samples, std::size_t count, int32_t sampleRate) override;
    void Start(int voice, uint32_t buffer, float gain, float pitch, bool loop) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) override;
    void SetListenerGain(float gain) override { m_ListenerGain = gain; }
    void Advance(float seconds) override;

    const std::vector<Voice>& Voices() const { return m_Voices; }
    float ListenerGain() const { return m_ListenerGain; }
    int64_t StartCount() const { return m_Starts; }

private:
    std::vector<Voice> m_Voices;
    std::vector<float> m_BufferSeconds; // by buffer id - 1
    float m_ListenerGain = 1.0f;
    int64_t m_Starts = 0;
};

// OpenAL's default device; null (with `error` saying why) when no device opens.
std::unique_ptr<IAudioBackend> CreateOpenALBackend(std::string& error);

// ---------------------------------------------------------------------------------------------

enum class SoundCategory
{
    Effects,
    Music,
};

struct PlayParams
{
    float volume = 1.0f;
    float pitch = 1.0f;
    int32_t priority = 0;       // higher wins a voice
    float volumeJitter = 0.0f;  // ± fraction of the volume
    float pitchJitter = 0.0f;   // ± fraction of the pitch
    float delay = 0.0f;         // seconds before it starts
    int32_t maxPerFrame = 3;    // voices one frame's requests for the clip may start
    int32_t maxVoices = 4;      // voices the clip may hold at once
    float spread = 0.03f;       // seconds between the voices of one frame's burst
};

class AudioSystem
{
public:
    static constexpr int c_EffectVoices = 24;
    static constexpr int c_PendingCapacity = 64;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The process-wide system; it starts on the null backend.
    static AudioSystem& Main();

    // Replaces the backend (null installs the null backend), stopping everything. The backend in
    // use is logged once, when it is first used.
    void Install(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& Backend() const { return *m_Backend; }
    // The OpenAL device when one opens, else null with a warning.
    void InstallDeviceOrNull();

    // Makes the clip's samples and buffer now (else its first play does).
    bool Prepare(AudioClip& clip);

    void Play(AudioClip& clip, const PlayParams& params = {});
    // Cross-fades to `clip` over `fade` seconds; the same clip already playing keeps playing.
    void PlayMusic(AudioClip& clip, float fade = 1.0f, float volume = 1.0f);
    void StopMusic(float fade = 1.0f);
    // Stops every voice and forgets every clip at once (their content is going away).
    void StopAll();
    const AudioClip* CurrentMusic() const;

    // Real seconds since the last call: queued plays start, fades move.
    void Update(float deltaTime);

    void SetMuted(bool muted);
    bool Muted() const { return m_Muted; }
    void SetVolume(SoundCategory category, float volume);
    float Volume(SoundCategory category) const { return m_Volumes[static_cast<int>(category)]; }
    // A page in the background: silent until resumed.
    void SetSuspended(bool suspended);
    bool Suspended() const { return m_Suspended; }
    void SetSeed(uint32_t seed) { m_Random = seed ? seed : 1u; }

    // What the voices hold now (tests and the debug overlay).
    struct VoiceState
    {
        const AudioClip* clip = nullptr;
        int32_t priority = 0;
        float gain = 0.0f; // before category volume and mute
        float pitch = 1.0f;
        float wait = 0.0f;  // seconds until it starts
        float age = 0.0f;   // seconds since it started
        bool busy = false;
    };
    const std::array<VoiceState, c_EffectVoices>& EffectVoices() const { return m_Voices; }
    // The music voices' gains (before category volume and mute), the current one first.
    float MusicGain(int which) const;
    int64_t DroppedRequests() const { return m_Dropped; }

private:
    struct Pending
    {
        AudioClip* clip = nullptr;
        PlayParams params;
        int32_t count = 0;
    };
    struct Music
    {
        AudioClip* clip = nullptr;
        float gain = 0.0f;    // 0..1 along the fade
        float target = 0.0f;
        float rate = 0.0f;    // gain per second
        float volume = 1.0f;
        bool playing = false;
    };

    void Announce();
    float NextUnit(); // -1..1
    int PickVoice(const AudioClip& clip, const PlayParams& params);
    void StartVoice(int voice);
    void ApplyGains();
    float EffectGain(const VoiceState& voice) const;
    float MusicGainOut(const Music& music) const;

    std::unique_ptr<IAudioBackend> m_Backend;
    uint32_t m_Generation = 1;
    std::array<VoiceState, c_EffectVoices> m_Voices{};
    std::array<Pending, c_PendingCapacity> m_Pending{};
    int m_PendingCount = 0;
    std::array<Music, 2> m_Music{}; // [m_CurrentMusic] fades in, the other out
    int m_CurrentMusic = 0;
    std::array<float, 2> m_Volumes{1.0f, 1.0f};
    bool m_Muted = false;
    bool m_Suspended = false;
    uint32_t m_Random = 0x9E3779B9u;
    int64_t m_Dropped = 0;
    bool m_Announced = false;
};
} // namespace engine
