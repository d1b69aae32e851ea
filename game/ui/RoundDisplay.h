#pragma once
// RoundDisplay: one gauge per arena and the round counter. The main menu empties every gauge (in
// m_FillColor) and shows round 0; each arena won fills its gauge after m_FillDelay over
// m_FillDuration, then colours it m_ValidatedColor and counts the round.
//
// Gauges beyond the level's arena count are hidden (their m_GaugeRoots, when given, else their
// images). A level with more arenas than gauges shows
// its last arenas on them: with N gauges and T arenas, arena i fills gauge i − (T − N), and the
// earlier arenas only count on the round text.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"
#include "game/flow/GamePhase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class Image;
class Text;
} // namespace engine

class RoundDisplay : public engine::Component
{
    VARNOCK_FIELDS(RoundDisplay);

public:
    RoundDisplay() = default;
    RoundDisplay(const RoundDisplay& other);
    ~RoundDisplay() override;

    float m_FillDuration = 0.5f;
    float m_FillDelay = 0.5f;
    engine::Color m_FillColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_ValidatedColor{0.3f, 0.9f, 0.4f, 1.0f};
    std::vector<engine::Ref<engine::Image>> m_GaugesFill;
    std::vector<engine::Ref<engine::Image>> m_GaugesImage;
    engine::Ref<engine::Text> m_RoundText;
    // Optional, parallel to m_GaugesFill: the object of each whole gauge, hidden when spare.
    std::vector<engine::Ref<engine::GameObject>> m_GaugeRoots;
    // "{0}" the rounds won, "{1}" the arena count.
    std::string m_RoundFormat = "ROUND {0}/{1}";

    void Awake() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

    void ResetState();
    void OnEnterNextRound();
    // The gauge that stands for arena `round` of `total`, or -1 when none does.
    int GaugeOf(int32_t round, int32_t total) const;

private:
    void OnGamePhaseChanged(StarterKit::GamePhase gamePhase);
    void OnGameSubPhaseChanged(StarterKit::GameSubPhase gameSubPhase);
    engine::Routine Fill(int gauge, float duration, float delay, int32_t round, int32_t total);
    void WriteRound(int32_t round, int32_t total);
    void Unsubscribe();
    int32_t ChunkCount() const;

    bool m_Subscribed = false;
};
