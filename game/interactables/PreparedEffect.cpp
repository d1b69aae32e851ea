/*
 * Holds one particle copy that is reused for every play, from Prepare until Release.
 */
#include "game/interactables/PreparedEffect.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void PreparedEffect::Prepare(const ParticleSystem* _Template)
{
    // Runs before the null check, so preparing with no template still removes the earlier copy.
    Release();
    if (!_Template)
        return;
    ParticleSystem* copy = Instantiate(_Template);
    if (!copy)
        return;
    copy->gameObject()->SetActive(false);
    // Back out of sight when done, whatever the template's own stop action.
    copy->stopAction = ParticleStopAction::Disable;
    m_Copy = copy;
}

ParticleSystem* PreparedEffect::Get() const
{
    return m_Copy.Get();
}

void PreparedEffect::PlayAt(const Vector3& _Position)
{
    ParticleSystem* effect = m_Copy.Get();
    if (!effect)
        return;
    effect->transform()->SetPositionAndRotation(_Position, QuaternionIdentity);
    // Prepare left the object inactive, so it is activated before Play.
    effect->gameObject()->SetActive(true);
    effect->Play();
}

void PreparedEffect::Release()
{
    if (ParticleSystem* effect = m_Copy.Get())
        Destroy(effect->gameObject());
    // Cleared so that a repeated Release or a later PlayAt finds no copy.
    m_Copy = nullptr;
}
