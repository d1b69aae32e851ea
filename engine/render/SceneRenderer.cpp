/*
 * Fills the interface data first, then prepares the scene with it into a frame member that is
 * reused, and submits that.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine
{
void SceneRenderer::Prepare(Scene& scene)
{
    const UiDrawData* ui = nullptr;
    if (m_UiSource)
    {
        m_Ui.Clear();
        m_Ui.screenWidth = Screen::width();
        m_Ui.screenHeight = Screen::height();
        m_UiSource(scene, m_Ui);
        ui = &m_Ui;
    }
    Camera* camera = Camera::main();
    // A main camera from another scene counts as no camera.
    if (camera && camera->GetScene() != &scene)
        camera = nullptr;
    m_Preparer.Prepare(scene, camera, Screen::width(), Screen::height(), ui, m_Frame);
}

void SceneRenderer::Render(Scene& scene)
{
    Prepare(scene);
    m_Backend->Submit(m_Frame);
}
} // namespace engine
