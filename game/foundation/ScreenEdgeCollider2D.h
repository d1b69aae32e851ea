#pragma once
// ScreenEdgeCollider2D: four invisible walls just outside the view of an orthographic camera
// centred on the origin, so that bodies on the screen's plane cannot leave it.
//
// On creation it takes the camera on its own object (else the main camera) and makes four new
// root objects named "Wall", each with a box collider of unit size on the layer named by `layer`:
// topWall, bottomWall, leftWall, rightWall, in that order. With h = 2 × orthographicSize and
// w = h × screen width / screen height, the top and bottom walls sit at y = ±(h/2 + 0.5) scaled
// (w, 1, 1), the left and right walls at x = ±(w/2 + 0.5) scaled (1, h, 1): each one unit thick.
//
// The walls follow the screen: when the screen's size (a window resized, a phone turned) or the
// camera's orthographic size changes, they are placed again at the end of that frame.
//
// Our physics is three-dimensional: a wall is a unit box, one unit deep along z, so it stops what
// moves on the z = 0 plane. A camera that is not orthographic leaves the walls unplaced with an
// error (a perspective view has no single edge to follow); an unknown layer name keeps the walls
// on the default layer with an error. The walls are the scene's, not the component's: they stay
// when it goes.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

namespace engine
{
class Camera;
}

class ScreenEdgeCollider2D : public engine::Component
{
    VARNOCK_FIELDS(ScreenEdgeCollider2D);

public:
    std::string layer = "Default"; // the layer name given to the walls

    engine::GameObject* topWall() const { return m_TopWall.Get(); }
    engine::GameObject* bottomWall() const { return m_BottomWall.Get(); }
    engine::GameObject* leftWall() const { return m_LeftWall.Get(); }
    engine::GameObject* rightWall() const { return m_RightWall.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Camera* FindCamera() const;
    // Places the walls for the camera's size and the screen now in force; false when it cannot.
    bool PlaceWalls();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> m_TopWall, m_BottomWall, m_LeftWall, m_RightWall;
    // What the walls were last placed for; a width of 0: not placed yet.
    int m_PlacedWidth = 0, m_PlacedHeight = 0;
    float m_PlacedSize = 0.0f;
    bool m_Reported = false; // the not-orthographic error is logged once
};
