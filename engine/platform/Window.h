#pragma once
// Window: the game's window with an OpenGL ES 3.0 context (GLFW; in the browser, emscripten's
// GLFW on a WebGL 2 canvas). It feeds Input (mouse as the finger, keys) and Screen (the frame
// buffer's size) from its events, and installs the system clipboard.
//
// One window per process. The context is current on the creating thread from Create until the
// window is destroyed; GPU objects must be released before that.

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine
{
struct WindowOptions
{
    int width = 540; // window size in screen coordinates (portrait)
    int height = 960;
    std::string title = "Varnock";
    bool resizable = true;
    bool visible = true;
    bool vsync = true; // wait for the display's refresh in SwapBuffers
};

class Window
{
public:
    // Null (with `error` set) when there is no display or no GLES 3.0 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ShouldClose() const;
    void RequestClose();
    // Input::BeginFrame, then the pending events into Input and Screen.
    void PollEvents();
    void SwapBuffers();

    int framebufferWidth() const;
    int framebufferHeight() const;
    // Seconds since the window was created (the host's frame timing; game code reads Time).
    double Seconds() const;
    // The refresh rate of the display the window is on (the primary one), in Hz; 0 when the
    // display does not say. With vsync, SwapBuffers waits for it where the driver can.
    int RefreshRate() const;
    GLFWwindow* Handle() const { return m_Window; }

private:
    explicit Window(GLFWwindow* window);
    void UpdateScreen();

    GLFWwindow* m_Window;
    struct ClipboardBridge;
    std::unique_ptr<ClipboardBridge> m_Clipboard;
};
} // namespace engine
