/*
 * Drops messages below a shared minimum level, turns the context object into a name and hands the
 * finished line to a single shared sink. The level helpers all go through Write, which looks up
 * the level and the sink on each call, so a change to either applies from the next message.
 * LogCapture installs itself as that sink and puts the earlier one back when destroyed, so nested
 * captures must end in reverse order of creation.
 */
#include "engine/log/Log.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdio>

namespace engine
{
namespace
{
void StderrSink(const LogLine& line)
{
    if (line.context.empty())
        std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", ToString(line.level), line.message.c_str(), line.context.c_str());
}

// A function-local static is built on first use, so logging already works while other files'
// globals are being initialised.
Log::Sink& CurrentSink()
{
    static Log::Sink sink = StderrSink;
    return sink;
}

LogLevel& MinimumLevel()
{
    static LogLevel level = LogLevel::Info;
    return level;
}
} // namespace

const char* ToString(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

namespace Log
{
void Write(LogLevel level, std::string_view message, const Object* context)
{
    if (level < MinimumLevel())
        return;
    std::string name;
    // A component is reported under its game object's name, or its own when it has none. A null
    // context fails the cast and leaves the name empty.
    if (const auto* c = dynamic_cast<const Component*>(context); c && c->gameObject())
        name = c->gameObject()->GetName();
    else if (context)
        name = context->GetName();
    LogLine line{level, std::string(message), std::move(name)};
    CurrentSink()(line);
}

void Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

Sink SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
    return previous;
}

void SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }
} // namespace Log

LogCapture::LogCapture()
{
    m_Previous = Log::SetSink([this](const LogLine& line) { m_Lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_Previous)); }

// An empty fragment is found in any message, so it matches every line of the level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    for (const LogLine& line : m_Lines)
        if (line.level == level && line.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const
{
    int n = 0;
    for (const LogLine& line : m_Lines)
        n += line.level == level ? 1 : 0;
    return n;
}
} // namespace engine
