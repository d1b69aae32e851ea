/*
 * Turns a clip described in content as layers of waves and notes into 16-bit mono samples, and can
 * pack samples into a WAV file. The field checks come first, since synthesis relies on the ranges
 * they ask for. AudioClip::Samples calls Synthesise once and keeps the result; Synthesise lays
 * each layer out as tones, sizes the mix, has Render add the tones to it, then scales it to the
 * clip's peak. One noise state runs through the layers in order, so the same clip yields the same
 * samples.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

namespace engine
{
void SynthLayer::DescribeFields(TypeBuilder<SynthLayer>& t)
{
    t.Field("wave", &SynthLayer::wave);
    t.Field("start", &SynthLayer::start);
    t.Field("duration", &SynthLayer::duration);
    t.Field("frequency", &SynthLayer::frequency);
    t.Field("frequencyEnd", &SynthLayer::frequencyEnd);
    t.Field("notes", &SynthLayer::notes);
    t.Field("noteLength", &SynthLayer::noteLength);
    t.Field("volume", &SynthLayer::volume);
    t.Field("attack", &SynthLayer::attack);
    t.Field("release", &SynthLayer::release);
    t.Field("decay", &SynthLayer::decay);
    t.Field("duty", &SynthLayer::duty);
    t.Field("vibratoRate", &SynthLayer::vibratoRate);
    t.Field("vibratoDepth", &SynthLayer::vibratoDepth);
    t.Field("lowpass", &SynthLayer::lowpass);
    t.Validate([](const SynthLayer& l, Validation& v) {
        if (l.start < 0.0f)
            v.Fault("/start", "a layer starting before its clip", "0 or more seconds");
        // A negated range, so that NaN, which fails both comparisons, is a fault as well. A layer
        // with notes is timed by noteLength, so its duration is not looked at.
        if (l.notes.empty() && !(l.duration > 0.0f && l.duration <= 30.0f))
            v.Fault("/duration", "a tone of " + std::to_string(l.duration) + " s", "above 0 and at most 30 seconds");
        // Zero must not pass: Synthesise divides by this frequency to slide notes, and Render
        // divides by a tone's starting pitch.
        if (!(l.frequency > 0.0f && l.frequency < 20000.0f))
            v.Fault("/frequency", "a frequency of " + std::to_string(l.frequency) + " Hz", "above 0 and below 20000 Hz");
        if (l.frequencyEnd < 0.0f || l.frequencyEnd >= 20000.0f)
            v.Fault("/frequencyEnd", "a slide to " + std::to_string(l.frequencyEnd) + " Hz", "0 (no slide) or below 20000 Hz");
        if (!(l.volume >= 0.0f && l.volume <= 1.0f))
            v.Fault("/volume", "a layer volume of " + std::to_string(l.volume), "0 to 1");
        if (l.attack < 0.0f || l.release < 0.0f || l.decay < 0.0f)
            v.Fault("", "a negative attack, release or decay", "0 or more");
        if (!(l.duty > 0.0f && l.duty < 1.0f))
            v.Fault("/duty", "a duty of " + std::to_string(l.duty), "between 0 and 1");
        if (!l.notes.empty())
        {
            if (!(l.noteLength > 0.0f))
                v.Fault("/noteLength", "notes without a length", "above 0 seconds");
            // Splits on white space just as Synthesise does, so a word accepted here gets a pitch
            // there.
            std::istringstream words(l.notes);
            std::string word;
            while (words >> word)
                if (word != "-" && NoteFrequency(word) <= 0.0f)
                    v.Fault("/notes", "\"" + word + "\" is not a note", "note names such as C4, F#5, Bb3, or - for a rest");
        }
    });
}
VARNOCK_REGISTER_RECORD(SynthLayer, "SynthLayer");

void AudioClip::DescribeFields(TypeBuilder<AudioClip>& t)
{
    t.Field("sampleRate", &AudioClip::sampleRate);
    t.Field("length", &AudioClip::length);
    t.Field("peak", &AudioClip::peak);
    t.Field("loop", &AudioClip::loop);
    t.Field("layers", &AudioClip::layers);
    t.Validate([](const AudioClip& c, Validation& v) {
        if (c.sampleRate < 8000 || c.sampleRate > 48000)
            v.Fault("/sampleRate", "a sample rate of " + std::to_string(c.sampleRate), "8000 to 48000");
        if (!(c.peak > 0.0f && c.peak <= 1.0f))
            v.Fault("/peak", "a peak of " + std::to_string(c.peak), "above 0 and at most 1");
        if (c.layers.empty())
            v.Fault("/layers", "a clip without layers", "at least one layer");
        if (c.length < 0.0f || c.length > 60.0f)
            v.Fault("/length", "a length of " + std::to_string(c.length) + " s", "0 (to the last layer's end) to 60 seconds");
        // A loop wraps its layers around this length, so it has to be stated rather than taken
        // from the last layer's end.
        if (c.loop && c.length <= 0.0f)
            v.Fault("/length", "a loop without a length", "the loop's length in seconds");
    });
}
VARNOCK_REGISTER_ASSET(AudioClip, "AudioClip");

const std::vector<int16_t>& AudioClip::Samples() const
{
    // A flag, not an empty check: a clip that yields no samples would otherwise be synthesised on
    // each call. Fields changed later do not remake the samples.
    if (!m_Made)
    {
        m_Samples = Synthesise(*this);
        m_Made = true;
    }
    return m_Samples;
}

float AudioClip::Seconds() const
{
    return static_cast<float>(Samples().size()) / static_cast<float>(std::max(1, sampleRate));
}

// Counts semitones from A4 and doubles the pitch for every 12: C5 is 12 + 0 - 9 = 3 above, about
// 523.3 Hz; Eb3 is -12 + 3 - 9 = -18, about 155.6 Hz. The letter may be of either case.
float NoteFrequency(std::string_view name)
{
    if (name.size() < 2)
        return 0.0f;
    static constexpr int c_Semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0.0f;
    int semitone = c_Semitones[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    // Exactly one character, the octave digit, must remain. The size test comes first, so "C#" is
    // refused before anything past its end is read.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return 0.0f;
    const int octave = name[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

namespace
{
struct Tone
{
    float start = 0.0f;
    float length = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

float Wave(SynthWave wave, float phase, float duty)
{
    switch (wave)
    {
    case SynthWave::Sine:
        return std::sin(phase * 6.2831853f);
    case SynthWave::Square:
        return phase < duty ? 1.0f : -1.0f;
    case SynthWave::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case SynthWave::Saw:
        return 2.0f * phase - 1.0f;
    case SynthWave::Noise:
        break;
    }
    return 0.0f;
}

// Adds one tone on top of what the mix holds, so overlapping tones and layers sum. The mix must
// not be empty, as a loop takes the index modulo its size.
void Render(const SynthLayer& layer, const Tone& tone, int32_t rate, bool loop, std::vector<float>& mix,
            uint32_t& noiseState)
{
    const std::size_t total = mix.size();
    const float dt = 1.0f / static_cast<float>(rate);
    const int64_t first = static_cast<int64_t>(std::lround(tone.start * static_cast<float>(rate)));
    const int64_t count = static_cast<int64_t>(std::lround(tone.length * static_cast<float>(rate)));
    float phase = 0.0f;
    float noise = 0.0f;
    float filtered = 0.0f;
    // Each sample moves the filter's output by alpha of the gap to the wave: a 1000 Hz cutoff at a
    // rate of 22050 gives about 0.25. Without a cutoff alpha is 1 and the wave passes through.
    const float alpha = layer.lowpass > 0.0f ? 1.0f - std::exp(-6.2831853f * layer.lowpass * dt) : 1.0f;
    for (int64_t n = 0; n < count; ++n)
    {
        int64_t index = first + n;
        // In a loop, what runs past the end lands at the front: in a 2 s loop, a 0.3 s tone from
        // 1.9 s puts its last 0.2 s at the start. Otherwise the tone is cut.
        if (loop)
            index %= static_cast<int64_t>(total);
        else if (index >= static_cast<int64_t>(total))
            break;
        const float t = static_cast<float>(n) * dt;
        const float along = tone.length > 0.0f ? t / tone.length : 0.0f;
        // An exponential slide: pitch moves evenly in musical steps.
        float frequency = tone.from * std::pow(tone.to / tone.from, along);
        if (layer.vibratoDepth > 0.0f)
            frequency *= std::pow(2.0f, layer.vibratoDepth / 12.0f * std::sin(6.2831853f * layer.vibratoRate * t));
        const float previous = phase;
        // Phase is summed step by step rather than worked out from t, so the wave stays unbroken
        // while slide and vibrato change the frequency.
        phase += frequency * dt;
        phase -= std::floor(phase);
        float value;
        if (layer.wave == SynthWave::Noise)
        {
            // A wrapped phase draws the next random level, so the frequency sets how often the
            // noise steps. The first sample draws too, or the noise would begin silent.
            if (phase < previous || n == 0)
            {
                noiseState ^= noiseState << 13;
                noiseState ^= noiseState >> 17;
                noiseState ^= noiseState << 5;
                noise = static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
            }
            value = noise;
        }
        else
        {
            value = Wave(layer.wave, phase, layer.duty);
        }
        filtered += alpha * (value - filtered);
        // Attack and release are straight ramps and the lower one wins, so a tone shorter than
        // both together never reaches full level. Decay then multiplies the result: 10 per second
        // leaves about 37% after 0.1 s.
        float envelope = 1.0f;
        if (layer.attack > 0.0f && t < layer.attack)
            envelope = t / layer.attack;
        const float left = tone.length - t;
        if (layer.release > 0.0f && left < layer.release)
            envelope = std::min(envelope, std::max(0.0f, left / layer.release));
        if (layer.decay > 0.0f)
            envelope *= std::exp(-layer.decay * t);
        mix[static_cast<std::size_t>(index)] += filtered * envelope * layer.volume;
    }
}
} // namespace

std::vector<int16_t> Synthesise(const AudioClip& clip)
{
    const int32_t rate = std::max(1, clip.sampleRate);
    // The tones of every layer, then the clip's length.
    std::vector<std::vector<Tone>> tones(clip.layers.size());
    float end = 0.0f;
    for (std::size_t i = 0; i < clip.layers.size(); ++i)
    {
        const SynthLayer& layer = clip.layers[i];
        const float slideEnd = layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency;
        if (layer.notes.empty())
        {
            tones[i].push_back({layer.start, layer.duration, layer.frequency, slideEnd});
        }
        else
        {
            std::istringstream words(layer.notes);
            std::string word;
            float at = layer.start;
            while (words >> word)
            {
                // A rest adds no tone but still moves the time on, so a rest after the last note
                // does not lengthen the clip.
                const float f = word == "-" ? 0.0f : NoteFrequency(word);
                // The layer's frequency and slide shape every note: frequency is the note's own.
                if (f > 0.0f)
                    tones[i].push_back({at, layer.noteLength, f, f * slideEnd / layer.frequency});
                at += layer.noteLength;
            }
        }
        for (const Tone& tone : tones[i])
            end = std::max(end, tone.start + tone.length);
    }
    const float seconds = clip.length > 0.0f ? clip.length : end;
    std::vector<float> mix(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f);
    if (mix.empty())
        return {};
    // Fixed, so a clip sounds the same every time, and not 0, which the shifts in Render could
    // never leave.
    uint32_t noiseState = 0x1234567u;
    for (std::size_t i = 0; i < clip.layers.size(); ++i)
        for (const Tone& tone : tones[i])
            Render(clip.layers[i], tone, rate, clip.loop, mix, noiseState);

    float loudest = 0.0f;
    for (float s : mix)
        loudest = std::max(loudest, std::fabs(s));
    // Quiet mixes are raised and loud ones lowered: a peak of 0.5 over a loudest sample of 2
    // scales by 0.25. Total silence gets 0 rather than a division by zero.
    const float scale = loudest > 0.0f ? clip.peak / loudest : 0.0f;
    std::vector<int16_t> samples(mix.size());
    for (std::size_t n = 0; n < mix.size(); ++n)
        samples[n] = static_cast<int16_t>(std::lround(std::clamp(mix[n] * scale, -1.0f, 1.0f) * 32767.0f));
    return samples;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int32_t sampleRate)
{
    // The file is sized once, header and samples, and written in place: every byte written has
    // its room already.
    constexpr std::size_t kHeaderBytes = 44;
    const std::size_t sampleBytes = samples.size() * 2;
    const uint32_t bytes = static_cast<uint32_t>(sampleBytes);
    std::vector<uint8_t> out(kHeaderBytes + sampleBytes);
    std::size_t at = 0;
    auto u32 = [&out, &at](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto u16 = [&out, &at](uint16_t v) {
        out[at++] = static_cast<uint8_t>(v);
        out[at++] = static_cast<uint8_t>(v >> 8);
    };
    auto tag = [&out, &at](const char (&t)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // Counts what follows this field, the file less 8 bytes: one second at 22050 Hz has 44100
    // sample bytes, so 44136 here in a file of 44144.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}
} // namespace engine

// Content names a wave by these strings. A new wave needs an entry here and a case in Wave, which
// otherwise gives silence.
VARNOCK_REGISTER_ENUM(engine::SynthWave, {"Sine", engine::SynthWave::Sine}, {"Square", engine::SynthWave::Square},
                      {"Triangle", engine::SynthWave::Triangle}, {"Saw", engine::SynthWave::Saw},
                      {"Noise", engine::SynthWave::Noise});
