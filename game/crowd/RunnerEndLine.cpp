#include "game/crowd/RunnerEndLine.h"

#include "engine/physics/Physics.h"
#include "game/crowd/PlayerTransporter.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"

void RunnerEndLine::OnEnable()
{
    m_Flag = false;
}

void RunnerEndLine::OnTriggerEnter(engine::Collider* other)
{
    if (m_Flag)
        return;
    const PlayerTransporter* carrier = other->GetComponentInParent<PlayerTransporter>();
    if (!carrier || !IsInCarriersArena(*carrier))
        return;
    m_Flag = true;
    onCrossed.Invoke();
}

bool RunnerEndLine::IsInCarriersArena(const PlayerTransporter& carrier) const
{
    // The line's arena is the level content it belongs to; a line outside any generated level (a
    // sandbox, a test) belongs to whichever arena the carrier is in.
    const LevelDesignChunk* content = GetComponentInParent<LevelDesignChunk>(true);
    const LevelGenerator* generator = content ? content->GetComponentInParent<LevelGenerator>(true) : nullptr;
    if (!generator)
        return true;
    const int32_t arena = carrier.CurrentArenaIndex();
    const auto& records = generator->GetLevelChunks();
    if (arena < 0 || arena >= generator->ChunkCount() || arena >= static_cast<int32_t>(records.size()))
        return false;
    return records[static_cast<std::size_t>(arena)]->LDChunk.Get() == content;
}

void RunnerEndLine::DescribeFields(engine::TypeBuilder<RunnerEndLine>&) {}
VARNOCK_REGISTER_COMPONENT(RunnerEndLine, "RunnerEndLine");
