#pragma once
// LevelChunk: the record of one arena, owned by the generator and reused from level to level. It
// holds the arena's platform (walkway), the platform's step base and the authored content of the
// level being played. The platform instance survives while the same platform template is asked
// for; the content is destroyed and rebuilt for every level.
//
// Every member is a weak reference: it reads as empty once its object was destroyed.

#include "engine/core/Core.h"

class LevelDesignChunk;
class Platform;
class StepBase;

class LevelChunk
{
public:
    // The walkway of this arena.
    engine::Ref<::Platform> Platform;
    // The arena base; always the m_StepBase of Platform.
    engine::Ref<::StepBase> StepBase;
    // The authored content of this arena, or empty.
    engine::Ref<LevelDesignChunk> LDChunk;
    // The template Platform was made from, so that the instance can be reused.
    engine::Ref<::Platform> m_PlatformPrefab;

    // Reuses the walkway when `platformPrefab` is the remembered template (the instance stays
    // where it is; the generator places it again). Otherwise destroys the current platform (at
    // the end of the frame: it is deactivated now so that it is out of play at once), instantiates
    // the template as a child of `parent` and takes its step base.
    void SetPlatform(::Platform* platformPrefab, engine::Transform* parent);
    void SetLDChunk(LevelDesignChunk* chunk);
    // Shows the arena: the platform's, the step base's and (if any) the content's objects become
    // active, then the step base closes its boundary again.
    void InitChunk();
    // Hides the arena: the platform's, the step base's and (if any) the content's objects become
    // inactive. The instances are kept.
    void DisableChunk();
};
