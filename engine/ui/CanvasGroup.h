#pragma once
// CanvasGroup: fades and gates a whole subtree of the interface.
//
// Groups nest: an element's effective alpha is the product of the alphas of every enabled group on
// it and above it, and it is interactable (blocks rays) only when every one of them is. A group
// with ignoreParentGroups stops the walk: groups above it do not count.
//   alpha           multiplies the colour of every graphic below (0 draws nothing)
//   interactable    false makes every Button below act as not interactable (disabled tint)
//   blocksRaycasts  false makes every graphic below transparent to presses: they fall through
//                   to whatever lies underneath

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

namespace engine
{
class GameObject;
class RectTransform;

class CanvasGroup final : public Component
{
    VARNOCK_FIELDS(CanvasGroup);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect
    {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on `object` and on the interface elements above it.
    static Effect Evaluate(const GameObject* object);
    static Effect Evaluate(const RectTransform* element);
};
} // namespace engine
