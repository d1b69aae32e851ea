/*
 * Builds a looping two-swing tween sequence on its own transform whenever it is enabled, and kills
 * it on disable and on destruction. The angles read in OnEnable are the target of the return
 * swing, so they must be taken before the sequence is built.
 */
#include "game/interactables/Sweeper.h"

void Sweeper::DescribeFields(engine::TypeBuilder<Sweeper>& t)
{
    t.Field("m_Duration", &Sweeper::m_Duration);
    t.Field("m_EndRotation", &Sweeper::m_EndRotation);
    t.Field("m_Delay", &Sweeper::m_Delay);
    t.Validate([](const Sweeper& s, engine::Validation& v) {
        // Written as a negated comparison so that a NaN is refused too.
        if (!(s.m_Duration > 0.0f))
            v.Fault("/m_Duration", "a swing of " + engine::FaultNumber(s.m_Duration) + " s, which never gets anywhere",
                    "a duration above 0 seconds");
        if (!(s.m_Delay >= 0.0f))
            v.Fault("/m_Delay", "a negative pause (" + engine::FaultNumber(s.m_Delay) + " s)", "0 seconds or more");
    });
}
VARNOCK_REGISTER_COMPONENT(Sweeper, "Sweeper");

// Copies the settings and the start angles but leaves m_SweepSequence empty; a field added to the
// class has to be added here as well.
Sweeper::Sweeper(const Sweeper& other)
    : Component(other), m_Duration(other.m_Duration), m_EndRotation(other.m_EndRotation), m_Delay(other.m_Delay),
      m_StartRotation(other.m_StartRotation)
{
}

void Sweeper::OnEnable()
{
    // 1.
    m_StartRotation = transform()->localEulerAngles();
    // 2.
    engine::Transform* arm = transform();
    m_SweepSequence = engine::Tweens::NewSequence(this);
    // The delay comes before each swing: 0.5 s with a duration of 1 s makes a loop of 3 s.
    m_SweepSequence
        .Append(engine::Tweens::RotateLocal(arm, m_EndRotation, m_Duration).SetDelay(m_Delay).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::RotateLocal(arm, m_StartRotation, m_Duration).SetDelay(m_Delay).SetEase(engine::Ease::Linear));
    // 3.
    m_SweepSequence.SetLoops(-1, engine::LoopType::Restart);
}

void Sweeper::OnDisable() { m_SweepSequence.Kill(); }

void Sweeper::OnDestroy() { m_SweepSequence.Kill(); }
