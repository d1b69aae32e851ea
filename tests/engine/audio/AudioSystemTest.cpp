// The voice pool, bursts, priorities, music cross-fades and volumes, on the null backend (which
// keeps time as a device would: a voice ends after its clip's length over its pitch).

#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;

namespace
{
// A clip of one 440 Hz sine layer. A loop states its length outright; a one-shot leaves length at
// 0 and has its time only in the layer's duration. Tests may give several clips the same name, as
// they tell them apart by address.
AudioClip MakeClip(const char* name, float seconds, bool loop = false)
{
    AudioClip clip;
    clip.SetName(name);
    clip.loop = loop;
    clip.length = loop ? seconds : 0.0f;
    SynthLayer tone;
    tone.wave = SynthWave::Sine;
    tone.duration = seconds;
    tone.frequency = 440.0f;
    clip.layers.push_back(tone);
    return clip;
}

// Gives each test a fresh AudioSystem on a null backend, with a view of both sides: what the
// system believes (EffectVoices, MusicGain) and what the device was told (null->Voices).
class AudioSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves backend empty. The audio system owns the object from
        // then on, so this pointer is good only while that backend stays installed.
        null = backend.get();
        audio.Install(std::move(backend));
        // A fixed seed makes the pitch jitter the same on every run.
        audio.SetSeed(7);
    }

    // Counts the voices held by this very clip. A voice that still waits for its turn in a burst
    // is busy too, so this can exceed the number started on the device.
    int BusyWith(const AudioClip& clip) const
    {
        const auto& voices = audio.EffectVoices();
        return static_cast<int>(std::count_if(voices.begin(), voices.end(), [&](const AudioSystem::VoiceState& v) {
            return v.busy && v.clip == &clip;
        }));
    }
    // The music voices come after the effect voices in the backend. The slot is a fixed place
    // there, unlike the index of MusicGain, where 0 is the current loop and 1 the one fading out.
    const NullAudioBackend::Voice& MusicVoice(int slot) const { return null->Voices()[AudioSystem::c_EffectVoices + slot]; }

    AudioSystem audio;
    NullAudioBackend* null = nullptr;
};
} // namespace

TEST_F(AudioSystemTest, BurstOfFiveHundredInOneFramePlaysAFewSpreadJitteredVoices)
{
    AudioClip pop = MakeClip("Pop", 0.08f);
    PlayParams params;
    params.maxPerFrame = 3;
    params.maxVoices = 6;
    params.spread = 0.03f;
    params.pitchJitter = 0.15f;
    for (int i = 0; i < 500; ++i)
        audio.Play(pop, params);
    // Requests are settled here, not in Play: of the 500, maxPerFrame lets 3 through and the other
    // 497 count as dropped.
    audio.Update(1.0f / 60.0f);

    ASSERT_EQ(BusyWith(pop), 3);
    std::vector<float> waits;
    std::set<float> pitches;
    for (const AudioSystem::VoiceState& v : audio.EffectVoices())
        if (v.busy)
        {
            waits.push_back(v.wait);
            pitches.insert(v.pitch);
            EXPECT_LE(std::fabs(v.pitch - 1.0f), 0.15f + 1e-6f);
        }
    std::sort(waits.begin(), waits.end());
    // Voice n of the burst waits n times the spread: 0, 0.03 and 0.06 s.
    EXPECT_FLOAT_EQ(waits[0], 0.0f);
    EXPECT_NEAR(waits[1], 0.03f, 1e-6f);
    EXPECT_NEAR(waits[2], 0.06f, 1e-6f);
    EXPECT_EQ(pitches.size(), 3u) << "each pop of a burst has its own pitch";
    EXPECT_EQ(null->StartCount(), 1) << "the later pops of the burst wait their turn";
    EXPECT_EQ(audio.DroppedRequests(), 497);

    // The spread voices start in the next frames, and the burst is over when they end.
    for (int f = 0; f < 5; ++f)
        audio.Update(1.0f / 60.0f);
    // Five frames are about 0.083 s, past the longest wait of 0.06 s.
    EXPECT_EQ(null->StartCount(), 3);
    for (int f = 0; f < 30; ++f)
        audio.Update(1.0f / 60.0f);
    // The last pop ends by about 0.154 s even at the lowest pitch (0.06 + 0.08 / 0.85), well
    // within these 30 frames.
    EXPECT_EQ(BusyWith(pop), 0);
}

TEST_F(AudioSystemTest, AClipNeverHoldsMoreThanItsVoicesAcrossFrames)
{
    AudioClip pop = MakeClip("Pop", 1.0f);
    PlayParams params;
    params.maxPerFrame = 3;
    params.maxVoices = 4;
    params.spread = 0.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        for (int i = 0; i < 100; ++i)
            audio.Play(pop, params);
        audio.Update(1.0f / 60.0f);
        // Three voices after the first frame, then four: the second frame has room for only one
        // more. The clip is long enough that none ends during the ten frames.
        EXPECT_EQ(BusyWith(pop), std::min(4, 3 * (frame + 1))) << "frame " << frame;
    }
}

