/*
 * Builds a level as a chain of arenas, each starting from the centre of the previous step base. A
 * level number is turned into templates, the old content is cleared, and each template gets a
 * record with a platform, a step base and a fresh copy of the content. Records and their platforms
 * are kept between levels, and surplus ones are hidden. The path collects two points per completed
 * arena as it goes. During play, HideChunk sinks an arena's content through a routine that runs
 * over several frames.
 */
#include "game/level/LevelGenerator.h"

#include "engine/loop/Time.h"
#include "engine/math/Math.h"
#include "game/flow/Progression.h"
#include "game/interactables/MoveOnSpline.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/Platform.h"
#include "game/level/StepBase.h"

#include <algorithm>
#include <string>

using engine::Vector3;

void LevelGenerator::DescribeFields(engine::TypeBuilder<LevelGenerator>& t)
{
    t.Field("m_StepBaseOffset", &LevelGenerator::m_StepBaseOffset);
    t.Field("m_AngleMinMax", &LevelGenerator::m_AngleMinMax);
    t.Field("m_GenerateOnStart", &LevelGenerator::m_GenerateOnStart);
    t.Field("m_HideOffset", &LevelGenerator::m_HideOffset);
    t.Field("m_HideDuration", &LevelGenerator::m_HideDuration);
    t.Field("m_AvoidSameChunks", &LevelGenerator::m_AvoidSameChunks);
    t.Field("m_MaxLastSpawnedChunksCount", &LevelGenerator::m_MaxLastSpawnedChunksCount, {0, 1000});
    t.Field("m_LevelDatas", &LevelGenerator::m_LevelDatas);
    t.Field("m_StartPositionTr", &LevelGenerator::m_StartPositionTr);
    t.Field("m_UseDebugChunks", &LevelGenerator::m_UseDebugChunks);
    t.Field("m_DebugChunks", &LevelGenerator::m_DebugChunks);
    t.Validate([](const LevelGenerator& g, engine::Validation& v) {
        // Level data may be left out when debug chunks are on, since those replace the drawn list.
        if (!g.m_LevelDatas && !g.m_UseDebugChunks)
            v.Fault("/m_LevelDatas", "a level generator without level data",
                    "a reference to a LevelDatas asset (or m_UseDebugChunks with debug chunks)");
        if (g.m_UseDebugChunks && g.m_DebugChunks.empty())
            v.Fault("/m_DebugChunks", "debug chunks switched on without debug chunks (a level without arenas)",
                    "at least one LevelDesignChunk prefab");
        for (std::size_t i = 0; i < g.m_DebugChunks.size(); ++i)
            if (!g.m_DebugChunks[i])
                v.Fault("/m_DebugChunks/" + std::to_string(i), "a missing debug chunk",
                        "a reference to a LevelDesignChunk prefab");
        if (g.m_HideDuration < 0.0f)
            v.Fault("/m_HideDuration", "a negative sinking time", "a duration of 0 seconds or more");
        if (g.m_MaxLastSpawnedChunksCount < 0)
            v.Fault("/m_MaxLastSpawnedChunksCount", "a negative memory size", "a count of 0 or more");
    });
}
VARNOCK_REGISTER_COMPONENT(LevelGenerator, "LevelGenerator");

// GenerateLevel repeats this fallback, so it also works before Awake or after the marker was
// destroyed.
void LevelGenerator::Awake()
{
    if (!m_StartPositionTr)
        m_StartPositionTr = transform();
}

void LevelGenerator::Start()
{
    if (m_GenerateOnStart)
        GenerateLevel();
}

void LevelGenerator::GenerateLevel()
{
    GenerateLevel(StarterKit::Progression::PlayerLevelId());
}

