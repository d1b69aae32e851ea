// The synthesiser: note names, clip lengths, the level the mix is scaled to, loops that wrap.

#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace engine;

// Renders small clips through the synthesiser and checks the numbers that come out: note pitch,
// clip length, peak level, silence in a rest and the wrapped tail of a loop. A clip is a list of
// layers plus a few settings, and Samples() turns it into 16-bit values that the tests scan. The
// WAV tests skip the clip, hand samples straight to EncodeWav and read the bytes back at fixed
// offsets.
TEST(Synth, NoteNamesGiveEqualTemperedFrequencies)
{
    struct Case
    {
        const char* name;
        float hz;
    };
    // Pitch is counted in semitones from A4: C4 lies nine below, so 440 * 2^(-9/12) = 261.626 Hz.
    // An unknown letter, a missing or too long octave and a bare dash all give 0.
    const Case cases[] = {{"A4", 440.0f}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Bb3", 233.082f},
                          {"E6", 1318.51f}, {"H4", 0.0f}, {"C", 0.0f}, {"C44", 0.0f}, {"-", 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}

TEST(Synth, AClipLastsToItsLastLayerAndPeaksAtItsLevel)
{
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.peak = 0.4f;
    SynthLayer tone;
    tone.wave = SynthWave::Square;
    tone.duration = 0.1f;
    SynthLayer notes;
    notes.wave = SynthWave::Triangle;
    notes.start = 0.05f;
    // Three slots of 0.1 s starting at 0.05 s: C5 until 0.15 s, a rest until 0.25 s, E5 until 0.35
    // s, which is the clip length expected below.
    notes.notes = "C5 - E5";
    notes.noteLength = 0.1f;
    clip.layers = {tone, notes};
    const std::vector<int16_t>& samples = clip.Samples();
    EXPECT_NEAR(clip.Seconds(), 0.35f, 1e-3f);
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak / 32767.0f, 0.4f, 1e-3f);
    // The rest is silent: between the first note's end (0.15 s) and the third's start (0.25 s).
    int restPeak = 0;
    // Stays 0.01 s clear of both notes, so rounding of their edges to whole samples cannot fail
    // the check.
    for (std::size_t n = static_cast<std::size_t>(0.16f * 22050); n < static_cast<std::size_t>(0.24f * 22050); ++n)
        restPeak = std::max(restPeak, std::abs(static_cast<int>(samples[n])));
    EXPECT_EQ(restPeak, 0);
}

TEST(Synth, ALoopWrapsItsTailToTheStartAndKeepsItsLength)
{
    AudioClip clip;
    clip.loop = true;
    clip.length = 1.0f;
    SynthLayer tail;
    tail.wave = SynthWave::Sine;
    tail.start = 0.9f;
    tail.duration = 0.2f;
    // Without a release the tone spans 0.9 s to 1.1 s, so its last 0.1 s lies past the one-second
    // loop.
    tail.release = 0.0f;
    clip.layers = {tail};
    const std::vector<int16_t>& samples = clip.Samples();
    ASSERT_EQ(samples.size(), 22050u);
    int head = 0;
    // The first 1102 samples, about 0.05 s, fall inside the wrapped part.
    for (std::size_t n = 0; n < 22050 / 20; ++n)
        head = std::max(head, std::abs(static_cast<int>(samples[n])));
    EXPECT_GT(head, 1000) << "the note running past the end sounds at the loop's start";
}

TEST(Synth, WavFilesHoldTheSamplesAfterAFortyFourByteHeader)
{
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767};
    const std::vector<uint8_t> wav = EncodeWav(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050 & 0xFFFF);
    // The second sample starts at 44 + 2 = 46, low byte first.
    EXPECT_EQ(static_cast<int16_t>(wav[46] | (wav[47] << 8)), 1000);
}

// Every field of the header, little-endian, for no samples and for a few.
TEST(Synth, WavHeadersDescribeMonoSixteenBitPcmAndTheirSizes)
{
    for (const std::vector<int16_t>& samples : {std::vector<int16_t>{}, std::vector<int16_t>{7, -7, 300}})
    {
        SCOPED_TRACE(samples.size());
        const std::vector<uint8_t> wav = EncodeWav(samples, 44100);
        const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
        ASSERT_EQ(wav.size(), 44u + data);
        // The top byte is widened before its shift, since shifting a large byte by 24 would reach
        // the sign bit of an int.
        auto u32 = [&](std::size_t at) {
            return static_cast<uint32_t>(wav[at] | (wav[at + 1] << 8) | (wav[at + 2] << 16)) |
                   (static_cast<uint32_t>(wav[at + 3]) << 24);
        };
        auto u16 = [&](std::size_t at) { return static_cast<uint32_t>(wav[at] | (wav[at + 1] << 8)); };
        auto tag = [&](std::size_t at) { return std::string(wav.begin() + at, wav.begin() + at + 4); };
        EXPECT_EQ(tag(0), "RIFF");
        // The RIFF size leaves out its own tag and size field: three samples give 44 + 6 - 8 = 42.
        EXPECT_EQ(u32(4), 36u + data);
        EXPECT_EQ(tag(8), "WAVE");
        EXPECT_EQ(tag(12), "fmt ");
        EXPECT_EQ(u32(16), 16u);
        EXPECT_EQ(u16(20), 1u); // PCM
        EXPECT_EQ(u16(22), 1u); // mono
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u32(28), 88200u); // bytes a second
        EXPECT_EQ(u16(32), 2u);     // bytes a frame
        EXPECT_EQ(u16(34), 16u);    // bits a sample
        EXPECT_EQ(tag(36), "data");
        EXPECT_EQ(u32(40), data);
        for (std::size_t n = 0; n < samples.size(); ++n)
            EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * n)), samples[n]);
    }
}
