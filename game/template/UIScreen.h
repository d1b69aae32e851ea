#pragma once
// UIScreen: one of the template's screens, shown by scaling its object to (1, 1, 1) and hidden by
// scaling it to (0, 0, 0).
//
// Display(d) and Hide(d) stop the running transition, if any, and start one towards the target
// scale over d real (unscaled) seconds; a negative d means m_DefautTransitionDuration. A duration
// of 0 sets the target at once. A transition ends on the target scale exactly.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"
#include "engine/routine/Routines.h"

class UIScreen : public engine::Component
{
    VARNOCK_FIELDS(UIScreen);

public:
    float m_DefautTransitionDuration = 0.5f; // real seconds
    engine::RoutineHandle m_TransitionRoutine;

    void Display(float _Duration = -1.0f);
    void Hide(float _Duration = -1.0f);
    bool ReceivesFrameCalls() const override { return false; }

private:
    void StartTransition(const engine::Vector3& target, float duration);
    engine::Routine Transition(engine::Vector3 target, float duration);
};
