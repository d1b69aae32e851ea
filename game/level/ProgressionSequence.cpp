/*
 * Registers the band's fields with their checks, tests whether a level lies in the band and draws
 * one of its chunk sequences at random.
 */
#include "game/level/ProgressionSequence.h"

#include "engine/math/Random.h"
#include "game/level/ChunkSequence.h"

void ProgressionSequence::DescribeFields(engine::TypeBuilder<ProgressionSequence>& t)
{
    t.Field("m_MinLevel", &ProgressionSequence::m_MinLevel, {0, 1000000});
    t.Field("m_MaxLevel", &ProgressionSequence::m_MaxLevel, {-1, 1000000});
    t.Field("m_ChunksSequences", &ProgressionSequence::m_ChunksSequences);
    t.Validate([](const ProgressionSequence& p, engine::Validation& v) {
        if (p.m_ChunksSequences.empty())
            v.Fault("/m_ChunksSequences", "a band without chunk sequences", "at least one ChunkSequence asset");
        for (std::size_t i = 0; i < p.m_ChunksSequences.size(); ++i)
            if (!p.m_ChunksSequences[i])
                v.Fault("/m_ChunksSequences/" + std::to_string(i), "a missing chunk sequence",
                        "a reference to a ChunkSequence asset");
        // The end is exclusive, so m_MinLevel 5 with m_MaxLevel 5 would hold nothing and is
        // refused, while 5 with 6 holds level 5 alone; -1 skips the check.
        if (p.m_MaxLevel != -1 && p.m_MaxLevel <= p.m_MinLevel)
            v.Fault("/m_MaxLevel",
                    "a band [" + std::to_string(p.m_MinLevel) + ", " + std::to_string(p.m_MaxLevel) + ") that holds no level",
                    "an end above the band's first level, or -1 for no end");
    });
}
VARNOCK_REGISTER_RECORD(ProgressionSequence, "ProgressionSequence");

bool ProgressionSequence::Holds(int32_t level) const
{
    // A band of 5 to 10 holds 5 and 9 but not 10, so the next band can start at 10 without
    // overlap.
    return m_MinLevel <= level && (m_MaxLevel == -1 || level < m_MaxLevel);
}

ChunkSequence* ProgressionSequence::GetRandomChunkSequence() const
{
    // An empty list would leave the draw no valid index.
    if (m_ChunksSequences.empty())
        return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(m_ChunksSequences.size()));
    return m_ChunksSequences[static_cast<std::size_t>(index)].Get();
}
