// varnock-sounds CONTENT OUT: synthesises every AudioClip under CONTENT/assets (the game's sounds
// are made, not recorded) and writes each as OUT/<name>.wav, printing its length and levels.

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Works in two passes: it first gathers the clip files and loads them together, then measures and
// writes each clip. A fault in any file ends the run with code 1 before the output folder is
// created; wrong usage gives 2.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s CONTENT OUT\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path content = argv[1];
    const fs::path out = argv[2];
    std::vector<engine::ContentFile> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content / "assets"))
    {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Only the sound clips: the other assets' types are the game's.
        if (text.str().find("\"AudioClip\"") == std::string::npos)
            continue;
        // The path is stored relative to the content folder and with forward slashes, so it reads
        // the same on every platform.
        files.push_back({fs::relative(entry.path(), content).generic_string(), text.str()});
    }
    engine::AssetDatabase database;
    if (engine::ContentFaults faults = database.LoadFiles(files); !faults.empty())
    {
        for (const engine::ContentFault& fault : faults)
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
        return 1;
    }
    fs::create_directories(out);
    std::printf("%-18s %7s %7s %7s\n", "clip", "seconds", "peak", "rms");
    for (const std::string& name : database.AssetNames())
    {
        // The text filter above only looks for a word in the file, so the typed lookup decides
        // what really is a clip.
        const engine::AudioClip* clip = database.Find<engine::AudioClip>(name);
        if (!clip)
            continue;
        const std::vector<int16_t>& samples = clip->Samples();
        // Levels are fractions of full scale, 32768. Samples 16384 and -16384 give a peak of 0.5
        // and an rms of 0.5. Widening to int before std::abs lets -32768 become 32768, which
        // int16_t cannot hold.
        double sum = 0.0;
        int peak = 0;
        for (int16_t s : samples)
        {
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // A clip without samples gets 0 rather than a division by zero.
        const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
        std::printf("%-18s %7.3f %7.3f %7.3f\n", name.c_str(), clip->Seconds(), peak / 32768.0, rms);
        const std::vector<uint8_t> wav = engine::EncodeWav(samples, clip->sampleRate);
        // Binary mode keeps Windows from expanding newline bytes inside the sample data.
        std::ofstream file(out / (name + ".wav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    return 0;
}
