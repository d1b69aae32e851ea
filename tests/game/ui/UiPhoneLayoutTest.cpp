// The screens on the shapes of phone a player holds, from the window's 9:16 to a tall 9:21: the
// canvas keeps the 1080 × 1920 reference between fitting the width and the height, so a taller
// phone sees fewer reference units across (about 940 at 9:21). Everything a screen draws stays
// on it, clear of the side edges (rounded corners, a thumb's grip), and no two pieces of a screen
// lie over each other: the HUD's top row, the upgrade cards, the labels of a card.

#include "game/flow/GameSceneFixture.h"

#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Reference units kept free at the left and right edges.
constexpr float kSideMargin = 24.0f;

struct PhoneShape
{
    const char* name;
    int width, height; // pixels
};

// What an element draws, in screen pixels: an image's rectangle, a label's glyphs.
struct Drawn
{
    float left, bottom, right, top;
    bool empty = true;
};

Drawn DrawnBy(const engine::Graphic& graphic)
{
    Drawn d{};
    const engine::RectTransform* rect = graphic.GetComponent<engine::RectTransform>();
    if (!rect)
        return d;
    if (const auto* text = dynamic_cast<const engine::Text*>(&graphic))
    {
        const engine::Transform* frame = text->transform();
        for (const engine::Text::GlyphQuad& q : text->glyphQuads())
            for (const engine::Vector2 corner : {q.min, q.max})
            {
                const engine::Vector3 p = frame->TransformPoint({corner.x, corner.y, 0.0f});
                d.left = d.empty ? p.x : std::min(d.left, p.x);
                d.right = d.empty ? p.x : std::max(d.right, p.x);
                d.bottom = d.empty ? p.y : std::min(d.bottom, p.y);
                d.top = d.empty ? p.y : std::max(d.top, p.y);
                d.empty = false;
            }
        return d;
    }
    const engine::UiRect r = rect->ScreenRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height, r.width <= 0.0f || r.height <= 0.0f};
}

// What of it shows through the masks above it (a reel shows one slot of its strip).
Drawn Clipped(Drawn d, const engine::GameObject* object)
{
    for (const engine::Transform* t = object->transform()->parent(); t && !d.empty; t = t->parent())
        if (const engine::RectMask* mask = t->gameObject()->GetComponent<engine::RectMask>(); mask && mask->IsEnabled())
        {
            const engine::UiRect clip = mask->ScreenClipRect();
            d.left = std::max(d.left, clip.x);
            d.right = std::min(d.right, clip.x + clip.width);
            d.bottom = std::max(d.bottom, clip.y);
            d.top = std::min(d.top, clip.y + clip.height);
            d.empty = d.right - d.left <= 0.5f || d.top - d.bottom <= 0.5f;
        }
    return d;
}

void PrintTo(const PhoneShape& shape, std::ostream* out)
{
    *out << shape.width << " x " << shape.height;
}

std::string PathOf(const engine::GameObject* object)
{
    std::string path = object->GetName();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->GetName() + "/" + path;
    return path;
}

std::string Describe(const Drawn& d)
{
    std::ostringstream out;
    out << "[" << d.left << ", " << d.right << "] x [" << d.bottom << ", " << d.top << "]";
    return out.str();
}
} // namespace

