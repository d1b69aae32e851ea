// The game heard through a real mixer: varnock play in a virtual display, a scripted press of Play
// and a charged shot, with OpenAL Soft's wave-file output driver writing what its mixer plays
// (ALSOFT_CONF names a configuration with drivers=wave). sox measures the file. The window runs at
// its display's pace, so this takes a few real seconds. Skipped, saying why, without xvfb-run or sox.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

double Stat(const std::string& stat, const std::string& label)
{
    const std::size_t at = stat.find(label);
    return at == std::string::npos ? -1.0 : std::atof(stat.c_str() + stat.find(':', at) + 1);
}

struct Heard
{
    std::string log;
    double seconds = -1.0;
    double peak = -1.0;
    double sounding = -1.0; // from the first sound to the last
};

// One scripted run with the sound and music switches stored as given.
Heard PlayAndListen(const fs::path& dir, bool sound, bool music)
{
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    std::ofstream(dir / "data" / "preferences.json")
        << "{\"entries\":{\"SoundOn\":" << (sound ? 1 : 0) << ",\"MusicOn\":" << (music ? 1 : 0)
        << "},\"format\":\"varnock-preferences\",\"version\":1}";
    // Play, then a one-second charge released into the arena.
    std::ofstream(dir / "play.txt") << "0.10 down 270 728\n0.15 up 270 728\n0.40 down 270 600\n1.40 up 270 600\n";
    const std::string command = "ALSOFT_CONF=" + (dir / "alsoft.conf").string() +
                                " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 2048x2048x24\" " + VARNOCK_EXECUTABLE +
                                " play --width 540 --height 960 --frames 180 --random 7 --data-dir " + (dir / "data").string() +
                                " --script " + (dir / "play.txt").string() + " 2>&1";
    Heard heard;
    heard.log = Shell(command);
    const std::string stat = Shell("sox '" + wav.string() + "' -n stat 2>&1");
    heard.seconds = Stat(stat, "Length (seconds)");
    heard.peak = Stat(stat, "Maximum amplitude");
    heard.sounding = Stat(Shell("sox '" + wav.string() + "' -n silence 1 0.001 0.2% reverse silence 1 0.001 0.2% reverse stat 2>&1"),
                          "Length (seconds)");
    return heard;
}
} // namespace

TEST(PlaySound, AScriptedShotIsHeardThroughTheMixerAndTheSwitchesSilenceIt)
{
    if (Shell("command -v xvfb-run").empty() || Shell("command -v sox").empty())
        GTEST_SKIP() << "xvfb-run or sox is not installed (scripts/setup.sh installs them)";
    const fs::path dir = fs::temp_directory_path() / ("varnock-play-sound-" + std::to_string(::getpid()));

    const Heard effects = PlayAndListen(dir, true, false);
    if (effects.log.find("audio: OpenAL") == std::string::npos)
        GTEST_SKIP() << "no OpenAL device opened with the wave-file driver:\n" << effects.log;
    std::printf("heard: %.2f s of output, peak %.3f, sounding %.2f s\n", effects.seconds, effects.peak, effects.sounding);
    // 180 frames at the display's rate: at least the scripted 1.4 s, and sound in them.
    EXPECT_GT(effects.seconds, 1.4) << effects.log;
    EXPECT_GT(effects.peak, 0.05) << "the button, the shot and the fight are heard";
    // The button's click (0.15 s) to the shot (released at 1.4 s, fired 0.6 s later) and the fight
    // after it: the click alone is 0.05 s long.
    EXPECT_GT(effects.sounding, 1.8) << "the shot is heard";

    const Heard silent = PlayAndListen(dir, false, false);
    EXPECT_GT(silent.seconds, 1.4) << silent.log;
    EXPECT_LT(silent.peak, 0.001) << "sound and music switched off: the mixer plays silence";
    fs::remove_all(dir);
}
