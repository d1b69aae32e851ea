#pragma once
// WebConsole: the engine's log in the browser's console, each level where the console keeps it —
// info to console.log, warnings to console.warn, errors to console.error — so that a page's
// errors are the game's errors and nothing else.

namespace varnock::web
{
class WebConsole
{
public:
    // Makes the console the log's sink.
    static void Install();
};
} // namespace varnock::web
