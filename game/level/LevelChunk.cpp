/*
 * Keeps one arena's walkway, step base and content together and switches them on and off as a
 * group. SetPlatform may return early with a walkway that DisableChunk left inactive, so InitChunk
 * must follow it to bring the arena back.
 */
#include "game/level/LevelChunk.h"

#include "game/level/LevelDesignChunk.h"
#include "game/level/Platform.h"
#include "game/level/StepBase.h"

void LevelChunk::SetPlatform(::Platform* platformPrefab, engine::Transform* parent)
{
    // 1.
    if (m_PlatformPrefab == platformPrefab && Platform)
        return;
    // 2.
    m_PlatformPrefab = platformPrefab;
    // The leading :: is needed because the members Platform and StepBase hide the types of the
    // same name.
    if (::Platform* old = Platform.Get())
    {
        old->gameObject()->SetActive(false);
        engine::Destroy(old->gameObject());
    }
    // Cleared by hand, because the old objects exist until the end of the frame and the weak
    // references would still find them.
    Platform = nullptr;
    StepBase = nullptr;
    if (!platformPrefab)
        return;
    // 3. and 4.
    ::Platform* platform = engine::Instantiate(platformPrefab, parent);
    Platform = platform;
    StepBase = platform ? platform->GetStepBase() : nullptr;
}

// Only replaces the reference; destroying the previous content is left to the caller.
void LevelChunk::SetLDChunk(LevelDesignChunk* chunk)
{
    LDChunk = chunk;
}

void LevelChunk::InitChunk()
{
    if (::Platform* platform = Platform.Get())
        platform->gameObject()->SetActive(true);
    if (::StepBase* stepBase = StepBase.Get())
        stepBase->gameObject()->SetActive(true);
    if (LevelDesignChunk* content = LDChunk.Get())
        content->gameObject()->SetActive(true);
    if (::StepBase* stepBase = StepBase.Get())
        stepBase->ResetState();
}

void LevelChunk::DisableChunk()
{
    if (::Platform* platform = Platform.Get())
        platform->gameObject()->SetActive(false);
    if (::StepBase* stepBase = StepBase.Get())
        stepBase->gameObject()->SetActive(false);
    if (LevelDesignChunk* content = LDChunk.Get())
        content->gameObject()->SetActive(false);
}