// Draws against the memory of earlier levels and records the new chunks only afterwards. The
// memory is emptied whole, not oldest first: with a limit of 5 and levels of three new chunks it
// grows to 3, then 6; the third level still avoids all 6, after which they are cleared and its own
// 3 are stored.
void LevelGenerator::GenerateLevel(int32_t _CurrentLevel)
{
    const LevelDatas* levelDatas = m_LevelDatas.Get();
    if (!levelDatas && !m_UseDebugChunks)
    {
        engine::Log::Error("LevelGenerator: no level data to build a level from", this);
        return;
    }
    // 1. The memory from before this level.
    const ChunkList* chunksToAvoid = m_AvoidSameChunks ? m_LastSpawnedChunks.get() : nullptr;
    // Without level data the list is empty, which is fine here because the debug chunks are then
    // built instead.
    const ChunkList chunks = levelDatas ? levelDatas->GetChunksFromSequence(_CurrentLevel, chunksToAvoid) : ChunkList{};
    // 2.
    GenerateLevel(chunks);
    // 3.
    if (m_AvoidSameChunks)
    {
        // 3.1
        if (!m_LastSpawnedChunks)
        {
            m_LastSpawnedChunks = std::make_unique<ChunkList>();
            // Before a level is added the memory holds fewer entries than the limit, so twice the
            // limit leaves room for a level of up to that many chunks without reallocating. The
            // max keeps a negative limit from becoming a huge unsigned size.
            m_LastSpawnedChunks->reserve(static_cast<std::size_t>(2 * std::max(m_MaxLastSpawnedChunksCount, 0)));
        }
        // 3.2
        if (static_cast<int32_t>(m_LastSpawnedChunks->size()) >= m_MaxLastSpawnedChunksCount)
            m_LastSpawnedChunks->clear();
        // 3.3
        for (const engine::Ref<LevelDesignChunk>& chunk : chunks)
            if (std::find(m_LastSpawnedChunks->begin(), m_LastSpawnedChunks->end(), chunk) == m_LastSpawnedChunks->end())
                m_LastSpawnedChunks->push_back(chunk);
    }
}

void LevelGenerator::GenerateLevel(const ChunkList& LDChunks)
{
    // 1.
    ResetState();
    // 2.
    const ChunkList& templates = m_UseDebugChunks ? m_DebugChunks : LDChunks;
    const int32_t n = static_cast<int32_t>(templates.size());
    // Building still goes on: the path stays empty and every kept record is hidden below.
    if (n == 0)
        engine::Log::Error("LevelGenerator: a level without arenas (no chunk templates to build)", this);
    // 3.
    while (static_cast<int32_t>(m_LevelChunks.size()) < n)
        m_LevelChunks.push_back(std::make_unique<LevelChunk>());
    // 4.
    int32_t built = 0; // arenas laid out; below n only when a hand-built list has a missing template
    // `i` walks the templates and `built` walks the records. With templates A, missing, C, the
    // third template uses record 1 and is chained to record 0.
    for (int32_t i = 0; i < n; ++i)
    {
        // 4.2 (first, so that a missing template leaves no gap in the chain)
        const LevelDesignChunk* chunk = templates[static_cast<std::size_t>(i)].Get();
        if (!chunk)
        {
            // Refused at load; a hand-built list gets an error and a shorter level.
            engine::Log::Error("LevelGenerator: chunk template " + std::to_string(i) + " is missing", this);
            continue;
        }
        // 4.1
        Vector3 origin{0.0f};
        float heading = 0.0f;
        float leadIn = 0.0f;
        // The first arena starts exactly at the start position, unturned and without a lead-in, as
        // there is no step base before it to clear.
        if (built == 0)
        {
            origin = (m_StartPositionTr ? m_StartPositionTr.Get() : transform())->position();
        }
        else
        {
            const StepBase* previous = m_LevelChunks[static_cast<std::size_t>(built - 1)]->StepBase.Get();
            if (previous)
                origin = previous->GetCenterTr()->position();
            // The heading is absolute, not added to the previous arena's: two draws of 30 degrees
            // give two parallel walkways, not a turn to 60.
            heading = engine::Random::Range(m_AngleMinMax.x, m_AngleMinMax.y);
            // The walkway starts as far beyond the previous centre as that step base lies beyond
            // its own walkway's end.
            leadIn = m_StepBaseOffset;
        }
        // 4.3
        SetupChunk(*m_LevelChunks[static_cast<std::size_t>(built)], origin, heading, leadIn, m_StepBaseOffset, *chunk);
        ++built;
    }
    // The number of records in use, which can be lower than the size of m_LevelChunks after a
    // longer level.
    m_ChunkCount = built;
    // 5. Their content was destroyed in step 1: only platforms and step bases are hidden.
    for (std::size_t i = static_cast<std::size_t>(built); i < m_LevelChunks.size(); ++i)
        m_LevelChunks[i]->DisableChunk();
}

