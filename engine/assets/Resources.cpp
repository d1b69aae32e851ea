/*
 * Holds the process-wide database pointer behind Resources::Load, null until Use sets it.
 */
#include "engine/assets/Resources.h"

namespace engine
{
namespace
{
AssetDatabase* g_Database = nullptr;
}

void Resources::Use(AssetDatabase* database) { g_Database = database; }
AssetDatabase* Resources::Database() { return g_Database; }
} // namespace engine
