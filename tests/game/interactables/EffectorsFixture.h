#pragma once
// A crowd game with one effectors controller querying the allies' layer, and builders for the
// effectors of a chunk: gates, surprise gates and obstacles as box zones on the Effector layer.

#include "../crowd/CrowdFixture.h"

#include "engine/math/Rotation.h"
#include "engine/ui/Text.h"
#include "game/crowd/CrowdLayers.h"
#include "game/interactables/AttackableObstacle.h"
#include "game/interactables/EffectorsController.h"
#include "game/interactables/Gate.h"
#include "game/interactables/Obstacle.h"
#include "game/interactables/SurpriseGate.h"

#include <algorithm>
#include <vector>

class EffectorsFixture : public CrowdFixture
{
protected:
    void SetUp() override
    {
        CrowdFixture::SetUp();
        MakeController();
    }
    void RebuildAll()
    {
        Rebuild();
        MakeController();
    }

    // Builds with the lifecycle held, so authored fields are set before Awake; then wakes.
    template <class Build>
    auto Author(Build&& build)
    {
        scene().SuspendLifecycle();
        auto made = build();
        scene().ResumeLifecycle();
        return made;
    }

    // A zone of `size` at (x, 0, z) turned by `heading` degrees about the vertical axis.
    template <class E>
    E* Zone(const char* name, float z, float heading = 0.0f, engine::Vector3 size = {4.0f, 2.0f, 0.2f},
            float x = 0.0f)
    {
        engine::GameObject* g = scene().CreateGameObject(name);
        g->SetLayer(CrowdLayers::EFFECTOR);
        g->transform()->SetPosition({x, 1.0f, z});
        g->transform()->SetRotation(engine::Euler(0.0f, heading, 0.0f));
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        E* e = g->AddComponent<E>();
        e->m_EffectCollider = box;
        e->m_ColliderType = Effector::EColliderType::BOX;
        return e;
    }

    Gate* MakeGate(float z, uint32_t multiplier, float heading = 0.0f, engine::Vector3 size = {4.0f, 2.0f, 0.2f},
                   float x = 0.0f)
    {
        return Author([&] {
            Gate* gate = Zone<Gate>("Gate", z, heading, size, x);
            gate->m_StartMultiplier = multiplier;
            engine::GameObject* label = scene().CreateGameObject("Label");
            label->transform()->SetParent(gate->transform(), false);
            gate->m_MultiplierTexts.push_back(label->AddComponent<engine::Text>());
            return gate;
        });
    }

    // The chunk's ordering: by world z, nearest first, numbered from 0; then the controller
    // takes them as the round starts.
    void StartRound(std::vector<Effector*> effectors)
    {
        std::stable_sort(effectors.begin(), effectors.end(), [](Effector* a, Effector* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        std::vector<engine::Ref<Effector>> refs;
        for (std::size_t i = 0; i < effectors.size(); ++i)
        {
            effectors[i]->m_Index = static_cast<int32_t>(i);
            refs.emplace_back(effectors[i]);
        }
        controller->Init(refs);
    }

    // Only the controller applies effectors (the allies' own fight check would find them too).
    void OnlyTheControllerApplies() { allies->m_UnitsCollisionLayerMask &= ~(1u << CrowdLayers::EFFECTOR); }

    // An ally that stands where it is put.
    Unit* StandingAlly(engine::Vector3 at)
    {
        Unit* u = Ally(at);
        u->m_BaseSpeed = 0.0f;
        u->Speed = 0.0f;
        return u;
    }

    std::vector<Unit*> LiveAllies() const
    {
        std::vector<Unit*> out;
        for (int32_t i = 0; i < allies->Storage().Count(); ++i)
            out.push_back(allies->Storage().GetUnit(i));
        return out;
    }

    EffectorsController* controller = nullptr;

private:
    void MakeController()
    {
        controller = scene().CreateGameObject("Effectors")->AddComponent<EffectorsController>();
        controller->m_CollisionLayerMask = 1u << CrowdLayers::ALLY_UNIT;
    }
};
