#include "game/interactables/WorldLabel.h"

#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/interactables/ScreenLabel.h"

void WorldLabel::Start()
{
    m_Started = true;
    DetachLabelCanvas();
    ShowLabel(IsActiveAndEnabled());
}

void WorldLabel::OnEnable()
{
    if (m_Started)
        ShowLabel(true);
}

void WorldLabel::OnDisable()
{
    ShowLabel(false);
}

void WorldLabel::OnDestroy()
{
    if (engine::GameObject* root = m_LabelRoot.Get())
        engine::Destroy(root);
}

void WorldLabel::DetachLabelCanvas()
{
    engine::Text* text = m_Label.Get();
    if (!text)
        return;
    // The outermost canvas above the label, and whether it lies inside this component's object.
    engine::Canvas* outermost = nullptr;
    for (engine::Transform* t = text->transform(); t; t = t->parent())
        if (engine::Canvas* c = t->gameObject()->GetComponent<engine::Canvas>())
            outermost = c;
    m_Canvas = outermost;
    if (!outermost)
        return;
    bool inside = false;
    for (engine::Transform* t = outermost->transform()->parent(); t && !inside; t = t->parent())
        inside = t == transform();
    if (!inside)
        return;
    m_LabelRoot = outermost->gameObject();
    outermost->transform()->SetParent(nullptr, false);
}

void WorldLabel::ShowLabel(bool _Show)
{
    engine::Text* text = m_Label.Get();
    if (_Show && text)
    {
        // Shown again; the next frame hides it if it is behind the camera.
        m_OnScreen = true;
        if (!text->gameObject()->activeSelf())
            text->gameObject()->SetActive(true);
    }
    // The detached canvas, or the label alone when it lives in a canvas of the scene.
    if (engine::GameObject* root = m_LabelRoot.Get())
    {
        if (root->activeSelf() != _Show)
            root->SetActive(_Show);
    }
    else if (!_Show && text && m_Canvas)
        text->gameObject()->SetActive(false);
}

void WorldLabel::LateUpdate()
{
    engine::Text* text = m_Label.Get();
    const engine::Canvas* canvas = m_Canvas.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (!text || !canvas || !camera)
        return;
    const engine::Transform* target = m_Target ? m_Target.Get() : transform();
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->position() + m_LabelOffset);
    // Behind the camera a projection would mirror the label onto the screen; outside play the
    // menus cover the world.
    const bool onScreen = screen.z > camera->nearClipPlane && WorldLabelsShown();
    if (onScreen != m_OnScreen)
    {
        m_OnScreen = onScreen;
        text->gameObject()->SetActive(onScreen);
    }
    if (onScreen)
        text->rectTransform()->SetAnchoredPosition(engine::Vector2(screen.x, screen.y) / canvas->scaleFactor());
}

void WorldLabel::DescribeFields(engine::TypeBuilder<WorldLabel>& t)
{
    t.Field("m_Label", &WorldLabel::m_Label);
    t.Field("m_Target", &WorldLabel::m_Target);
    t.Field("m_LabelOffset", &WorldLabel::m_LabelOffset);
    t.Validate([](const WorldLabel& l, engine::Validation& v) {
        if (!l.m_Label)
            v.Fault("/m_Label", "a world label without its label", "a reference to a Text ({\"component\": id})");
    });
}
VARNOCK_REGISTER_COMPONENT(WorldLabel, "WorldLabel");
