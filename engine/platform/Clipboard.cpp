/*
 * Forwards clipboard text to the installed backend, or keeps it in a process-wide string when
 * there is none.
 */
#include "engine/platform/Clipboard.h"

namespace engine
{
std::string Clipboard::GetText()
{
    return s_Backend ? s_Backend->GetText() : s_Text;
}

void Clipboard::SetText(const std::string& utf8)
{
    if (s_Backend)
        s_Backend->SetText(utf8);
    else
        s_Text = utf8;
}

void Clipboard::SetBackend(IClipboardBackend* backend)
{
    s_Backend = backend;
}
} // namespace engine