TEST_F(AudioSystemTest, AFullPoolGivesTheLowestPriorityVoiceToAHigherRequestOnly)
{
    // 24 different long clips of priority 1 fill the pool.
    std::vector<AudioClip> fillers;
    // Voices refer to clips by address, so the vector must not reallocate while it is filled.
    fillers.reserve(AudioSystem::c_EffectVoices);
    for (int i = 0; i < AudioSystem::c_EffectVoices; ++i)
        fillers.push_back(MakeClip("Filler", 2.0f));
    PlayParams low;
    low.priority = 1;
    for (int i = 0; i < AudioSystem::c_EffectVoices; ++i)
    {
        audio.Play(fillers[static_cast<std::size_t>(i)], low);
        // One request per update gives each filler its own age. All of this takes 0.24 s, so no 2
        // s filler ends by itself and frees a voice.
        audio.Update(0.01f); // the first filler is the oldest
    }
    AudioClip win = MakeClip("Win", 1.0f);
    AudioClip pop = MakeClip("Pop", 0.1f);
    struct Case
    {
        const char* what;
        AudioClip* clip;
        int32_t priority;
        bool plays;
    };
    // The order matters, as each case starts from the pool the last one left. The drop changes
    // nothing, Win then takes filler 0, and Pop takes filler 1, by then the oldest of priority 1.
    const Case cases[] = {
        {"a lower priority is dropped", &pop, 0, false},
        {"a higher priority takes the oldest lowest voice", &win, 9, true},
        {"an equal priority takes the oldest of its rank", &pop, 1, true},
    };
    for (const Case& c : cases)
    {
        // The counter runs on through the test, so each case compares against its value before the
        // request.
        const int64_t dropped = audio.DroppedRequests();
        PlayParams p;
        p.priority = c.priority;
        audio.Play(*c.clip, p);
        audio.Update(0.01f);
        EXPECT_EQ(BusyWith(*c.clip) == 1, c.plays) << c.what;
        // Only a refused request counts as dropped; the voice that gives way does not.
        EXPECT_EQ(audio.DroppedRequests() - dropped, c.plays ? 0 : 1) << c.what;
    }
    // The two that played replaced the two oldest fillers.
    EXPECT_EQ(BusyWith(fillers[0]), 0);
    EXPECT_EQ(BusyWith(fillers[1]), 0);
    // The next oldest filler is untouched, so each request took one voice and no more.
    EXPECT_EQ(BusyWith(fillers[2]), 1);
}

TEST_F(AudioSystemTest, MusicCrossFadesWithEqualPowerOverItsFadeTime)
{
    AudioClip menu = MakeClip("Menu", 4.0f, true);
    AudioClip play = MakeClip("Play", 4.0f, true);
    // A fade time of 0 brings the loop to full gain without a fade.
    audio.PlayMusic(menu, 0.0f);
    audio.Update(0.5f);
    ASSERT_EQ(audio.CurrentMusic(), &menu);
    EXPECT_FLOAT_EQ(audio.MusicGain(0), 1.0f);

    audio.PlayMusic(play, 1.0f);
    struct Step
    {
        float after; // seconds since the cross-fade began
        float in;    // the new loop's place along the fade
        float out;
        bool oldPlaying;
    };
    // MusicGain moves linearly, so in and out add up to 1 at each step; the equal-power curve is
    // applied only to the gain the device gets.
    const Step steps[] = {{0.25f, 0.25f, 0.75f, true}, {0.5f, 0.5f, 0.5f, true}, {0.75f, 0.75f, 0.25f, true}, {1.0f, 1.0f, 0.0f, false}};
    float t = 0.0f;
    for (const Step& s : steps)
    {
        // Frames of 1/60 s, like a host, up to the step's time.
        while (t + 1e-4f < s.after)
        {
            // The last frame is cut short to land on the step's time. The small tolerance in the
            // loop condition keeps rounding in t from adding one more tiny frame.
            const float dt = std::min(1.0f / 60.0f, s.after - t);
            audio.Update(dt);
            t += dt;
        }
        EXPECT_NEAR(audio.MusicGain(0), s.in, 1e-3f) << "at " << s.after;
        EXPECT_NEAR(audio.MusicGain(1), s.out, 1e-3f) << "at " << s.after;
        // The new loop is the current one from the start of the fade, not from its end.
        EXPECT_EQ(audio.CurrentMusic(), &play);
    }
    // The device hears the equal-power shape: half-way both loops are at sin(45°), and the old
    // one stops at the end of the fade.
    int oldSlot = -1;
    // The loops may be in either slot, so the one no longer playing is taken as the old one; the
    // other must have reached full gain.
    for (int slot = 0; slot < 2; ++slot)
        if (null->Voices()[AudioSystem::c_EffectVoices + slot].playing)
            EXPECT_NEAR(MusicVoice(slot).gain, 1.0f, 1e-3f);
        else
            oldSlot = slot;
    EXPECT_GE(oldSlot, 0) << "the old loop stopped";

    // Asking for the loop already playing changes nothing.
    const int64_t starts = null->StartCount();
    audio.PlayMusic(play, 1.0f);
    audio.Update(0.1f);
    // A restart of the loop would raise the start count.
    EXPECT_EQ(null->StartCount(), starts);
}

