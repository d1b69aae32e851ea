#pragma once
// RunnerEndLine: the finishing trigger of a runner section. The first time the carrier reaches it
// after the line was enabled, the process-wide onCrossed tells the level run controller that the
// section is done; the line then stays spent until it is disabled and enabled again.
//
// Every runner arena's content is active from the moment the level is built, and the event is
// shared by all of them: a line therefore acts only for the carrier (a collider on the object
// holding the PlayerTransporter or below it, such as the shooter's hull) and only while that carrier
// is in the line's own arena. Any other collider, and the carrier at another arena's line, leave the
// line armed.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

class PlayerTransporter;

class RunnerEndLine : public engine::Component
{
    VARNOCK_FIELDS(RunnerEndLine);

public:
    // Shared by every line.
    static inline engine::Event<> onCrossed;

    // Already crossed since the line was last enabled.
    bool m_Flag = false;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Whether the line counts `carrier` reaching it: the arena the carrier is in (two path points
    // per arena) is the level arena whose content holds the line.
    bool IsInCarriersArena(const PlayerTransporter& carrier) const;
};
