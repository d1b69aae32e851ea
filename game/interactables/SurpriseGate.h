#pragma once
// SurpriseGate: a "?" that turns into one of its candidates, drawn by weight, when the first unit
// touches it. The draw is made every time the gate is enabled (it re-arms then): the candidates
// are hidden, the "?" shown. The first unit reveals the chosen candidate and takes its effect at
// once (a revealed gate multiplies it); from then on the revealed effector is queried like any
// other effector of the chunk, and the surprise gate does nothing more.
//
// The candidates are effectors of the same chunk (listed in its effectors, so that they are
// numbered and queried), usually gates placed at the same spot.

#include "engine/assets/Assets.h"
#include "game/interactables/Effector.h"
#include "game/interactables/WeightedGate.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{
class Collider;
}

class SurpriseGate : public Effector
{
public:
    VARNOCK_FIELDS(SurpriseGate);

    // ---- tunable ----
    // Its own trigger shape, disabled once triggered.
    engine::Ref<engine::Collider> m_Collider;
    // The "?" look shown until triggered.
    engine::Ref<engine::GameObject> m_SurpriseGateVisual;
    std::vector<WeightedGate> m_Gates;

    // ---- state ----
    // The chosen candidate's index; -1 when there is none to choose.
    int32_t randomGateIndex = -1;
    engine::Ref<Effector> m_SelectedEffector;
    bool IsTriggered = false;

    bool ReceivesFrameCalls() const override { return false; }
    // Re-arms: shows the "?", hides every candidate and draws the one to reveal.
    void OnEnable() override;

    // Replaces the base effect: the first unit reveals the chosen candidate.
    void ApplyEffect(Unit* _Unit) override;
    void EnableRandomGate(Unit* _Unit);

    // An index drawn with chances proportional to the weights (each step draws afresh from the
    // weights that remain). All weights 0 give the last index; an empty list gives -1.
    static int32_t GetRandomWeightedIndex(std::span<const int32_t> weights);

private:
    std::vector<int32_t> m_Weights; // reused by every draw
};
