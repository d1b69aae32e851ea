#pragma once
// LevelGenerator: turns a list of chunk templates into a playable level, a chain of arenas laid
// one after the other, and the level path the shooter is carried along.
//
// Each arena is a platform (walkway), its step base (the round arena) and the authored content on
// top. The first walkway starts at m_StartPositionTr facing heading 0; every later one starts
// m_StepBaseOffset from the previous step base's centre, facing a heading drawn afresh in
// m_AngleMinMax (an absolute rotation about the vertical axis, not a turn relative to the previous
// arena). The step base lies m_StepBaseOffset beyond its walkway's end marker.
//
// The level path holds two points per arena: point 2i is arena i's player position, point 2i + 1
// the centre of its step base. The path list is one object for the generator's life, cleared and
// refilled by every build, so a holder of GetPath() sees each new level.
//
// Records (LevelChunk) are kept from level to level: their platforms and step bases are reused,
// only the content is destroyed and instantiated again. A shorter level hides the records beyond
// its length; ChunkCount answers the arenas of the level just built, not the records kept.
//
// Normal levels avoid the chunks of recent levels: a memory that is emptied, before a level's
// chunks are added, once it holds m_MaxLastSpawnedChunksCount or more (so it may run past that
// count by up to one level's chunks). A finished arena's content sinks by m_HideOffset over
// m_HideDuration seconds and is then hidden (HideChunk).
//
// Pointers answered (GetLevelChunk, path points) stay valid until the generator is destroyed; a
// build replaces the content objects, so hold content through the record's LDChunk reference.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/routine/Routines.h"

#include <cstdint>
#include <memory>
#include <vector>

class LevelChunk;
class LevelDatas;
class LevelDesignChunk;
class MoveOnSpline;
class Platform;
class StepBase;

class LevelGenerator : public engine::Component
{
public:
    VARNOCK_FIELDS(LevelGenerator);

    using ChunkList = std::vector<engine::Ref<LevelDesignChunk>>;
    // The level path: two points per arena (player position, step-base centre).
    using Path = std::vector<engine::Ref<engine::Transform>>;

    // ---- tunable ----
    // From a walkway's end marker to its step base; also from a step base's centre to the start
    // of the next walkway.
    float m_StepBaseOffset = 0.0f;
    // Range of the heading (degrees about the vertical axis) of every arena after the first:
    // x the minimum, y the maximum, both included.
    engine::Vector2 m_AngleMinMax{0.0f, 0.0f};
    // Build a level for the stored player level at start.
    bool m_GenerateOnStart = false;
    // How far down (world units) a finished arena's content sinks, and over how long (seconds).
    float m_HideOffset = 1.0f;
    float m_HideDuration = 0.5f;
    // Keep a memory of recently built chunks and avoid them; the size at which it is emptied.
    bool m_AvoidSameChunks = true;
    int32_t m_MaxLastSpawnedChunksCount = 15;
    // Where normal levels come from.
    engine::Ref<LevelDatas> m_LevelDatas;
    // Where the first walkway starts; the generator's own transform when left empty.
    engine::Ref<engine::Transform> m_StartPositionTr;
    // Build every level (normal and bonus) from m_DebugChunks instead.
    bool m_UseDebugChunks = false;
    ChunkList m_DebugChunks;

    void Awake() override;
    void Start() override;
    bool ReceivesFrameCalls() const override { return false; }

    // ---- building a level ----
    // A normal level for the stored player level.
    void GenerateLevel();
    // A normal level for `_CurrentLevel`, avoiding (when m_AvoidSameChunks) the chunks of recent
    // levels, which it then remembers.
    void GenerateLevel(int32_t _CurrentLevel);
    // Builds the given templates in order (the bonus level): the memory of recent chunks is
    // neither used nor updated. An empty list builds a level without arenas and logs an error.
    void GenerateLevel(const ChunkList& LDChunks);

    // ---- reading the level ----
    const std::vector<std::unique_ptr<LevelChunk>>& GetLevelChunks() const { return m_LevelChunks; }
    // The level path itself (not a copy); see the header comment.
    Path& GetPath() { return m_LevelPath; }
    const Path& GetPath() const { return m_LevelPath; }
    // The number of arenas of the level just built (0 before the first build).
    int32_t ChunkCount() const { return m_ChunkCount; }
    // The number of records kept: the most arenas of any level built so far.
    int32_t RecordCount() const { return static_cast<int32_t>(m_LevelChunks.size()); }
    float HideDuration() const { return m_HideDuration; }
    // The record of arena `_Chunk`; null (with an error logged) outside the records.
    LevelChunk* GetLevelChunk(int32_t _Chunk) const;
    // The path point at `_CurrentIndex`; null when negative or not below the path's length.
    engine::Transform* GetPointInPath(int32_t _CurrentIndex) const;
    // A new list of the path points from `_CurrentIndex` to the end (empty past the end).
    Path GetPathFromIndex(int32_t _CurrentIndex) const;
    // The memory of recently built chunks; null until the first normal level that keeps one.
    const ChunkList* LastSpawnedChunks() const { return m_LastSpawnedChunks.get(); }

    // Stops the moving hazards (MoveOnSpline) of arena `_CurrentIndex`'s content, sinks the content
    // by m_HideOffset over m_HideDuration seconds, then deactivates it. The platform and the step base are neither moved nor hidden. Runs on the
    // generator (a routine advanced once per frame); disabling the generator stops it.
    void HideChunk(int32_t _CurrentIndex);

    // ---- the steps of a build, usable alone ----
    void SetupChunk(LevelChunk& _LevelChunk, const engine::Vector3& _StartPos, float _Angle, float _StartOffset,
                    float _EndOffset, const LevelDesignChunk& _LDChunk);
    // At `_StartPosition` with rotation (0, `_Angle`, 0), then `_StartOffset` along its new forward axis.
    void PlacePlatform(Platform& _Platform, const engine::Vector3& _StartPosition, float _Angle, float _StartOffset);
    // At the platform's end marker plus its forward axis × `_EndOffset`, with the platform's rotation.
    void PlaceStepBase(StepBase& _StepBase, const Platform& _Platform, float _EndOffset);
    // The content takes the platform's position and rotation.
    void PlaceLevelDesignChunk(LevelDesignChunk& _LDChunk, const Platform& _Platform);
    // Destroys every record's content (deactivated at once, freed at the end of the frame) and
    // clears the path; platforms and step bases stay for reuse.
    void ResetState();

private:
    engine::Routine SinkContent(engine::Ref<LevelDesignChunk> content);

    std::vector<std::unique_ptr<LevelChunk>> m_LevelChunks;
    Path m_LevelPath;
    std::unique_ptr<ChunkList> m_LastSpawnedChunks;
    int32_t m_ChunkCount = 0;
    std::vector<MoveOnSpline*> m_CachedHazards; // scratch of HideChunk, kept for its capacity
};
