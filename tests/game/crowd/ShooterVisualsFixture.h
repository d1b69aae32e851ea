#pragma once
// The fever fixture plus the shooter's visuals built in code: three launcher skins of eight
// projectile visuals each (each launcher with an animator declaring "Shoot", "ChargeSpeed" and
// "IsCharging"), the shooter animation over them and a cannon under a swinging visual.

#include "FeverFixture.h"

#include "engine/render/Render.h"
#include "game/crowd/CharacterAnimation.h"
#include "game/crowd/PlayerVisualLauncher.h"
#include "game/crowd/ProjectileVisual.h"

#include <vector>

class ShooterVisualsFixture : public FeverFixture
{
protected:
    static constexpr int LAUNCHERS = 3;
    static constexpr int VISUALS = 8;

    void SetUp() override
    {
        FeverFixture::SetUp();
        scene().SuspendLifecycle();
        swing = scene().CreateGameObject("Visual")->transform();
        swing->SetParent(player->transform(), false);
        canon = scene().CreateGameObject("Canon")->transform();
        canon->SetParent(swing, false);
        canon->SetLocalRotation(engine::Euler(0, 10, 0));
        animation = player->gameObject()->AddComponent<CharacterAnimation>();
        animation->m_Canon = canon;
        for (int i = 0; i < LAUNCHERS; ++i)
            launchers.push_back(MakeLauncher(i));
        animation->m_Launchers.assign(launchers.begin(), launchers.end());
        scene().ResumeLifecycle();
    }

    PlayerVisualLauncher* MakeLauncher(int index)
    {
        engine::GameObject* object = scene().CreateGameObject("Launcher" + std::to_string(index));
        object->transform()->SetParent(canon, false);
        engine::Animator* animator = object->AddComponent<engine::Animator>();
        animator->AddParameter("Shoot", engine::AnimatorControllerParameterType::Trigger);
        animator->AddParameter("ChargeSpeed", engine::AnimatorControllerParameterType::Float, 1.0f);
        animator->AddParameter("IsCharging", engine::AnimatorControllerParameterType::Bool);
        PlayerVisualLauncher* launcher = object->AddComponent<PlayerVisualLauncher>();
        launcher->m_Animator = animator;
        for (int j = 0; j < VISUALS; ++j)
        {
            engine::GameObject* ball = scene().CreateGameObject("Projectile" + std::to_string(j));
            ball->transform()->SetParent(object->transform(), false);
            engine::MeshRenderer* renderer = ball->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(engine::PrimitiveType::Sphere);
            ProjectileVisual* visual = ball->AddComponent<ProjectileVisual>();
            visual->m_Renderer = renderer;
            visual->m_Scale = engine::Vector3(0.3f);
            launcher->m_ProjectileVisuals.push_back(visual);
        }
        return launcher;
    }

    // The launchers as built, whatever the animation's list holds now.
    PlayerVisualLauncher* Launcher(int i) const { return launchers[static_cast<std::size_t>(i)]; }
    // The launchers shown now.
    std::vector<int> ActiveLaunchers() const
    {
        std::vector<int> active;
        for (int i = 0; i < LAUNCHERS; ++i)
            if (Launcher(i)->gameObject()->activeInHierarchy())
                active.push_back(i);
        return active;
    }
    // The projectile visuals of launcher `i` drawn now, as a string of '#' (shown) and '.' (not).
    std::string Shown(int i) const
    {
        std::string s;
        for (const auto& visual : Launcher(i)->m_ProjectileVisuals)
            s += visual->IsShown() ? '#' : '.';
        return s;
    }

    engine::Transform* swing = nullptr;
    engine::Transform* canon = nullptr;
    CharacterAnimation* animation = nullptr;
    std::vector<PlayerVisualLauncher*> launchers;
};
