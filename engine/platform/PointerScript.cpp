/*
 * Turns a text script into a list of timed pointer events and plays them into Input. Load hands a
 * file's text to Parse, which keeps either the whole script or nothing. FeedUntil then moves a
 * cursor through the list as time advances, relying on Parse's rule that times never decrease to
 * stop at the first event not yet due.
 */
#include "engine/platform/PointerScript.h"

#include "engine/platform/Input.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine
{
bool PointerScript::Parse(const std::string& text, const std::string& sourceName, std::string& error)
{
    m_Events.clear();
    m_Next = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    float last = 0.0f;
    while (std::getline(lines, line))
    {
        ++number;
        // Cutting the comment first makes a comment-only line look blank; the line was already
        // counted, so errors still name the right one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        // Also drops the events accepted from earlier lines, and returns false so that a check can
        // report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(number) + ": " + what;
            m_Events.clear();
            return false;
        };
        Event e;
        std::string action, extra;
        try
        {
            std::size_t used = 0;
            // stof throws when there is no number but stops quietly at trailing text: "0.5x" gives
            // 0.5 with used = 3 of 4 characters, which the next check rejects.
            e.time = std::stof(first, &used);
            if (used != first.size())
                throw std::invalid_argument(first);
        }
        catch (const std::exception&)
        {
            return fail("'" + first + "' is not a time in seconds");
        }
        if (!(words >> action))
            return fail("missing action (down, move or up)");
        if (action == "down")
            e.action = Action::Down;
        else if (action == "move")
            e.action = Action::Move;
        else if (action == "up")
            e.action = Action::Up;
        else
            return fail("unknown action '" + action + "' (down, move or up)");
        if (!(words >> e.x >> e.y))
            return fail("expected x and y in pixels after '" + action + "'");
        if (words >> extra)
            return fail("unexpected '" + extra + "' after the position");
        // stof accepts "nan" and "inf", and a NaN would slip through the order check below.
        if (!std::isfinite(e.time) || !std::isfinite(e.x) || !std::isfinite(e.y) || e.time < 0.0f)
            return fail("time and position must be finite, time not negative");
        if (e.time < last)
            return fail("time " + first + " is earlier than the line before");
        last = e.time;
        m_Events.push_back(e);
    }
    return true;
}

bool PointerScript::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be opened";
        m_Events.clear();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

int PointerScript::FeedUntil(float time, int screenHeight)
{
    int fed = 0;
    // With events at 0.10, 0.30 and 0.50, a first call at 0.35 feeds two, and a later call at 0.50
    // feeds the third.
    while (m_Next < m_Events.size() && m_Events[m_Next].time <= time)
    {
        const Event& e = m_Events[m_Next++];
        // Flips y: with a height of 960, a script y of 700 becomes 260.
        const Vector2 p(e.x, static_cast<float>(screenHeight) - e.y);
        switch (e.action)
        {
        case Action::Down:
            Input::PointerDown(p);
            break;
        case Action::Move:
            Input::PointerMove(p);
            break;
        case Action::Up:
            Input::PointerUp(p);
            break;
        }
        ++fed;
    }
    return fed;
}
} // namespace engine