TEST_F(AudioSystemTest, HalfWayThroughACrossFadeBothLoopsSoundAtEqualPower)
{
    AudioClip a = MakeClip("A", 4.0f, true);
    AudioClip b = MakeClip("B", 4.0f, true);
    audio.PlayMusic(a, 0.0f);
    audio.PlayMusic(b, 2.0f);
    // 60 frames are 1 s, half of the 2 s fade.
    for (int f = 0; f < 60; ++f)
        audio.Update(1.0f / 60.0f);
    // sin(45°) is about 0.707, and the squares of two such gains add up to 1, so the power stays
    // level. A linear fade would give 0.5 for each loop. As both gains are equal here, it doesn't
    // matter which slot holds which loop.
    const float expected = std::sin(0.5f * 1.5707963f);
    EXPECT_NEAR(MusicVoice(0).gain, expected, 2e-3f);
    EXPECT_NEAR(MusicVoice(1).gain, expected, 2e-3f);
}

TEST_F(AudioSystemTest, MuteAndCategoryVolumesReachPlayingAndLaterVoices)
{
    AudioClip pop = MakeClip("Pop", 5.0f);
    AudioClip loop = MakeClip("Loop", 4.0f, true);
    audio.PlayMusic(loop, 0.0f, 0.5f);
    PlayParams p;
    p.volume = 0.8f;
    audio.Play(pop, p);
    audio.Update(0.01f);
    int popVoice = -1;
    // Pop is the only effect so far, so the busy voice is its own. The same index serves for the
    // backend, whose effect voices come first.
    for (int v = 0; v < AudioSystem::c_EffectVoices; ++v)
        if (audio.EffectVoices()[static_cast<std::size_t>(v)].busy)
            popVoice = v;
    ASSERT_GE(popVoice, 0);
    const int musicVoice = null->Voices()[AudioSystem::c_EffectVoices].playing ? AudioSystem::c_EffectVoices : AudioSystem::c_EffectVoices + 1;

    struct Case
    {
        bool muted;
        float effects;
        float music;
    };
    const Case cases[] = {{false, 1.0f, 1.0f}, {false, 0.0f, 1.0f}, {false, 1.0f, 0.0f}, {false, 0.5f, 0.25f}, {true, 1.0f, 1.0f}};
    std::vector<AudioClip> later;
    // Keeps the earlier clips at their addresses while voices still refer to them.
    later.reserve(std::size(cases));
    for (const Case& c : cases)
    {
        audio.SetMuted(c.muted);
        audio.SetVolume(SoundCategory::Effects, c.effects);
        audio.SetVolume(SoundCategory::Music, c.music);
        const float mute = c.muted ? 0.0f : 1.0f;
        // There is no Update between the setters and this check: a new volume must reach playing
        // voices at once. With effects at 0.5 the pop is at 0.8 * 0.5 = 0.4, and with music at
        // 0.25 the loop is at 0.125.
        EXPECT_NEAR(null->Voices()[static_cast<std::size_t>(popVoice)].gain, 0.8f * c.effects * mute, 1e-5f);
        EXPECT_NEAR(null->Voices()[static_cast<std::size_t>(musicVoice)].gain, 0.5f * c.music * mute, 1e-5f);
        // A voice started now gets the same.
        later.push_back(MakeClip("Later", 0.5f));
        PlayParams q;
        q.volume = 0.6f;
        audio.Play(later.back(), q);
        // Starts the new voice without letting time pass, so no voice ends between the cases.
        audio.Update(0.0f);
        int found = 0;
        for (int v = 0; v < AudioSystem::c_EffectVoices; ++v)
            if (audio.EffectVoices()[static_cast<std::size_t>(v)].clip == &later.back())
            {
                ++found;
                EXPECT_NEAR(null->Voices()[static_cast<std::size_t>(v)].gain, 0.6f * c.effects * mute, 1e-5f);
            }
        // Without this, a clip that got no voice would pass, as the gain check above would never
        // run.
        EXPECT_EQ(found, 1);
    }
}

// Suspending acts on the listener, over all voices at once, and takes effect without an Update.
TEST_F(AudioSystemTest, ABackgroundPageSilencesTheListenerUntilResumed)
{
    audio.SetSuspended(true);
    EXPECT_FLOAT_EQ(null->ListenerGain(), 0.0f);
    audio.SetSuspended(false);
    EXPECT_FLOAT_EQ(null->ListenerGain(), 1.0f);
}
