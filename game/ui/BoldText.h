#pragma once
// BoldText: draws the Text on its object in the bold face of the interface font (DejaVu Sans
// Bold, then the default chain for other scripts). Where the bold face is not installed (the
// browser build ships the regular face only) the text keeps the default font.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <memory>

namespace engine
{
class Font;
}

class BoldText : public engine::Component
{
    VARNOCK_FIELDS(BoldText);

public:
    static constexpr const char* BOLD_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }

    // The shared bold font, or null where the bold face is missing.
    static std::shared_ptr<engine::Font> Font();
};
