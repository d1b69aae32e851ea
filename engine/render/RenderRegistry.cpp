/*
 * Keeps the three lists behind the registry as function-local statics, each built on first use, so
 * they exist however early the first component registers. The SetIndex overloads store an entry's
 * new slot when a removal moves it.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine
{
std::vector<MeshRenderer*>& RenderRegistry::Renderers()
{
    static std::vector<MeshRenderer*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderRegistry::ParticleSystems()
{
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<Camera*>& RenderRegistry::Cameras()
{
    static std::vector<Camera*> list;
    return list;
}
void RenderRegistry::SetIndex(MeshRenderer* r, int index)
{
    r->m_RegistryIndex = index;
}
void RenderRegistry::SetIndex(ParticleSystem* p, int index)
{
    p->m_RegistryIndex = index;
}
void RenderRegistry::SetIndex(Camera* c, int index)
{
    c->m_RegistryIndex = index;
}
} // namespace engine
