#pragma once
// SandboxStage: the start the sandboxes share. The content folder is loaded as a game start reads
// it (the palette, then the folder); the game scene is built into the scene with its lifecycle
// held, so that a sandbox keeps only the parts of it it wants before anything wakes; and a build
// that fails part way leaves the scene as it was.
//
//   SandboxStage stage(scene);
//   if (!SandboxStage::LoadContent(*content, folder, error) || !stage.BuildGameScene(*content, error))
//       return nullptr;
//   stage.DestroyNewRoots([](const GameObject& root) { return root.GetName() == "Environment"; });
//   ...                                  // on a later failure: stage.DestroyNewRoots(); return nullptr;
//   stage.Resume();                      // (also done by the destructor)

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <functional>
#include <string>
#include <vector>

namespace varnock::devtools
{
class SandboxStage
{
public:
    // Holds `scene`'s lifecycle (if it was not held already) and notes its roots.
    explicit SandboxStage(engine::Scene& scene);
    // Resumes the lifecycle if Resume was not called.
    ~SandboxStage();
    SandboxStage(const SandboxStage&) = delete;
    SandboxStage& operator=(const SandboxStage&) = delete;

    // False with `error` = "FOLDER does not load:" and every fault, one a line.
    static bool LoadContent(engine::AssetDatabase& content, const std::string& folder, std::string& error);
    // Builds content's "Game" scene; false with `error` naming every fault (nothing of it is left).
    bool BuildGameScene(const engine::AssetDatabase& content, std::string& error);
    // Destroys at once every root added since the stage was made, but those `keep` accepts.
    void DestroyNewRoots(const std::function<bool(const engine::GameObject&)>& keep = nullptr);
    // Whether `root` was added since the stage was made.
    bool IsNew(const engine::GameObject* root) const;
    // Lets the scene wake (as it was before the stage held it).
    void Resume();

private:
    engine::Scene& m_Scene;
    std::vector<engine::GameObject*> m_RootsBefore;
    bool m_WasSuspended = false;
    bool m_Resumed = false;
};
} // namespace varnock::devtools
