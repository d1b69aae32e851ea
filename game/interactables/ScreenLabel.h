#pragma once
// Where a label kept over a point of the world stands in its own root canvas (anchored at the
// canvas's lower-left corner, canvas units): over the point's projection on the screen (`label`),
// but, while the object it belongs to is itself on the screen (`object`, its own projection), no
// higher than `topMargin` canvas units below the screen's top edge, so a tower far up the view keeps
// its number readable below the head-up display's top bar. The label of an object beyond the top
// edge (the next arena's) stays with it, out of sight.

#include "engine/platform/Screen.h"
#include "engine/math/Types.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameMode.h"

#include <algorithm>

inline engine::Vector2 ScreenLabelPosition(const engine::Vector3& label, const engine::Vector3& object,
                                           const engine::Canvas& canvas, float topMargin)
{
    const float scale = canvas.scaleFactor();
    const float height = static_cast<float>(engine::Screen::height());
    engine::Vector2 placed(label.x / scale, label.y / scale);
    if (topMargin > 0.0f && object.y <= height)
        placed.y = std::min(placed.y, height / scale - topMargin);
    return placed;
}

// Whether labels over the world are shown at all: only while a level is played (always without a
// game mode, as in the sandboxes). The main menu and the end screens lay their panels over the
// level, and its gates' and towers' numbers would show through them.
inline bool WorldLabelsShown()
{
    const StarterKit::GameMode* mode = StarterKit::GameMode::Current();
    return !mode || mode->GetCurrentPhase() == StarterKit::GamePhase::GAME;
}
