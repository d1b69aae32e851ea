// `varnock play --screenshot` under Xvfb (a real GLES context on the software renderer): the PNG
// of the sandbox is not blank — pale ground, blue allies, red enemies, many distinct colours — and
// the interface's button took the scripted press.
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

bool HaveXvfbRun()
{
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Image
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Image Read(const fs::path& path)
{
    // Through the renderer's own PNG reader; an unreadable file gives an empty image.
    Image image;
    std::string error;
    const auto texture = engine::Texture2D::Load(path.string(), error);
    if (!texture)
        return image;
    image.width = texture->width();
    image.height = texture->height();
    const std::vector<uint8_t>& rgba = texture->Pixels();
    image.rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return image;
}

// Runs varnock play under a virtual display; returns the exit status and fills `output`.
int Play(const std::string& arguments, const fs::path& dir, std::string& output)
{
    const fs::path log = dir / "play.log";
    // The software GL driver keeps a few allocations until the process ends; they are not ours.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 2048x2048x24\" " +
                                std::string(VARNOCK_EXECUTABLE) + " play --data-dir " + (dir / "data").string() + " " + arguments + " >" + log.string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
}

class PlayScreenshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveXvfbRun())
            GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it): the window test cannot run";
        dir = fs::temp_directory_path() / ("varnock-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(PlayScreenshot, SandboxFrameShowsGroundAndBothCrowds)
{
    const fs::path png = dir / "sandbox.png";
    const fs::path script = dir / "pointer.txt";
    // A tap on the sandbox's button (bottom centre: 540 × 960 shows the 1080 × 1920 layout at half
    // size), then a drag across the arena that no element takes.
    std::ofstream(script) << "0.05 down 270 860\n0.10 up 272 858\n0.20 down 270 400\n0.25 move 300 350\n0.30 up 300 350\n";
    std::string output;
    const int status = Play("--sandbox render --screenshot " + png.string() + " --frames 24 --units 600 --random 7 --script " + script.string(),
                            dir, output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(fs::exists(png)) << output;

    const Image image = Read(png);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    std::set<int> colours;
    int pale = 0, blue = 0, red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* p = image.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            colours.insert((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            if (r > 200 && g > 200 && b > 200)
                ++pale;
            if (b > r + 80 && b > g + 40)
                ++blue;
            if (r > g + 80 && r > b + 80)
                ++red;
        }
    const double total = static_cast<double>(image.width) * image.height;
    EXPECT_GT(colours.size(), 200u) << "a blank or flat frame";
    EXPECT_GT(pale / total, 0.15) << "the pale ground is missing";
    EXPECT_GT(blue / total, 0.03) << "the allied crowd is missing";
    EXPECT_GT(red / total, 0.005) << "the enemy crowd or tower is missing";
    EXPECT_NE(output.find("draw calls"), std::string::npos) << output;
    EXPECT_NE(output.find("sandbox button clicked 1 times"), std::string::npos) << output;
}

TEST_F(PlayScreenshot, ShooterSandboxFrameShowsTheContentShooterItsBurstAndTheGuards)
{
    const fs::path png = dir / "shooter.png";
    std::string output;
    // The README picture's own pointer script: a one-second hold, a drag to the right, a release.
    const int status = Play("--sandbox shooter --screenshot " + png.string() +
                                " --frames 150 --random 7 --script docs/shooter-sandbox.pointer.txt",
                            dir, output);
    ASSERT_EQ(status, 0) << output;
    const Image image = Read(png);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    int pale = 0, blue = 0, red = 0, yellow = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* p = image.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            pale += r > 190 && g > 190 && b > 190;
            blue += b > r + 80 && b > g + 40;
            red += r > g + 80 && r > b + 80;
            yellow += r > 180 && g > 140 && b < 90;
        }
    const double total = static_cast<double>(image.width) * image.height;
    EXPECT_GT(pale / total, 0.15) << "the arena's floor is missing";
    EXPECT_GT(blue / total, 0.005) << "the burst is missing";
    EXPECT_GT(red / total, 0.003) << "the guard group is missing";
    EXPECT_GT(yellow / total, 0.002) << "the shooter is missing";
    // The burst of the one release is in the arena.
    const std::string marker = "shooter sandbox: ";
    const std::size_t at = output.find(marker);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_GE(std::atoi(output.c_str() + at + marker.size()), 10) << output;
}

// The game itself, as `varnock play` opens it: its main menu, and after a press on PLAY and a
// charged shot, an arena being fought.
TEST_F(PlayScreenshot, TheGameOpensInItsMainMenuAndPlayStartsAnArena)
{
    const auto count = [](const Image& image, auto&& test) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const unsigned char* p = image.At(x, y);
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return static_cast<double>(n) / (static_cast<double>(image.width) * image.height);
    };
    const auto yellow = [](int r, int g, int b) { return r > 220 && g > 170 && b < 110; };
    const auto blue = [](int r, int g, int b) { return b > r + 80 && b > g + 40; };

    const fs::path menu = dir / "menu.png";
    std::string output;
    ASSERT_EQ(Play("--screenshot " + menu.string() + " --frames 20 --random 7", dir, output), 0) << output;
    EXPECT_NE(output.find("game phase MAIN_MENU"), std::string::npos) << output;
    const Image menuImage = Read(menu);
    ASSERT_EQ(menuImage.width, 540);
    EXPECT_GT(count(menuImage, yellow), 0.06) << "the PLAY button is missing";

    // A tap on PLAY (the lower third, centred), then a one-second hold in the arena and a release.
    const fs::path arena = dir / "arena.png";
    const fs::path script = dir / "play.txt";
    std::ofstream(script) << "0.10 down 270 630\n0.15 up 270 630\n0.40 down 270 600\n1.40 up 270 600\n";
    ASSERT_EQ(Play("--screenshot " + arena.string() + " --frames 130 --random 7 --script " + script.string(), dir, output),
              0)
        << output;
    EXPECT_NE(output.find("game phase GAME"), std::string::npos) << output;
    const Image arenaImage = Read(arena);
    EXPECT_LT(count(arenaImage, yellow), 0.03) << "the main menu is still up";
    EXPECT_GT(count(arenaImage, blue), 0.002) << "the burst is missing";
}

TEST_F(PlayScreenshot, WindowRunsTheAskedFramesAndReportsItsRate)
{
    std::string output;
    ASSERT_EQ(Play("--sandbox render --frames 4 --units 50 --report-fps --msaa on", dir, output), 0) << output;
    // Three frames timed (the first one compiles the driver's shaders), on a real context.
    const std::size_t at = output.find("play: window fps ");
    ASSERT_NE(at, std::string::npos) << output;
    double fps = 0.0;
    int frames = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "play: window fps %lf over %d frames", &fps, &frames), 2) << output;
    EXPECT_EQ(frames, 3);
    EXPECT_GT(fps, 0.0);
    EXPECT_NE(output.find("50 units, 4× multisampling"), std::string::npos) << "--msaa on is honoured: " << output;
}

TEST_F(PlayScreenshot, BadArgumentsAreRefusedWithAMessage)
{
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "0.1 press 1 2\n";
    std::string output;
    EXPECT_NE(Play("--screenshot " + (dir / "x.png").string() + " --frames 2 --script " + script.string(), dir, output),
              0);
    EXPECT_NE(output.find("bad.txt:1: unknown action 'press'"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}
} // namespace
