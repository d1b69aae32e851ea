// The real mixer: the shipped shot played through OpenAL Soft, whose wave-file output driver writes
// what the mixer plays (ALSOFT_CONF names a configuration with drivers=wave). sox measures the file:
// it must hold sound, as long as the shot. This test runs at the mixer's own pace (real time, well
// under a second); it is skipped, saying why, when no device opens or sox is missing.

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace
{
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// A value of `sox FILE -n stat`, or -1.
double Stat(const std::string& stat, const std::string& label)
{
    const std::size_t at = stat.find(label);
    if (at == std::string::npos)
        return -1.0;
    return std::atof(stat.c_str() + stat.find(':', at) + 1);
}
} // namespace

TEST(OpenALWave, TheShippedShotReachesTheMixerOutputAtItsLength)
{
    if (Shell("command -v sox").empty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it): the output cannot be measured";
    const fs::path folder = fs::temp_directory_path() / ("varnock-audio-wave-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path out = folder / "out.wav";
    {
        std::ofstream conf(folder / "alsoft.conf");
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << out.string() << "\n";
    }
    ::setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);

    std::ifstream in(fs::path(VARNOCK_SOURCE_DIR) / "content/assets/audio/Shot.json");
    std::stringstream text;
    text << in.rdbuf();
    AssetDatabase content;
    ASSERT_TRUE(content.LoadFiles({{"assets/audio/Shot.json", text.str()}}).empty());
    AudioClip* shot = content.Find<AudioClip>("Shot");
    ASSERT_NE(shot, nullptr);

    {
        AudioSystem audio;
        std::string error;
        std::unique_ptr<IAudioBackend> device = CreateOpenALBackend(error);
        if (!device)
        {
            fs::remove_all(folder);
            GTEST_SKIP() << "no OpenAL device opens with the wave-file driver: " << error;
        }
        audio.Install(std::move(device));
        // A little silence, the shot, and silence after it, as a frame loop would drive it.
        const auto step = std::chrono::milliseconds(10);
        for (int i = 0; i < 10; ++i)
        {
            audio.Update(0.01f);
            std::this_thread::sleep_for(step);
        }
        audio.Play(*shot);
        bool started = false;
        for (int i = 0; i < 300; ++i)
        {
            audio.Update(0.01f);
            const bool busy = audio.EffectVoices()[0].busy;
            started = started || busy;
            if (started && !busy)
                break;
            std::this_thread::sleep_for(step);
        }
        EXPECT_TRUE(started);
        for (int i = 0; i < 15; ++i)
        {
            audio.Update(0.01f);
            std::this_thread::sleep_for(step);
        }
        audio.Install(nullptr); // closing the device completes the file
    }
    ASSERT_TRUE(fs::exists(out));

    const std::string whole = Shell("sox '" + out.string() + "' -n stat 2>&1");
    const double seconds = Stat(whole, "Length (seconds)");
    const double peak = Stat(whole, "Maximum amplitude");
    const double rms = Stat(whole, "RMS     amplitude");
    // The sounding part alone: leading and trailing silence trimmed.
    const std::string sounding = Shell("sox '" + out.string() + "' -n silence 1 0.001 0.5% reverse silence 1 0.001 0.5% reverse stat 2>&1");
    const double soundingSeconds = Stat(sounding, "Length (seconds)");
    std::printf("wave output: %.3f s, peak %.3f, rms %.4f; sounding %.3f s (the shot is %.3f s)\n", seconds, peak, rms,
                soundingSeconds, shot->Seconds());

    EXPECT_GT(seconds, shot->Seconds()) << whole;
    EXPECT_GT(peak, 0.1) << "the shot is heard, not silence";
    EXPECT_GT(rms, 0.005);
    EXPECT_NEAR(soundingSeconds, shot->Seconds(), 0.04) << sounding;
    fs::remove_all(folder);
}
