/*
 * Forwards the engine's log lines to the browser's console through a small JavaScript function.
 */
#include "WebConsole.h"

#include "engine/log/Log.h"

#include <emscripten/emscripten.h>

#include <string>

EM_JS(void, varnock_js_console, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.log(line);
});

namespace varnock::web
{
void WebConsole::Install()
{
    engine::Log::SetSink([](const engine::LogLine& line) {
        std::string text = line.message;
        if (!line.context.empty())
            text += " (" + line.context + ")";
        // These numbers must match the tests in varnock_js_console: 2 is an error, 1 a warning,
        // and any other level becomes 0.
        const int level = line.level == engine::LogLevel::Error ? 2 : line.level == engine::LogLevel::Warning ? 1 : 0;
        varnock_js_console(level, text.c_str());
    });
}
} // namespace varnock::web
