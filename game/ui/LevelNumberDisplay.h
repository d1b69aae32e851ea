#pragma once
// LevelNumberDisplay: the level about to be played (or being played), counted from 1, in
// m_Format; written each time the label is shown.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

namespace engine
{
class Text;
}

class LevelNumberDisplay : public engine::Component
{
    VARNOCK_FIELDS(LevelNumberDisplay);

public:
    std::string m_Format = "LEVEL {0}";
    engine::Ref<engine::Text> m_Text;

    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }
};