class UiPhoneLayout : public GameSceneFixture, public ::testing::WithParamInterface<PhoneShape>
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        // A returning player (before the first frame lays the menu out): the upgrade cards show.
        StarterKit::Progression::OverridePlayerLevel(2);
        engine::Screen::SetSize(GetParam().width, GetParam().height);
    }

    engine::GameObject* ScreenNamed(const std::string& name)
    {
        std::vector<engine::RectTransform*> rects;
        scene().FindObjectsOfType<engine::RectTransform>(rects, true);
        for (engine::RectTransform* rect : rects)
            if (rect->gameObject()->GetName() == name)
                return rect->gameObject();
        ADD_FAILURE() << "no screen " << name;
        return nullptr;
    }

    // Every piece the screen shows stays on it, `kSideMargin` reference units from the sides; and
    // no two sibling pieces overlap, except a piece laid over its whole parent (a label on its
    // button, a fill in its track, a scrim).
    void ExpectLaidOut(const std::string& name)
    {
        engine::GameObject* screen = ScreenNamed(name);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->activeInHierarchy()) << name;
        engine::Canvas::ForceUpdateCanvases(&scene());
        engine::Canvas* canvas = screen->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const float margin = kSideMargin * canvas->scaleFactor();
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());

        std::vector<engine::Graphic*> graphics;
        screen->GetComponentsInChildren(graphics);
        struct Piece
        {
            const engine::GameObject* object;
            Drawn drawn;
            bool overlay;
        };
        std::vector<Piece> pieces;
        for (engine::Graphic* graphic : graphics)
        {
            if (!graphic->IsActiveAndEnabled())
                continue;
            const Drawn d = Clipped(DrawnBy(*graphic), graphic->gameObject());
            if (d.empty)
                continue;
            const engine::RectTransform* rect = graphic->GetComponent<engine::RectTransform>();
            const bool overlay = rect->anchorMin().x == 0.0f && rect->anchorMin().y == 0.0f && rect->anchorMax().x == 1.0f &&
                                 rect->anchorMax().y == 1.0f;
            const bool wholeScreen = d.left <= 0.5f && d.right >= width - 0.5f && d.bottom <= 0.5f && d.top >= height - 0.5f;
            if (!wholeScreen)
            {
                EXPECT_GE(d.left, margin - 0.5f) << PathOf(graphic->gameObject()) << " runs to the left edge: " << Describe(d);
                EXPECT_LE(d.right, width - margin + 0.5f)
                    << PathOf(graphic->gameObject()) << " runs to the right edge: " << Describe(d);
                EXPECT_GE(d.bottom, -0.5f) << PathOf(graphic->gameObject()) << " below the screen: " << Describe(d);
                EXPECT_LE(d.top, height + 0.5f) << PathOf(graphic->gameObject()) << " above the screen: " << Describe(d);
            }
            pieces.push_back({graphic->gameObject(), d, overlay});
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
            {
                const Piece& a = pieces[i];
                const Piece& b = pieces[j];
                if (a.object == b.object || a.overlay || b.overlay ||
                    a.object->transform()->parent() != b.object->transform()->parent())
                    continue;
                const float across = std::min(a.drawn.right, b.drawn.right) - std::max(a.drawn.left, b.drawn.left);
                const float up = std::min(a.drawn.top, b.drawn.top) - std::max(a.drawn.bottom, b.drawn.bottom);
                EXPECT_FALSE(across > 1.0f && up > 1.0f) << PathOf(a.object) << " " << Describe(a.drawn) << " lies over "
                                                         << PathOf(b.object) << " " << Describe(b.drawn);
            }
    }
};

TEST_P(UiPhoneLayout, TheMainMenuWithItsUpgradesFits)
{
    Seconds(1.0f);
    ASSERT_TRUE(Shown("Upgrades"));
    ExpectLaidOut("Main Menu");
}

TEST_P(UiPhoneLayout, TheHudFits)
{
    Seconds(0.5f);
    PressPlay();
    Seconds(1.0f);
    ExpectLaidOut("In Game");
}

// A level ended with four-digit kills (the widest numbers a card shows), its screen settled:
// the success reveal takes about 6 s.
TEST_P(UiPhoneLayout, TheEndScreensFit)
{
    for (const bool won : {true, false})
    {
        Seconds(0.5f);
        PressPlay();
        Mode().KillCount = 1234;
        Mode().EndGame(won);
        Seconds(8.0f);
        ExpectLaidOut(won ? "Success" : "Failure");
        Tap(CentreOf(won ? "Continue Button" : "Home Button"));
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, UiPhoneLayout,
                         ::testing::Values(PhoneShape{"Window_9x16", 540, 960}, PhoneShape{"Browser_390x844", 780, 1688},
                                           PhoneShape{"Tall_9x20", 720, 1600}, PhoneShape{"Taller_9x21", 1080, 2520}),
                         [](const ::testing::TestParamInfo<PhoneShape>& shape) { return std::string(shape.param.name); });
