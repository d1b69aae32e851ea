#pragma once
// The shooter sandbox driven like a player would: the sandbox built from the shipped content into a
// fresh scene (the game scene's camera and environment, the Shooter prefab on its carrier), frames
// of 1/60 s, and a pointer fed to Input and the interface's event system as the window host does.
// Preferences live in a per-process temporary folder, never the user's.

#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/camera/EnvironmentHandler.h"
#include "game/crowd/GameInput.h"
#include "game/devtools/ShooterSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class ShooterSandboxFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Random::InitState(99);
        engine::Input::Reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataFolder = std::filesystem::temp_directory_path() /
                     ("varnock-shooter-sandbox-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        prefs = std::make_unique<engine::Preferences>((dataFolder / "preferences.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        engine::Screen::SetSize(540, 960);
        engine::Canvas::SetScreenSize({540, 960});
        engine::Scene::SetActive(&scene);
        std::string error;
        sandbox = varnock::devtools::BuildShooterSandbox(scene, loop, options, error);
        ASSERT_NE(sandbox, nullptr) << error;
    }
    void TearDown() override
    {
        GameInput::OnInputDown.Clear();
        sandbox.reset();
        EnvironmentHandler::s_EnvironmentID.SetValue(0);
        engine::RenderSettings::Reset();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dataFolder);
        engine::Input::Reset();
    }
    // One 1/60 s frame, with the pointer fed to Input and the event system as a host does.
    void Frame()
    {
        engine::Input::BeginFrame();
        loop.Tick(1.0f / 60.0f);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Down(engine::Vector2 p)
    {
        engine::Input::PointerDown(p);
        events.PointerDown(p);
    }
    void Move(engine::Vector2 p)
    {
        engine::Input::PointerMove(p);
        events.PointerMove(p);
    }
    void Up(engine::Vector2 p)
    {
        engine::Input::PointerUp(p);
        events.PointerUp(p);
    }

    varnock::devtools::ShooterSandboxOptions options; // the shipped content folder, 60 guards
    std::filesystem::path dataFolder;
    std::unique_ptr<engine::Preferences> prefs;
    engine::Scene scene{"ShooterSandbox"};
    engine::FrameLoop loop{scene};
    engine::EventSystem events{&scene};
    std::unique_ptr<varnock::devtools::ShooterSandbox> sandbox;
};
