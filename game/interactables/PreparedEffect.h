#pragma once
// PreparedEffect: a copy of a particle effect made in advance and kept out of sight until it is
// played, so something that breaks in the middle of play creates nothing.
//
// Prepare makes the copy (at the scene's root, inactive: a copy wakes active, and one that plays
// on awake has just started). PlayAt moves it, shows it and plays it from the start; when its
// particles have died it deactivates itself, ready for the next play rather than gone. Its owner
// calls Release when it is destroyed, which destroys the copy with it.

#include "engine/assets/Assets.h"
#include "engine/math/Math.h"

namespace engine
{
class ParticleSystem;
} // namespace engine

class PreparedEffect
{
public:
    // The hidden copy of `_Template` (none when null), replacing one made before.
    void Prepare(const engine::ParticleSystem* _Template);
    // Shows the copy at `_Position` (unrotated) and plays it; nothing without a copy.
    void PlayAt(const engine::Vector3& _Position);
    // Destroys the copy.
    void Release();

    engine::ParticleSystem* Get() const;

private:
    engine::Ref<engine::ParticleSystem> m_Copy;
};
