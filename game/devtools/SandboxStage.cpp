/*
 * Holds a scene's lifecycle while objects are built into it, and tells new roots from old by a
 * list taken at construction. Content is loaded first, then the scene is built, unwanted roots are
 * destroyed and the lifecycle resumes. The destructor resumes too, so an early return does not
 * leave the scene held.
 */
#include "game/devtools/SandboxStage.h"

#include "game/crowd/CrowdPrefabFactory.h"

#include <algorithm>

namespace varnock::devtools
{
using namespace engine;

// The earlier state is read before SuspendLifecycle; read afterwards it would be true, and Resume
// would never release the scene.
SandboxStage::SandboxStage(Scene& scene) : m_Scene(scene), m_WasSuspended(scene.IsLifecycleSuspended())
{
    m_Scene.SuspendLifecycle();
    m_Scene.GetRootObjects(m_RootsBefore);
}

SandboxStage::~SandboxStage() { Resume(); }

bool SandboxStage::LoadContent(AssetDatabase& content, const std::string& folder, std::string& error)
{
    if (ContentFaults faults = CrowdPrefabFactory::LoadContent(content, folder); !faults.empty())
    {
        error = folder + " does not load:\n" + DescribeContentFaults(faults);
        return false;
    }
    return true;
}

bool SandboxStage::BuildGameScene(const AssetDatabase& content, std::string& error)
{
    if (ContentFaults faults = content.BuildScene("Game", m_Scene); !faults.empty())
    {
        error = "the game scene does not build:\n" + DescribeContentFaults(faults);
        DestroyNewRoots();
        return false;
    }
    return true;
}

bool SandboxStage::IsNew(const GameObject* root) const
{
    return std::find(m_RootsBefore.begin(), m_RootsBefore.end(), root) == m_RootsBefore.end();
}

void SandboxStage::DestroyNewRoots(const std::function<bool(const GameObject&)>& keep)
{
    std::vector<GameObject*> roots;
    m_Scene.GetRootObjects(roots);
    // The loop walks a separate list, so destroying a root does not disturb it. An empty `keep`
    // spares nothing.
    for (GameObject* root : roots)
        if (IsNew(root) && !(keep && keep(*root)))
            m_Scene.DestroyImmediate(root);
}

void SandboxStage::Resume()
{
    if (m_Resumed)
        return;
    m_Resumed = true;
    // A scene that was already held on construction stays held, for whoever held it to release.
    if (!m_WasSuspended)
        m_Scene.ResumeLifecycle();
}
} // namespace varnock::devtools
