#include "game/interactables/AttackableLifeDisplay.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/interactables/Attackable.h"
#include "game/interactables/ScreenLabel.h"

#include <string>

using namespace engine;

void AttackableLifeDisplay::DescribeFields(TypeBuilder<AttackableLifeDisplay>& t)
{
    t.Field("m_Attackable", &AttackableLifeDisplay::m_Attackable);
    t.Field("m_Text", &AttackableLifeDisplay::m_Text);
    t.Field("m_LabelOffset", &AttackableLifeDisplay::m_LabelOffset);
    t.Field("m_TopMargin", &AttackableLifeDisplay::m_TopMargin);
    t.Validate([](const AttackableLifeDisplay& d, Validation& v) {
        if (d.m_TopMargin < 0.0f)
            v.Fault("/m_TopMargin", "a negative top margin", "0 or more canvas units");
        if (!d.m_Attackable)
            v.Fault("/m_Attackable", "a life display without an attackable", "the Attackable whose life it shows");
        if (!d.m_Text)
            v.Fault("/m_Text", "a life display without a label", "the Text it writes the life into");
    });
}
VARNOCK_REGISTER_COMPONENT(AttackableLifeDisplay, "AttackableLifeDisplay");

void AttackableLifeDisplay::Awake()
{
    WriteLife();
    if (Attackable* attackable = m_Attackable.Get())
        attackable->onTakenDamage.Add(this, &AttackableLifeDisplay::OnTakenDamage);
}

void AttackableLifeDisplay::Start()
{
    // Written again: an attackable armed by a component woken after this one has its life now.
    WriteLife();
    DetachLabelCanvas();
    ShowLabel(IsActiveAndEnabled());
}

void AttackableLifeDisplay::OnEnable() { ShowLabel(true); }

void AttackableLifeDisplay::OnDisable() { ShowLabel(false); }

void AttackableLifeDisplay::OnDestroy()
{
    if (Attackable* attackable = m_Attackable.Get())
        attackable->onTakenDamage.Remove(this, &AttackableLifeDisplay::OnTakenDamage);
    if (GameObject* root = m_LabelRoot.Get())
        Destroy(root);
}

void AttackableLifeDisplay::OnTakenDamage(int32_t damage)
{
    (void)damage;
    WriteLife();
}

void AttackableLifeDisplay::WriteLife()
{
    const Attackable* attackable = m_Attackable.Get();
    Text* text = m_Text.Get();
    if (!attackable || !text || attackable->CurrentLife == m_ShownLife)
        return;
    m_ShownLife = attackable->CurrentLife;
    text->SetText(std::to_string(m_ShownLife));
}

void AttackableLifeDisplay::DetachLabelCanvas()
{
    Text* text = m_Text.Get();
    if (!text)
        return;
    // The outermost canvas above the label, and whether it lies inside this display's object.
    Canvas* outermost = nullptr;
    for (Transform* t = text->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            outermost = c;
    m_Canvas = outermost;
    if (!outermost)
        return;
    bool inside = false;
    for (Transform* t = outermost->transform()->parent(); t && !inside; t = t->parent())
        inside = t == transform();
    if (!inside)
        return;
    m_LabelRoot = outermost->gameObject();
    outermost->transform()->SetParent(nullptr, false);
}

void AttackableLifeDisplay::ShowLabel(bool show)
{
    Text* text = m_Text.Get();
    if (show && text)
    {
        // Shown again on screen; the next frame hides it if it is behind the camera.
        m_OnScreen = true;
        if (!text->gameObject()->activeSelf())
            text->gameObject()->SetActive(true);
    }
    // The detached canvas, or the label alone when it lives in a canvas of the scene.
    if (GameObject* root = m_LabelRoot.Get())
    {
        if (root->activeSelf() != show)
            root->SetActive(show);
    }
    else if (!show && text && m_Canvas)
        text->gameObject()->SetActive(false);
}

void AttackableLifeDisplay::LateUpdate()
{
    const Attackable* attackable = m_Attackable.Get();
    Text* text = m_Text.Get();
    const Canvas* canvas = m_Canvas.Get();
    const Camera* camera = Camera::main();
    if (!attackable || !text || !canvas || !camera)
        return;
    const Vector3 screen = camera->WorldToScreenPoint(attackable->transform()->position() + m_LabelOffset);
    // Behind the camera a projection would mirror the label onto the screen; outside play the
    // menus cover the world.
    const bool onScreen = screen.z > camera->nearClipPlane && WorldLabelsShown();
    if (onScreen != m_OnScreen)
    {
        m_OnScreen = onScreen;
        text->gameObject()->SetActive(onScreen);
    }
    if (onScreen)
    {
        // Shown only in play, so always below the play screen's top bar.
        const Vector3 object = camera->WorldToScreenPoint(attackable->transform()->position());
        text->rectTransform()->SetAnchoredPosition(ScreenLabelPosition(screen, object, *canvas, m_TopMargin));
    }
}
