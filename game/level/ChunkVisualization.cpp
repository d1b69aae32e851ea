/*
 * Describes the platform template reference to the engine and registers the component, with no
 * run-time behaviour.
 */
#include "game/level/ChunkVisualization.h"

#include "game/level/Platform.h"

void ChunkVisualization::DescribeFields(engine::TypeBuilder<ChunkVisualization>& t)
{
    t.Field("m_PlatformPrefab", &ChunkVisualization::m_PlatformPrefab);
}
VARNOCK_REGISTER_COMPONENT(ChunkVisualization, "ChunkVisualization");
