#pragma once
// The debug options panel: a registry of option containers, and an in-game panel that lists
// every registered container's options as editable fields (numbers with − and + steps,
// enumerations as a choice stepped through the same way) and its parameterless operations as
// buttons.
//
// The panel opens and closes with F1 on the desktop and with a long press (1 s) in the top-left
// corner on touch. It draws on a canvas above everything else (sorting order 30001, above the
// house adverts' 30000) and a full-screen backdrop takes every press it is shown over, so the
// game below sees none of them.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Text;
}

namespace varnock::debug
{
struct DebugOption
{
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double step = 1.0;
    double minimum = -1.0e9, maximum = 1.0e9;
    int decimals = 0;                 // shown with this many decimals
    std::vector<std::string> choices; // an enumeration: the value is the index, stepping wraps
};

struct DebugAction
{
    std::string name;
    std::function<void()> run;
};

struct DebugOptionContainer
{
    std::string title;
    std::vector<DebugOption> options;
    std::vector<DebugAction> actions;
};

class DebugOptionsRegistry
{
public:
    // The container must outlive its registration; registering one twice keeps one entry.
    static void Register(DebugOptionContainer* container);
    static void Unregister(DebugOptionContainer* container);
    static const std::vector<DebugOptionContainer*>& Containers();

    // One step of an option: +1 or -1 steps, clamped to its range; a choice wraps.
    static void Step(const DebugOption& option, int direction);
    // The option's value as the panel shows it ("1.25", "SHOOT").
    static std::string Display(const DebugOption& option);
};

class DebugPanel : public engine::Component
{
    VARNOCK_FIELDS(DebugPanel);

public:
    static constexpr int kSortingOrder = 30001;
    static constexpr float kLongPressSeconds = 1.0f;
    static constexpr float kCornerPixels = 120.0f;

    void Open();
    void Close();
    bool IsOpen() const { return m_Open; }
    void Update() override;

    // Adds a closed panel to `scene` (one per scene).
    static DebugPanel* Install(engine::Scene& scene);

private:
    void Build();
    void Refresh();

    bool m_Open = false;
    float m_CornerHeld = -1.0f; // seconds the current press has stayed in the corner; -1: none
    engine::Ref<engine::GameObject> m_Canvas;
    struct Row
    {
        const DebugOption* option = nullptr;
        engine::Ref<engine::Text> value;
    };
    std::vector<Row> m_Rows;
};
} // namespace varnock::debug
