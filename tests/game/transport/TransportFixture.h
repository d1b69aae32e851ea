#pragma once
// The crowd fixture plus a carrier: a kinematic body with a PlayerTransporter, a RunnerMotion and
// a swinging visual child, and helpers for path points and trigger lines. Frames are 1/60 s, so
// physics steps (0.02 s) fall in five frames out of six, as on a phone.

#include "../crowd/CrowdFixture.h"

#include "engine/math/Math.h"
#include "game/crowd/PlayerTransporter.h"
#include "game/crowd/RunnerMotion.h"

#include <vector>

class TransportFixture : public CrowdFixture
{
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override
    {
        CrowdFixture::SetUp();
        MakeCarrier();
    }
    // A fresh game and carrier for the next case of a table.
    void Fresh()
    {
        Rebuild();
        path.clear();
        MakeCarrier();
    }

    void MakeCarrier()
    {
        scene().SuspendLifecycle();
        carrierObject = scene().CreateGameObject("Player");
        carrierObject->SetTag("Player");
        engine::Rigidbody* rb = carrierObject->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        transporter = carrierObject->AddComponent<PlayerTransporter>();
        runner = carrierObject->AddComponent<RunnerMotion>();
        visual = scene().CreateGameObject("Visual")->transform();
        visual->SetParent(carrierObject->transform());
        visual->SetLocalRotation(restRotation);
        transporter->m_Visual = visual;
        scene().ResumeLifecycle();
        transporter->Initialize();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            loop->Tick(FRAME);
    }

    // Path points at these positions, each facing along the segment that reaches it.
    void MakePath(const std::vector<engine::Vector3>& positions)
    {
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            engine::Transform* t = scene().CreateGameObject("Point " + std::to_string(i))->transform();
            t->SetPosition(positions[i]);
            if (i > 0 && positions[i] != positions[i - 1])
                t->SetRotation(engine::LookRotation(positions[i] - positions[i - 1]));
            path.push_back(t);
        }
        transporter->SetPath(&path);
        carrierObject->transform()->SetPositionAndRotation(path[0]->position(), path[0]->rotation());
    }

    // A static trigger box (no body) centred at `at`.
    engine::GameObject* TriggerBox(const char* name, engine::Vector3 at, engine::Vector3 size)
    {
        engine::GameObject* g = scene().CreateGameObject(name);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return g;
    }

    // A solid part of the carrier, as the shooter's hull is: its own kinematic body below the carrier.
    engine::GameObject* Hull()
    {
        engine::GameObject* body = scene().CreateGameObject("Body");
        body->transform()->SetParent(carrierObject->transform(), false);
        body->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        body->AddComponent<engine::BoxCollider>()->SetSize({1.4f, 1.2f, 1.4f});
        return body;
    }

    const engine::Quaternion restRotation = engine::Euler(0.0f, 90.0f, 0.0f);
    engine::GameObject* carrierObject = nullptr;
    PlayerTransporter* transporter = nullptr;
    RunnerMotion* runner = nullptr;
    engine::Transform* visual = nullptr;
    PlayerTransporter::Path path;
};
