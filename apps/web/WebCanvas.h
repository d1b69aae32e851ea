#pragma once
// WebCanvas: the page's canvas (#canvas) and the size of its drawing buffer.
//
// The page lays the canvas out (the whole viewport on a portrait phone, a portrait column
// centred in a landscape window); Update() makes the drawing buffer match the canvas's CSS size
// times the device pixel ratio, capped at kMaxPixelRatio, and follows resizes, rotation and zoom
// (which changes the ratio). Call it at the start of every frame.
//
// The cap: a phone at ratio 3 would draw 1170 × 2532 pixels, 2.25 times the pixels of ratio 2 for
// a difference few players see at arm's length, paid in frame rate and battery. The interface is
// laid out and rasterised at the drawing buffer's size, so its text stays sharp at 2.

#include "engine/math/Types.h"

namespace varnock::web
{
class WebCanvas
{
public:
    static constexpr const char* kSelector = "#canvas";
    static constexpr double kMaxPixelRatio = 2.0;

    // The cap (a measurement compares others: ?maxpixelratio=N); at least 1.
    void SetMaxPixelRatio(double ratio) { m_MaxRatio = ratio >= 1.0 ? ratio : 1.0; }

    // Returns true when the drawing buffer changed size.
    bool Update();

    int width() const { return m_Width; }   // drawing buffer, device pixels
    int height() const { return m_Height; }
    double cssWidth() const { return m_CssWidth; }
    double cssHeight() const { return m_CssHeight; }
    double devicePixelRatio() const { return m_DeviceRatio; }
    // Drawing-buffer pixels per CSS pixel: the device's ratio, capped.
    double pixelRatio() const { return m_Ratio; }

    // A point in CSS pixels relative to the canvas's top-left corner, in engine screen pixels
    // (device pixels, origin bottom-left).
    engine::Vector2 ToScreen(double cssX, double cssY) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    double m_CssWidth = 0.0;
    double m_CssHeight = 0.0;
    double m_Ratio = 1.0;
    double m_DeviceRatio = 1.0;
    double m_MaxRatio = kMaxPixelRatio;
};
} // namespace varnock::web
