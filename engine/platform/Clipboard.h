#pragma once
// Clipboard: the system clipboard's text. The window installs the real one (GLFW); without a
// window the text stays inside the process, so headless runs and tests behave the same way.

#include <string>

namespace engine
{
class IClipboardBackend
{
public:
    virtual ~IClipboardBackend() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& utf8) = 0;
};

class Clipboard
{
public:
    static std::string GetText();
    static void SetText(const std::string& utf8);
    // Null goes back to the in-process clipboard. The backend must outlive its use.
    static void SetBackend(IClipboardBackend* backend);

private:
    static inline IClipboardBackend* s_Backend = nullptr;
    static inline std::string s_Text;
};
} // namespace engine
