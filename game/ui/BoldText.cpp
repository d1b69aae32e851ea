/*
 * Gives the Text on the same object a bold font when the component wakes; all labels share one
 * font object.
 */
#include "game/ui/BoldText.h"

#include "engine/ui/UI.h"

#include <filesystem>
#include <string>
#include <vector>

void BoldText::DescribeFields(engine::TypeBuilder<BoldText>&) {}
VARNOCK_REGISTER_COMPONENT(BoldText, "BoldText");

std::shared_ptr<engine::Font> BoldText::Font()
{
    // The initializer runs on the first call only, so a missing face is remembered as null and the
    // disk is not checked again while the program runs.
    static std::shared_ptr<engine::Font> s_Bold = []() -> std::shared_ptr<engine::Font> {
        std::error_code error;
        // The overload with an error code returns false on failure instead of throwing.
        if (!std::filesystem::exists(BOLD_FACE, error))
            return nullptr;
        std::vector<std::string> faces{BOLD_FACE};
        // The default chain after it, for the scripts the bold face lacks.
        for (const char* fallback : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})
            if (std::filesystem::exists(fallback, error))
                faces.emplace_back(fallback);
        return engine::Font::Load(faces);
    }();
    return s_Bold;
}

void BoldText::Awake()
{
    if (engine::Text* text = GetComponent<engine::Text>())
        if (std::shared_ptr<engine::Font> bold = Font())
            text->font = bold;
}
