#pragma once
// SceneRenderer: the frame loop's renderer. At the end of each frame it prepares the scene as seen
// by Camera::main() at the screen's size (engine::Screen) and hands the frame to its backend.

#include "engine/loop/FrameLoop.h"
#include "engine/render/FramePreparer.h"
#include "engine/render/RenderBackend.h"

#include <functional>

namespace engine
{
class SceneRenderer final : public IFrameRenderer
{
public:
    // The backend must outlive the renderer.
    explicit SceneRenderer(RenderBackend& backend) : m_Backend(&backend) {}

    // Fills the interface's draw data each frame (engine/ui's UiDrawBuilder::Build), before the
    // frame is prepared. Without one no interface is drawn.
    using UiSource = std::function<void(Scene&, UiDrawData&)>;
    void SetUiSource(UiSource source) { m_UiSource = std::move(source); }

    void Render(Scene& scene) override;
    // The CPU half only (what Render does before submitting): for benchmarks and tests.
    void Prepare(Scene& scene);

    const RenderFrame& LastFrame() const { return m_Frame; }
    int LastDrawCalls() const { return m_Backend->LastDrawCalls(); }
    RenderBackend& Backend() { return *m_Backend; }
    UiDrawData& Interface() { return m_Ui; }

private:
    RenderBackend* m_Backend;
    FramePreparer m_Preparer;
    RenderFrame m_Frame;
    UiDrawData m_Ui;
    UiSource m_UiSource;
};
} // namespace engine
