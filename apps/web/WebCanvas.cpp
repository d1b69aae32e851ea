/*
 * Sizes the canvas's drawing buffer from its CSS size and maps page points into it; ToScreen works
 * from the sizes the last Update stored.
 */
#include "WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace varnock::web
{
bool WebCanvas::Update()
{
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    m_CssWidth = cssWidth;
    m_CssHeight = cssHeight;
    m_DeviceRatio = ratio > 0.0 ? ratio : 1.0;
    m_Ratio = std::min(m_DeviceRatio, m_MaxRatio);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * m_Ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * m_Ratio)));
    // Setting a canvas's size clears it even when the value is the same, so an unchanged size
    // stops here.
    if (width == m_Width && height == m_Height)
        return false;
    m_Width = width;
    m_Height = height;
    emscripten_set_canvas_element_size(kSelector, width, height);
    return true;
}

engine::Vector2 WebCanvas::ToScreen(double cssX, double cssY) const
{
    const double sx = m_CssWidth > 0.0 ? m_Width / m_CssWidth : 1.0;
    const double sy = m_CssHeight > 0.0 ? m_Height / m_CssHeight : 1.0;
    // In an 800 × 1600 buffer shown at 400 × 800, the point (100, 200) becomes (200, 1200).
    return {static_cast<float>(cssX * sx), static_cast<float>(m_Height - cssY * sy)};
}
} // namespace varnock::web