// The order matters: the step base is placed from the platform's end, so the platform must be in
// position first, and the content takes over the platform's pose.
void LevelGenerator::SetupChunk(LevelChunk& _LevelChunk, const Vector3& _StartPos, float _Angle, float _StartOffset,
                                float _EndOffset, const LevelDesignChunk& _LDChunk)
{
    // 1.
    _LevelChunk.SetPlatform(_LDChunk.m_PlatformPrefab.Get(), transform());
    Platform* platform = _LevelChunk.Platform.Get();
    StepBase* stepBase = _LevelChunk.StepBase.Get();
    // Everything below needs both the platform and its step base.
    if (!platform || !stepBase)
    {
        engine::Log::Error("LevelGenerator: chunk " + _LDChunk.GetObjectName() + " has no platform with a step base", this);
        return;
    }
    // 2.
    PlacePlatform(*platform, _StartPos, _Angle, _StartOffset);
    // 3.
    PlaceStepBase(*stepBase, *platform, _EndOffset);
    // 4.
    LevelDesignChunk* instance = engine::Instantiate(&_LDChunk, transform());
    // Init sorts by world z and so must run before PlaceLevelDesignChunk turns the copy.
    instance->Init();
    _LevelChunk.SetLDChunk(instance);
    // 5.
    PlaceLevelDesignChunk(*instance, *platform);
    // 6.
    _LevelChunk.InitChunk();
    // 7.
    m_LevelPath.emplace_back(platform->GetPlayerPosition());
    // The player's spot comes first, then the arena centre. While every arena before it was
    // completed, arena i owns points 2i and 2i + 1: arena 2 has points 4 and 5.
    m_LevelPath.emplace_back(stepBase->GetCenterTr());
    // 8.
    instance->gameObject()->SetName(_LDChunk.GetObjectName());
}

void LevelGenerator::PlacePlatform(Platform& _Platform, const Vector3& _StartPosition, float _Angle, float _StartOffset)
{
    engine::Transform* t = _Platform.transform();
    // The rotation is set before the offset because forward() below must already be the new
    // heading.
    t->SetPositionAndRotation(_StartPosition, engine::Euler(0.0f, _Angle, 0.0f));
    t->SetPosition(t->position() + t->forward() * _StartOffset);
}

void LevelGenerator::PlaceStepBase(StepBase& _StepBase, const Platform& _Platform, float _EndOffset)
{
    const engine::Transform* platform = _Platform.transform();
    const engine::Transform* end = _Platform.GetEndTr();
    // A platform without an end transform is treated as ending at its own position.
    const Vector3 endPosition = end ? end->position() : platform->position();
    // With the end 40 units along the walkway and an offset of 10, the centre lies at 50, and the
    // next walkway starts 10 units from there along its own heading.
    _StepBase.transform()->SetPositionAndRotation(endPosition + platform->forward() * _EndOffset, platform->rotation());
}

void LevelGenerator::PlaceLevelDesignChunk(LevelDesignChunk& _LDChunk, const Platform& _Platform)
{
    _LDChunk.transform()->SetPositionAndRotation(_Platform.transform()->position(), _Platform.transform()->rotation());
}

// Destroys only the content; the records keep their platforms for SetPlatform to reuse.
void LevelGenerator::ResetState()
{
    for (const std::unique_ptr<LevelChunk>& record : m_LevelChunks)
    {
        if (LevelDesignChunk* content = record->LDChunk.Get())
        {
            // Out of play at once: destruction waits for the end of the frame, and whatever looks
            // for the new level's spawners in this frame must not find the old ones.
            content->gameObject()->SetActive(false);
            engine::Destroy(content->gameObject());
        }
        // Emptied now, since the weak reference would still find the old content until the end of
        // the frame.
        record->SetLDChunk(nullptr);
    }
    m_LevelPath.clear();
}

