#pragma once
// Logging with info, warning and error levels and an optional context object.
//
// Messages go to the current sink (stderr by default). Tests install a LogCapture to read and
// assert the lines a piece of code logged; captures nest and restore the previous sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

struct LogLine
{
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context; // name of the context object, empty when none was given
};

namespace Log
{
void Info(std::string_view message, const Object* context = nullptr);
void Warning(std::string_view message, const Object* context = nullptr);
void Error(std::string_view message, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

// Replaces the sink; returns the previous one. An empty sink restores the stderr sink.
using Sink = std::function<void(const LogLine&)>;
Sink SetSink(Sink sink);

// Lines below this level are dropped before they reach the sink (default: Info).
void SetMinimumLevel(LogLevel level);
} // namespace Log

const char* ToString(LogLevel level);

// Collects every line logged while it lives (and passes nothing on to stderr).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_Lines; }
    // True when some line of this level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { m_Lines.clear(); }

private:
    std::vector<LogLine> m_Lines;
    Log::Sink m_Previous;
};
} // namespace engine
