#pragma once
// WorldLabel: an interface label kept over a point of the world — a gate's multiplier, an
// obstacle's health, a chest's coins, an end wall's count.
//
// The label is an interface Text, drawn by the screen-space interface like every label. When it
// sits in a Canvas of its own below this component's object (as in the gate prefabs), that canvas
// is moved to the scene's root at Start, since a root canvas maps its tree to the screen; the
// label is then kept every frame over the camera's projection of m_Target's position plus
// m_LabelOffset (its rectangle anchored at the canvas's lower-left corner), shown while this
// component is on (so a hidden candidate gate or a broken obstacle shows no label) and destroyed
// with it. A label already in another canvas is only kept over the point. Behind the camera the
// label is hidden, and outside play too (WorldLabelsShown: the main menu and the end screens
// cover the level behind them).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

namespace engine
{
class Canvas;
class Text;
} // namespace engine

class WorldLabel : public engine::Component
{
public:
    VARNOCK_FIELDS(WorldLabel);

    // ---- tunable ----
    engine::Ref<engine::Text> m_Label;
    // The point followed; this component's own transform when empty.
    engine::Ref<engine::Transform> m_Target;
    // World offset from the target's position to the point the label is centred on.
    engine::Vector3 m_LabelOffset{0.0f, 3.0f, 0.0f};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void DetachLabelCanvas();
    void ShowLabel(bool _Show);

    engine::Ref<engine::GameObject> m_LabelRoot; // the detached canvas object, owned by this label
    engine::Ref<engine::Canvas> m_Canvas;        // the canvas the label is drawn in
    bool m_Started = false;
    bool m_OnScreen = true;
};