LevelChunk* LevelGenerator::GetLevelChunk(int32_t _Chunk) const
{
    if (_Chunk < 0 || _Chunk >= static_cast<int32_t>(m_LevelChunks.size()))
    {
        engine::Log::Error("LevelGenerator.GetLevelChunk: no arena " + std::to_string(_Chunk) + " (the level has " +
                               std::to_string(m_ChunkCount) + ")",
                           this);
        return nullptr;
    }
    return m_LevelChunks[static_cast<std::size_t>(_Chunk)].get();
}

// Also null when the point's object has since been destroyed, so callers must check even a valid
// index.
engine::Transform* LevelGenerator::GetPointInPath(int32_t _CurrentIndex) const
{
    if (_CurrentIndex < 0 || _CurrentIndex >= static_cast<int32_t>(m_LevelPath.size()))
        return nullptr;
    return m_LevelPath[static_cast<std::size_t>(_CurrentIndex)].Get();
}

// Returns a copy of the points from the index to the end. A negative index counts as 0, and one
// past the last point gives an empty path: index 4 in a path of 6 gives the last two points.
LevelGenerator::Path LevelGenerator::GetPathFromIndex(int32_t _CurrentIndex) const
{
    const std::size_t from = static_cast<std::size_t>(std::max(_CurrentIndex, 0));
    if (from >= m_LevelPath.size())
        return {};
    return Path(m_LevelPath.begin() + static_cast<std::ptrdiff_t>(from), m_LevelPath.end());
}

void LevelGenerator::HideChunk(int32_t _CurrentIndex)
{
    // Checked against m_ChunkCount, so a hidden record left from a longer level is not accepted.
    LevelChunk* record = _CurrentIndex >= 0 && _CurrentIndex < m_ChunkCount
                             ? m_LevelChunks[static_cast<std::size_t>(_CurrentIndex)].get()
                             : nullptr;
    LevelDesignChunk* content = record ? record->LDChunk.Get() : nullptr;
    if (!content)
    {
        engine::Log::Warning("LevelGenerator.HideChunk: arena " + std::to_string(_CurrentIndex) + " has no content to sink",
                             this);
        return;
    }
    // 1. The moving hazards stop where they are and sink with the content.
    content->GetComponentsInChildren<MoveOnSpline>(m_CachedHazards);
    for (MoveOnSpline* hazard : m_CachedHazards)
        hazard->Stop();
    // Cleared after use so that no plain pointers to hazards outlive the content; the list itself
    // is kept for the next call.
    m_CachedHazards.clear();
    // 2.
    StartRoutine(SinkContent(content));
}

// The weak reference is taken by value so that it lives in the routine across frames and can tell
// when the content is gone; a plain pointer could not.
engine::Routine LevelGenerator::SinkContent(engine::Ref<LevelDesignChunk> content)
{
    const Vector3 start = content->transform()->position();
    const Vector3 end = start - Vector3{0.0f, m_HideOffset, 0.0f};
    // Copied so that the sinking keeps one duration even if the field changes midway.
    const float duration = m_HideDuration;
    float t = 0.0f;
    // A duration of 0 skips the loop, so there is no division by zero and the content is hidden
    // without sinking. With m_HideOffset 10 and a duration of 2, the content is 2.5 units down at
    // t = 0.5.
    while (t < duration)
    {
        content->transform()->SetPosition(engine::Lerp(start, end, t / duration));
        co_await engine::NextFrame();
        if (!content)
            co_return; // a new level was built meanwhile
        // Added after the wait, so it is the time step of the frame about to be shown.
        t += engine::Time::deltaTime();
    }
    // Hidden where it is: no final move to the end point.
    content->gameObject()->SetActive(false);
}
