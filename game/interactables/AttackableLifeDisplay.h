#pragma once
// AttackableLifeDisplay: the life of an attackable as a number over it (an enemy spawner's
// health, an obstacle's). The label is written when the display is created and rewritten after
// every hit with the life left.
//
// The label is an interface Text, drawn by the screen-space interface like every label. When it
// sits in a Canvas of its own below the display's object (as in the spawner prefab), that canvas
// is moved to the scene's root at Start, since a root canvas maps its tree to the screen; the
// display keeps it over the attackable every frame (its rectangle anchored at the canvas's
// lower-left corner, centred on the camera's projection of the attackable's position plus
// m_LabelOffset), shows it while the display is on and destroys it with the display. A label
// already in another canvas is only kept over the attackable. Behind the camera the label is
// hidden, and outside play too (WorldLabelsShown: the main menu and the end screens cover the
// level behind them).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <limits>

namespace engine
{
class Canvas;
class Text;
} // namespace engine
class Attackable;

class AttackableLifeDisplay : public engine::Component
{
    VARNOCK_FIELDS(AttackableLifeDisplay);

public:
    engine::Ref<Attackable> m_Attackable;
    engine::Ref<engine::Text> m_Text;
    // World offset from the attackable's position to the point the label is centred on.
    engine::Vector3 m_LabelOffset{0.0f, 2.0f, 0.0f};
    // Canvas units between the screen's top edge and the highest the label's centre goes while
    // the game is played (the head-up display's top bar is there; without a game mode, always);
    // 0 lets it go anywhere.
    float m_TopMargin = 0.0f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Rewrites the label with the attackable's life (the damage itself is not shown). Public so
    // that authored events may call it too.
    void OnTakenDamage(int32_t damage);

private:
    void WriteLife();
    // The label's own canvas object below this display's object, if any, moved to the scene root.
    void DetachLabelCanvas();
    void ShowLabel(bool show);

    engine::Ref<engine::GameObject> m_LabelRoot; // the detached canvas object, owned by this display
    engine::Ref<engine::Canvas> m_Canvas;        // the canvas the label is drawn in
    int32_t m_ShownLife = std::numeric_limits<int32_t>::min();
    bool m_OnScreen = true;
};
