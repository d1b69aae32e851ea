#pragma once
// PlayerTransporter: the carrier the shooter rides on. The level run controller moves it along the
// level path from arena to arena: two path points per move, at constant speed, the carrier turning
// smoothly towards the point it travels to while its visual swings from its rest orientation to the
// travel direction at the start of the move and back at the end.
//
// The path is the level generator's list of points (two per arena: the player position, then the
// arena's centre). The carrier holds the list, not a copy: the generator clears and refills the
// same list for every level, and outlives the carrier's use of it (both live as long as the scene).
//
// One move at a time: a move requested while one runs is refused with an error (the carrier would
// be pulled two ways and the first caller would never hear of its arrival). A move's arrival
// callback is called exactly once, at its end; stopping the carrier's routines (StopAllRoutines, or
// disabling it) abandons the move without calling it.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class PlayerTransporter : public engine::Component
{
    VARNOCK_FIELDS(PlayerTransporter);

public:
    using Path = std::vector<engine::Ref<engine::Transform>>;

    // Path points travelled per move.
    static constexpr int32_t POINTS_COUNT = 2;

    // ---- tunable ----
    // Seconds the visual takes to turn to the travel direction at the start of a move and back at
    // the end; 0 or less disables the visual turn.
    float m_RotateDuration = 1.0f;
    // Travel speed, world units per second.
    float m_MoveSpeed = 5.0f;
    // Each frame the carrier covers this × frame time of the angle left to the point it travels to.
    float m_RotateLerpSpeed = 8.0f;
    // The visual that swings during a move (a child of the carrier); none: no swing.
    engine::Ref<engine::Transform> m_Visual;

    // ---- run-time state ----
    // The level path; set by the level run controller from the level generator.
    const Path* m_Path = nullptr;
    // The points of the current move, at most POINTS_COUNT.
    std::array<engine::Ref<engine::Transform>, POINTS_COUNT> m_NextPoints;
    int32_t m_NextPointsCount = 0;
    // Index of the path point where the carrier stands (the one it travels to once a move is asked).
    int32_t m_CurrentPathIndex = 0;
    // Local rotation of m_Visual when the carrier was initialised.
    engine::Quaternion m_InitialVisualRot{1.0f, 0.0f, 0.0f, 0.0f};

    // Captures the visual's rest rotation, then Reinitialize. Once, when the game mode loads.
    void Initialize();
    // Back to path index 0, the visual at its rest rotation. On every level reset.
    void Reinitialize();
    void SetPath(const Path* path) { m_Path = path; }

    // Starts the next move: the next two path points (fewer at the end of the path), after `delay`
    // seconds of game time (0: this very frame). `onArrived` (may be empty) is called once at the
    // end. Refused with an error while a move runs. With no path point left there is nothing to
    // travel: the visual settles and `onArrived` is called (the level run asks only while arenas
    // remain).
    void MoveToNextPoint(std::function<void()> onArrived, float delay);

    bool IsMoving() const;
    // The arena the carrier stands in, or is on its way to: two path points per arena.
    int32_t CurrentArenaIndex() const { return m_CurrentPathIndex / POINTS_COUNT; }

private:
    engine::Routine MoveRoutine(float delay, std::array<engine::Ref<engine::Transform>, POINTS_COUNT> points,
                                int32_t count, std::function<void()> onArrived);
    // The visual's local rotation at factor v / m_RotateDuration between two rotations.
    void TurnVisual(const engine::Quaternion& from, const engine::Quaternion& to, float v) const;

    engine::RoutineHandle m_Move;
};
