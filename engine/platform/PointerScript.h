#pragma once
// PointerScript: a recorded or hand-written pointer stream that drives Input as a finger would —
// for screenshots, tests and demonstrations. One event per line:
//
//   # time  action  x    y        (comments and blank lines are ignored)
//   0.10    down    270  700
//   0.30    move    280  650
//   0.50    up      280  650
//
// time: seconds of game time from the start, never decreasing. action: down, move or up.
// x, y: pixels from the TOP-LEFT corner of the window, as read off a screenshot.

#include <string>
#include <vector>

namespace engine
{
class PointerScript
{
public:
    enum class Action
    {
        Down,
        Move,
        Up,
    };
    struct Event
    {
        float time = 0.0f;
        Action action = Action::Down;
        float x = 0.0f;
        float y = 0.0f;
    };

    // False with `error` = "source:line: what" on a malformed line; the script is then empty.
    bool Parse(const std::string& text, const std::string& sourceName, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // Feeds Input every event due at or before `time` that was not fed yet; `screenHeight` turns
    // the script's top-left coordinates into the screen's bottom-left ones. Returns how many.
    int FeedUntil(float time, int screenHeight);
    bool Finished() const { return m_Next >= m_Events.size(); }
    const std::vector<Event>& Events() const { return m_Events; }

private:
    std::vector<Event> m_Events;
    std::size_t m_Next = 0;
};
} // namespace engine
