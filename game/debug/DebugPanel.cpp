/*
 * Turns registered option containers into an on-screen panel of labels and buttons. Update watches
 * for the toggle key or a long corner press and calls Open or Close; the first Open builds the
 * canvas, and later ones show it again. The buttons call the registry's Step or an action's run
 * function, while Refresh writes the current values into the labels collected in m_Rows. The rows
 * and buttons point into the containers themselves, so options must stay in place once the panel
 * is built.
 */
#include "game/debug/DebugPanel.h"

#include "engine/loop/Loop.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnock::debug
{
using namespace engine;

namespace
{
// A function-local static exists from its first use, so containers can be registered during
// start-up whatever the order of static initialisation.
std::vector<DebugOptionContainer*>& Registered()
{
    static std::vector<DebugOptionContainer*> containers;
    return containers;
}

Text* Label(RectTransform* parent, const std::string& text, int size, TextAnchor alignment)
{
    RectTransform* rt = RectTransform::Create("Text", parent);
    rt->SetStretchFull();
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = {1.0f, 1.0f, 1.0f, 1.0f};
    label->alignment = alignment;
    // The text fills its parent, so it must let presses through to the button behind it.
    label->raycastTarget = false;
    return label;
}

// An element of `size` whose top-left corner is `topLeft` below and right of the canvas's top-left.
RectTransform* Place(const std::string& name, RectTransform* parent, Vector2 topLeft, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta(size);
    // The caller measures y downwards while the anchored position grows upwards, so {60, 70}
    // becomes {60, -70}.
    rt->SetAnchoredPosition({topLeft.x, -topLeft.y});
    return rt;
}

Button* PushButton(const std::string& caption, RectTransform* parent, Vector2 topLeft, Vector2 size,
                   Color colour, std::function<void()> onClick)
{
    RectTransform* rt = Place(caption, parent, topLeft, size);
    rt->gameObject()->AddComponent<Image>()->color = colour;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick.Add(std::move(onClick));
    Label(rt, caption, 54, TextAnchor::MiddleCenter);
    return button;
}
} // namespace

void DebugOptionsRegistry::Register(DebugOptionContainer* container)
{
    auto& all = Registered();
    // Null and repeated pointers are dropped. The comparison is by address, so two containers with
    // the same title are both kept.
    if (container && std::find(all.begin(), all.end(), container) == all.end())
        all.push_back(container);
}

void DebugOptionsRegistry::Unregister(DebugOptionContainer* container)
{
    auto& all = Registered();
    all.erase(std::remove(all.begin(), all.end(), container), all.end());
}

const std::vector<DebugOptionContainer*>& DebugOptionsRegistry::Containers()
{
    return Registered();
}

void DebugOptionsRegistry::Step(const DebugOption& option, int direction)
{
    if (!option.get || !option.set)
        return;
    const double now = option.get();
    if (!option.choices.empty())
    {
        const int n = static_cast<int>(option.choices.size());
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder. With three choices, stepping down from 0 gives -1, then 2, the last choice.
        const int index = ((static_cast<int>(std::lround(now)) + direction) % n + n) % n;
        option.set(index);
        return;
    }
    // The limits also pull in a value that starts outside them: 0 with a range of 1 to 1000
    // becomes 1 in either direction.
    option.set(std::clamp(now + direction * option.step, option.minimum, option.maximum));
}

std::string DebugOptionsRegistry::Display(const DebugOption& option)
{
    if (!option.get)
        return "";
    const double v = option.get();
    if (!option.choices.empty())
    {
        const long index = std::lround(v);
        // An index without a name is shown as a plain number, so an unexpected value remains
        // visible and nothing is read past the list.
        return index >= 0 && index < static_cast<long>(option.choices.size())
                   ? option.choices[static_cast<size_t>(index)]
                   : std::to_string(index);
    }
    char text[64];
    // Limited to the buffer: a longer number is cut off at 63 characters.
    std::snprintf(text, sizeof text, "%.*f", option.decimals, v);
    return text;
}

void DebugPanel::DescribeFields(TypeBuilder<DebugPanel>&) {}
VARNOCK_REGISTER_COMPONENT(DebugPanel, "DebugPanel");

DebugPanel* DebugPanel::Install(Scene& scene)
{
    // Returning the panel that is already there makes repeated calls harmless and keeps two panels
    // from answering the same key.
    if (DebugPanel* existing = scene.FindObjectOfType<DebugPanel>(true))
        return existing;
    return scene.CreateGameObject("Debug panel")->AddComponent<DebugPanel>();
}

// Takes a snapshot of the registry: a container registered after this has no rows until the canvas
// is built anew. The cursor y runs down the canvas. For a single container with five options and
// one action, the title sits at 70, the options at 200 to 720, the action at 850 and Close at
// 1040.
void DebugPanel::Build()
{
    GameObject* object = gameObject()->GetScene()->CreateGameObject("Debug panel canvas");
    m_Canvas = object;
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    RectTransform* root = canvas->rectTransform();

    // The backdrop takes every press the panel is shown over.
    RectTransform* backdrop = RectTransform::Create("Backdrop", root);
    backdrop->SetStretchFull();
    backdrop->gameObject()->AddComponent<Image>()->color = {0.05f, 0.06f, 0.10f, 0.82f};

    const Color stepColour{0.30f, 0.36f, 0.52f, 1.0f}, actionColour{0.20f, 0.55f, 0.35f, 1.0f};
    float y = 70.0f;
    // The old rows refer to labels of an earlier canvas, which may be gone when this runs again.
    m_Rows.clear();
    for (DebugOptionContainer* container : DebugOptionsRegistry::Containers())
    {
        Label(Place("Title", root, {60.0f, y}, {960.0f, 100.0f}), container->title, 64,
              TextAnchor::MiddleLeft);
        y += 130.0f;
        for (const DebugOption& option : container->options)
        {
            Label(Place(option.name, root, {60.0f, y}, {440.0f, 110.0f}), option.name, 48,
                  TextAnchor::MiddleLeft);
            // The lambda keeps a reference to the element inside the container's vector. Adding
            // options later could reallocate that vector and leave the reference dangling.
            PushButton("-", root, {510.0f, y}, {130.0f, 110.0f}, stepColour,
                       [&option] { DebugOptionsRegistry::Step(option, -1); });
            Text* value =
                Label(Place("Value", root, {650.0f, y}, {240.0f, 110.0f}), "", 48, TextAnchor::MiddleCenter);
            PushButton("+", root, {900.0f, y}, {130.0f, 110.0f}, stepColour,
                       [&option] { DebugOptionsRegistry::Step(option, +1); });
            m_Rows.push_back({&option, value});
            y += 130.0f;
        }
        for (const DebugAction& action : container->actions)
        {
            PushButton(action.name, root, {60.0f, y}, {970.0f, 120.0f}, actionColour,
                       [&action]
                       {
                           if (action.run)
                               action.run();
                       });
            y += 150.0f;
        }
        y += 40.0f;
    }
    PushButton("Close", root, {60.0f, y}, {970.0f, 120.0f}, {0.55f, 0.25f, 0.28f, 1.0f}, [this] { Close(); });
}

void DebugPanel::Refresh()
{
    // The label is checked because it can be destroyed with its canvas while the row remains.
    for (Row& row : m_Rows)
        if (Text* value = row.value.Get())
            value->SetText(DebugOptionsRegistry::Display(*row.option));
}

void DebugPanel::Open()
{
    // Closing just hides the canvas, so this builds on first use or after the canvas was
    // destroyed.
    if (!m_Canvas.Get())
        Build();
    m_Canvas.Get()->SetActive(true);
    m_Open = true;
    Refresh();
}

void DebugPanel::Close()
{
    if (GameObject* canvas = m_Canvas.Get())
        canvas->SetActive(false);
    m_Open = false;
}

void DebugPanel::Update()
{
    bool toggle = Input::GetKeyDown(KeyCode::F1);
    // A long press in the top-left corner (screen pixels, y up) is the touch screen's F1.
    const Vector2 p = Input::mousePosition();
    // Screen y grows upwards, so on a screen 1920 pixels high the corner starts at y 1800.
    const bool inCorner = p.x <= kCornerPixels && p.y >= static_cast<float>(Screen::height()) - kCornerPixels;
    // Timing starts only with a press that begins in the corner. Sliding in from elsewhere leaves
    // the timer at -1, and sliding out or letting go resets it.
    if (Input::GetMouseButtonDown(0))
        m_CornerHeld = inCorner ? 0.0f : -1.0f;
    else if (m_CornerHeld >= 0.0f && Input::GetMouseButton(0) && inCorner)
    {
        // Unscaled time keeps the long press working while the game is paused with a time scale of
        // 0.
        m_CornerHeld += Time::unscaledDeltaTime();
        if (m_CornerHeld >= kLongPressSeconds)
        {
            toggle = true;
            m_CornerHeld = -1.0f; // once per press
        }
    }
    else
        m_CornerHeld = -1.0f;
    // Open refreshes the labels itself. In the other frames an open panel refreshes here, so
    // changes made by the game show up too.
    if (toggle)
        m_Open ? Close() : Open();
    else if (m_Open)
        Refresh();
}
} // namespace varnock::debug
