/*
 * Opens the process's GLFW window with a GLES 3.0 context and turns its callbacks into Input,
 * Screen and Clipboard calls. Create starts GLFW, makes the context current and installs the
 * callbacks; the destructor takes all of it down again. In each frame PollEvents clears the old
 * input flags, lets GLFW run the callbacks and then publishes the frame-buffer size. s_Window
 * refuses a second window while one exists, since destroying either would shut down GLFW for both.
 */
#include "engine/platform/Window.h"

#include "engine/platform/Clipboard.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace engine
{
namespace
{
Window* s_Window = nullptr;
// GLFW reports errors through a plain function pointer that can capture nothing, so the text is
// kept here for Create to add to its message.
std::string s_LastGlfwError;

// The cursor in frame-buffer pixels, origin bottom-left.
Vector2 ToScreen(GLFWwindow* w, double x, double y)
{
    // GLFW gives the cursor in window coordinates from the top-left, which differ from pixels on a
    // scaled display. For a 540 × 960 window with a 1080 × 1920 frame buffer, the cursor (100,
    // 200) becomes (200, 1520).
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // A window without area would divide by zero, so the scale falls back to 1.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    return Vector2(static_cast<float>(x * sx), static_cast<float>((wh - y) * sy));
}

// Mouse button and focus callbacks carry no position, so they ask for it here.
Vector2 Cursor(GLFWwindow* w)
{
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    return ToScreen(w, x, y);
}

// Keys without a mapping become None, which Input::SetKey ignores.
KeyCode ToKey(int key)
{
    switch (key)
    {
    case GLFW_KEY_ESCAPE:
        return KeyCode::Escape;
    case GLFW_KEY_SPACE:
        return KeyCode::Space;
    case GLFW_KEY_ENTER:
        return KeyCode::Return;
    case GLFW_KEY_BACKSPACE:
        return KeyCode::Backspace;
    case GLFW_KEY_TAB:
        return KeyCode::Tab;
    case GLFW_KEY_LEFT:
        return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
        return KeyCode::RightArrow;
    case GLFW_KEY_UP:
        return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
        return KeyCode::DownArrow;
    case GLFW_KEY_F1:
        return KeyCode::F1;
    case GLFW_KEY_F2:
        return KeyCode::F2;
    case GLFW_KEY_F3:
        return KeyCode::F3;
    case GLFW_KEY_R:
        return KeyCode::R;
    case GLFW_KEY_P:
        return KeyCode::P;
    default:
        return KeyCode::None;
    }
}
} // namespace

// Lends the system clipboard to Clipboard. The window pointer is borrowed, so the bridge must be
// detached before that window is destroyed.
struct Window::ClipboardBridge final : IClipboardBackend
{
    GLFWwindow* window = nullptr;
    std::string GetText() override
    {
        const char* s = glfwGetClipboardString(window);
        // GLFW returns null when the clipboard is empty or holds no text, and a std::string cannot
        // be built from null.
        return s ? s : "";
    }
    void SetText(const std::string& utf8) override { glfwSetClipboardString(window, utf8.c_str()); }
};

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error)
{
    if (s_Window)
    {
        error = "a window already exists";
        return nullptr;
    }
    // Set before glfwInit, which GLFW allows, so that a failed start also leaves its reason in
    // s_LastGlfwError.
    glfwSetErrorCallback([](int, const char* description) { s_LastGlfwError = description ? description : ""; });
    if (!glfwInit())
    {
        error = "cannot start GLFW (no display?): " + s_LastGlfwError;
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* w = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!w)
    {
        error = "cannot create a GLES 3.0 window: " + s_LastGlfwError;
        // Undoes glfwInit, so a later Create can start from the beginning.
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so this has to follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(options.vsync ? 1 : 0);

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window(w));
    s_Window = window.get();
    glfwSetWindowUserPointer(w, window.get());
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        if (button > 2)
            return;
        const Vector2 p = Cursor(win);
        if (action == GLFW_PRESS)
            Input::PointerDown(p, button);
        else if (action == GLFW_RELEASE)
            Input::PointerUp(p, button);
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) { Input::PointerMove(ToScreen(win, x, y)); });
    glfwSetKeyCallback(w, [](GLFWwindow*, int key, int, int action, int) {
        // Auto-repeat arrives as GLFW_REPEAT and is skipped, so a key held down gives a single
        // press.
        if (action == GLFW_PRESS || action == GLFW_RELEASE)
            Input::SetKey(ToKey(key), action == GLFW_PRESS);
    });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        // A release that happens outside the window never arrives: end the press here.
        if (!focused && Input::GetMouseButton(0))
            Input::PointerUp(Cursor(win), 0);
    });
    window->m_Clipboard = std::make_unique<ClipboardBridge>();
    window->m_Clipboard->window = w;
    Clipboard::SetBackend(window->m_Clipboard.get());
    // Gives Screen the real size before the first PollEvents.
    window->UpdateScreen();
    return window;
}

Window::Window(GLFWwindow* window) : m_Window(window) {}

Window::~Window()
{
    // Detached first: the bridge works through the window destroyed next, and m_Clipboard itself
    // is freed only after this body.
    Clipboard::SetBackend(nullptr);
    glfwDestroyWindow(m_Window);
    glfwTerminate();
    s_Window = nullptr;
}

bool Window::ShouldClose() const
{
    return glfwWindowShouldClose(m_Window);
}

void Window::RequestClose()
{
    glfwSetWindowShouldClose(m_Window, GLFW_TRUE);
}

void Window::PollEvents()
{
    // The callbacks run inside glfwPollEvents, so clearing after it would wipe the presses that
    // have just arrived.
    Input::BeginFrame();
    glfwPollEvents();
    UpdateScreen();
}

void Window::SwapBuffers()
{
    glfwSwapBuffers(m_Window);
}

int Window::framebufferWidth() const
{
    int w = 0, h = 0;
    glfwGetFramebufferSize(m_Window, &w, &h);
    return w;
}

int Window::framebufferHeight() const
{
    int w = 0, h = 0;
    glfwGetFramebufferSize(m_Window, &w, &h);
    return h;
}

double Window::Seconds() const
{
    return glfwGetTime();
}

int Window::RefreshRate() const
{
    // Null for a window that is not full screen, hence the fallback to the primary monitor.
    GLFWmonitor* monitor = glfwGetWindowMonitor(m_Window);
    if (!monitor)
        monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? mode->refreshRate : 0;
}

void Window::UpdateScreen()
{
    Screen::SetSize(framebufferWidth(), framebufferHeight());
}
} // namespace engine
