/*
 * Keeps one entry of m_Environments active and the rest inactive, following s_EnvironmentID from
 * Awake until OnDestroy.
 */
#include "game/camera/EnvironmentHandler.h"

#include "engine/math/Math.h"

void EnvironmentHandler::DescribeFields(engine::TypeBuilder<EnvironmentHandler>& t)
{
    t.Field("m_Environments", &EnvironmentHandler::m_Environments);
}
VARNOCK_REGISTER_COMPONENT(EnvironmentHandler, "EnvironmentHandler");

void EnvironmentHandler::Awake()
{
    s_EnvironmentID.OnValueChanged.Add(this, &EnvironmentHandler::OnEnvironmentChanged);
    // Called directly, so the shared value and the other handlers stay as they are.
    ActivateEnvironment(0);
}

void EnvironmentHandler::OnDestroy() { s_EnvironmentID.OnValueChanged.Remove(this, &EnvironmentHandler::OnEnvironmentChanged); }

void EnvironmentHandler::ActivateEnvironment(int _ID)
{
    const int count = static_cast<int>(m_Environments.size());
    if (count == 0)
        return; // nothing to show; the modulo would be undefined
    // With 3 variants, 4 gives 1 and -1 gives 2.
    int index = static_cast<int>(engine::Mathf::Repeat(static_cast<float>(_ID), static_cast<float>(count)));
    // An empty entry keeps its index, so choosing it shows nothing.
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* variant = m_Environments[static_cast<std::size_t>(i)].Get())
            variant->SetActive(i == index);
}
