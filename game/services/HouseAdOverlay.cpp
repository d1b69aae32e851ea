// HouseAdOverlay
//   1. Look: colours, sprites, the bold font
//   2. Building blocks: elements, images, labels, buttons
//   3. The panels: banner, interstitial, rewarded video, consent banner, consent settings
//   4. Presenting and animating
//   5. Buttons
#include "game/services/HouseAdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/render/Palette.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;
using EOverlay = HouseQuenbyServices::EOverlay;

// ---- 1. Look ----

namespace
{
// A palette colour as the interface draws it; the shipped value when the palette lacks it (tests
// run without a palette).
Color Paint(const char* name, const char* shipped)
{
    if (Palette::Has(name))
        return Palette::GetDisplay(name);
    Color c{1.0f, 1.0f, 1.0f, 1.0f};
    Palette::FromHex(shipped, c);
    return c;
}

// Each Look asks the palette anew for its colours. Build makes one for all panels and
// ShowConsentToggle makes another, so a palette change after Build reaches the consent switch but
// not the images already painted.
struct Look
{
    Color night = Paint("ad_night", "#1a1446");
    Color pink = Paint("ad_pink", "#ff2d87");
    Color pinkDeep = Paint("ad_pink_deep", "#c8176a");
    Color yellow = Paint("ad_yellow", "#ffd23f");
    Color frost = Paint("ad_frost", "#1e9bff");
    Color ice = Paint("ad_ice", "#dff4ff");
    Color go = Paint("ad_go", "#22c55e");
    Color ink = Paint("ad_ink", "#161a33");
    Color paper = Paint("ad_paper", "#ffffff");
    Color mute = Paint("ad_mute", "#c9cfdb");
    Color scrim = Paint("ad_scrim", "#0b1433c8");
    Color ally = Paint("ally", "#2f7bff");
    Color allyDark = Paint("ally_dark", "#1f4fc4");
    Color enemy = Paint("enemy", "#ff3b3b");
    Color enemyDark = Paint("enemy_dark", "#b82424");
    Color white{1.0f, 1.0f, 1.0f, 1.0f};
    Color shade{0.0f, 0.0f, 0.0f, 0.32f};
    Color glass{1.0f, 1.0f, 1.0f, 0.18f};
};

// Anti-aliased coverage of a rounded rectangle of w x h texels with corner radius r, or of a ring
// (radius and thickness in texels) when ring is set.
std::vector<uint8_t> Coverage(int w, int h, float r, bool ring, float thickness)
{
    // Every channel starts at 255, and only the alpha is overwritten below. The shape is therefore
    // plain white, and the colour set on the Image decides how it looks, which lets one sprite
    // serve many colours.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 255u);
    const float hx = 0.5f * static_cast<float>(w), hy = 0.5f * static_cast<float>(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Measured from the middle of the texture to the centre of the texel, hence the half:
            // in a texture 160 wide, the first column lies at -79.5 and the last at 79.5.
            const float px = static_cast<float>(x) + 0.5f - hx, py = static_cast<float>(y) + 0.5f - hy;
            float d;
            // The distance to the middle line of the band, less half its thickness. With radius 80
            // and thickness 18 the middle line is at 71, so the ring covers 62 to 80 texels from
            // the centre.
            if (ring)
                d = std::fabs(std::sqrt(px * px + py * py) - (r - 0.5f * thickness)) - 0.5f * thickness;
            else
            {
                // Signed distance to the rounded outline, negative inside. For 100 x 50 with
                // radius 25, a point 40 right of the centre has qx = 15 and qy = 0, so d = 15 - 25
                // = -10: ten texels inside the right edge. The min() term matters where both q
                // values are negative, in the inner core.
                const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            }
            // Turns the distance into an edge one texel wide: full at -0.5, half covered on the
            // outline, empty from 0.5 outward.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                     4u +
                 3u] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return rgba;
}

// The bold face beside the default font's first file, with the default's fallbacks behind it;
// null (the default font) where there is none, as in the browser build.
std::shared_ptr<Font> LoadBoldFont()
{
    std::vector<std::string> files = Font::DefaultFontFiles();
    if (files.empty())
        return nullptr;
    // The bold file is found by name alone: Name.ttf leads to Name-Bold.ttf in the same folder.
    std::filesystem::path regular(files.front());
    std::filesystem::path bold =
        regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
    // With an error code, exists() reports a failed lookup instead of throwing, and the default
    // font is used.
    std::error_code ec;
    if (!std::filesystem::exists(bold, ec))
        return nullptr;
    // The bold face goes first and the regular files stay behind it, so characters the bold face
    // lacks can still be drawn.
    files.insert(files.begin(), bold.string());
    return Font::Load(files);
}
} // namespace

std::shared_ptr<Sprite> HouseAdOverlay::RoundedSprite(int width, int height, int radius)
{
    // Half the reference size is sharp enough at any phone's scale and keeps the textures small.
    const int w = std::max(2, width / 2), h = std::max(2, height / 2);
    // The key is the halved size alone, without the radius, so elements of one size have to ask
    // for one radius: the first request decides the corners for all later ones. The radius is
    // halved like the size and capped at half the shorter side. A 220 x 100 button with radius 100
    // becomes 110 x 50 texels with radius 25, a pill; a square with its own side as radius becomes
    // a disc.
    auto& slot = m_Rounded[{w, h}];
    if (!slot)
        slot = Sprite::Create(
            "house-ad-round-" + std::to_string(w) + "x" + std::to_string(h), w, h,
            Coverage(w, h,
                     std::min(0.5f * static_cast<float>(std::min(w, h)), 0.5f * static_cast<float>(radius)),
                     false, 0.0f));
    return slot;
}

std::shared_ptr<Sprite> HouseAdOverlay::RingSprite()
{
    // Created once and shared by the interstitial's countdown and both layers of the rewarded one.
    // The radius of 80 is half the texture's side, so the ring touches the border and fills the
    // element that shows it.
    if (!m_Ring)
        m_Ring = Sprite::Create("house-ad-ring", 160, 160, Coverage(160, 160, 80.0f, true, 18.0f));
    return m_Ring;
}

// ---- 2. Building blocks ----

struct HouseAdOverlayBuilder
{
    // The builder lives only while Build runs and leaves its results in the overlay's fields. The
    // words are read once here, so a text changed in the settings later does not reach a label
    // already built.
    HouseAdOverlay& overlay;
    const PublisherSettings& words;
    Look look;

    // An element of `size` whose pivot sits `position` from the anchor point.
    static RectTransform* Node(RectTransform* parent, const char* name, Vector2 anchor, Vector2 pivot,
                               Vector2 size, Vector2 position)
    {
        // Both anchors lie on one point, so sizeDelta is the element's real size. Rounded and Disc
        // depend on that when they pick a sprite.
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static RectTransform* Centred(RectTransform* parent, const char* name, Vector2 size, Vector2 position)
    {
        return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    }
    static RectTransform* Full(RectTransform* parent, const char* name)
    {
        // A stretched element takes its size from the parent and its sizeDelta does not tell it,
        // so it gets Paint, not Rounded or Disc.
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetStretchFull();
        return rt;
    }

    static Image* Paint(RectTransform* rt, const Color& colour, std::shared_ptr<Sprite> sprite = nullptr)
    {
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = colour;
        image->sprite = std::move(sprite);
        // Decorations let a press through to the button or backdrop behind them. Panel and
        // MakeButton switch this back on for the images that should receive presses.
        image->raycastTarget = false;
        return image;
    }
    Image* Rounded(RectTransform* rt, const Color& colour, int radius)
    {
        const Vector2 size = rt->sizeDelta();
        return Paint(rt, colour,
                     overlay.RoundedSprite(static_cast<int>(size.x), static_cast<int>(size.y), radius));
    }
    Image* Disc(RectTransform* rt, const Color& colour)
    {
        // Only the width is read, so the element has to be square. The radius passed is twice what
        // is needed and is capped to a circle.
        const int d = static_cast<int>(rt->sizeDelta().x);
        return Paint(rt, colour, overlay.RoundedSprite(d, d, d));
    }

    Text* Label(RectTransform* parent, const char* name, const std::string& text, int size,
                const Color& colour, bool bold, TextAnchor alignment = TextAnchor::MiddleCenter)
    {
        // The text goes on a child that fills the parent, apart from the parent's own image. To
        // move or resize a label, change the parent.
        RectTransform* rt = Full(parent, name);
        auto* label = rt->gameObject()->AddComponent<Text>();
        label->SetText(text);
        label->fontSize = size;
        label->color = colour;
        label->alignment = alignment;
        label->raycastTarget = false;
        // m_BoldFont may be null; the label then keeps to the default font.
        if (bold)
            label->font = overlay.m_BoldFont;
        return label;
    }

    // A full-screen panel whose backdrop takes every press its buttons do not.
    RectTransform* Panel(RectTransform* root, const char* name, const Color& backdrop)
    {
        RectTransform* panel = Full(root, name);
        Image* image = Paint(panel, backdrop);
        image->raycastTarget = true;
        panel->gameObject()->AddComponent<EventTrigger>();
        // Panels are built hidden and wait for Present to show one.
        panel->gameObject()->SetActive(false);
        return panel;
    }

    Button* MakeButton(RectTransform* rt, const Color& colour, int radius, const std::string& caption,
                       int captionSize, const Color& captionColour, void (HouseAdOverlay::*onClick)())
    {
        // Radius 0 means a plain rectangle without a sprite. Elements stretched across their
        // parent need it, since their sizeDelta gives no width to build a rounded sprite from.
        Image* image = radius > 0 ? Rounded(rt, colour, radius) : Paint(rt, colour);
        image->raycastTarget = true;
        auto* button = rt->gameObject()->AddComponent<Button>();
        button->onClick.Add(&overlay, onClick);
        // Buttons that show a cross or a whole layout pass an empty caption and add their own
        // children.
        if (!caption.empty())
            Label(rt, "Caption", caption, captionSize, captionColour, true);
        return button;
    }

    // The "AD" tag of every advert.
    void AdTag(RectTransform* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
               int textSize)
    {
        RectTransform* tag = Node(parent, "Ad tag", anchor, pivot, size, position);
        Rounded(tag, look.yellow, static_cast<int>(size.y * 0.5f));
        Label(tag, "Text", "AD", textSize, look.ink, true);
    }

    // The round close button at the top right of a full-screen advert.
    Button* CloseButton(RectTransform* parent, const Color& disc, const Color& cross,
                        void (HouseAdOverlay::*onClick)())
    {
        RectTransform* rt =
            Node(parent, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {136.0f, 136.0f}, {-40.0f, -40.0f});
        Button* button = MakeButton(rt, disc, 136, "", 0, cross, onClick);
        Label(rt, "Cross", "✕", 76, cross, true);
        return button;
    }

    // ---- 3. The panels ----

    void BuildBanner(RectTransform* root)
    {
        RectTransform* banner = RectTransform::Create("Banner", root);
        banner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        banner->SetPivot({0.5f, 0.0f});
        // The anchors span the parent's bottom edge, so a width of 0 here means the full width,
        // and only the height of 170 is fixed. The sheet of the consent banner and the progress
        // track are laid out the same way.
        banner->SetSizeDelta({0.0f, 170.0f});
        banner->SetAnchoredPosition({0.0f, 0.0f});
        overlay.m_Elements.banner = banner;
        overlay.m_Elements.bannerButton =
            MakeButton(banner, look.ink, 0, "", 0, look.white, &HouseAdOverlay::OnBannerClicked);

        // This strip takes the top 8 of the banner's 170 units. The icon, the text and the play
        // label are moved down by 4 to sit in the middle of the remaining 162.
        RectTransform* edge = RectTransform::Create("Edge", banner);
        edge->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        edge->SetPivot({0.5f, 1.0f});
        edge->SetSizeDelta({0.0f, 8.0f});
        edge->SetAnchoredPosition({0.0f, 0.0f});
        Paint(edge, look.yellow);

        RectTransform* icon =
            Node(banner, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {124.0f, 124.0f}, {36.0f, -4.0f});
        Rounded(icon, look.yellow, 36);
        Disc(Centred(icon, "Giant", {74.0f, 74.0f}, {-6.0f, -4.0f}), look.ally);
        Disc(Centred(icon, "Ally", {34.0f, 34.0f}, {30.0f, 30.0f}), look.allyDark);
        AdTag(banner, {0.0f, 1.0f}, {0.0f, 1.0f}, {14.0f, -16.0f}, {64.0f, 36.0f}, 24);

        RectTransform* text = RectTransform::Create("Text", banner);
        text->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Leaves 190 free on the left for the icon, which ends at 36 + 124 = 160, and 270 on the
        // right for the play label, which takes 220 + 36 = 256. The unequal margins move the
        // centre by (190 - 270) / 2 = -40.
        text->SetSizeDelta({-(190.0f + 270.0f), -8.0f});
        text->SetAnchoredPosition({(190.0f - 270.0f) * 0.5f, -4.0f});
        Label(text, "Words", words.m_BannerText, 46, look.white, true, TextAnchor::MiddleLeft);

        RectTransform* play =
            Node(banner, "Play", {1.0f, 0.5f}, {1.0f, 0.5f}, {220.0f, 100.0f}, {-36.0f, -4.0f});
        // Only painted to look like a button. It does not take presses, so they reach the banner,
        // which is one click target as a whole.
        Rounded(play, look.go, 100);
        Label(play, "Caption", words.m_BannerButton, 46, look.white, true);
        // The banner is not made by Panel, so it has to be hidden here.
        banner->gameObject()->SetActive(false);
    }

    void BuildInterstitial(RectTransform* root)
    {
        RectTransform* panel = Panel(root, "Interstitial", look.frost);
        overlay.m_Elements.interstitial = panel;
        AdTag(panel, {0.0f, 1.0f}, {0.0f, 1.0f}, {48.0f, -70.0f}, {116.0f, 66.0f}, 42);

        Label(Centred(panel, "Title", {1040.0f, 300.0f}, {0.0f, 620.0f}), "Text", words.m_InterstitialTitle,
              116, look.white, true);

        // The picture: the crowd on the ice in wedge formation, charging an enemy tower.
        RectTransform* ice = Centred(panel, "Ice", {940.0f, 480.0f}, {0.0f, 160.0f});
        Rounded(ice, look.ice, 80);
        RectTransform* tower = Centred(ice, "Tower", {170.0f, 280.0f}, {300.0f, 30.0f});
        Rounded(tower, look.enemy, 30);
        // The roof stands with its bottom edge on the tower's top and is lowered by 20, so the two
        // overlap and no gap shows between the rounded corners.
        Rounded(Node(tower, "Roof", {0.5f, 1.0f}, {0.5f, 0.0f}, {210.0f, 70.0f}, {0.0f, -20.0f}),
                look.enemyDark, 30);
        Label(tower, "Life", "150", 56, look.white, true);
        // Units per column from back to front, 16 in all. Each column is centred on its own: four
        // units sit at -129, -43, 43 and 129, five at -172 to 172, then all of them move down by
        // 20.
        const int columns[] = {4, 5, 4, 3};
        float phase = 0.0f;
        for (int column = 0; column < 4; ++column)
            for (int i = 0; i < columns[column]; ++i)
            {
                const float y =
                    (static_cast<float>(i) - 0.5f * static_cast<float>(columns[column] - 1)) * 86.0f;
                const Vector2 home{-360.0f + 92.0f * static_cast<float>(column), y - 20.0f};
                RectTransform* unit = Centred(ice, "Ally", {70.0f, 70.0f}, home);
                Disc(unit, (column + i) % 3 == 0 ? look.allyDark : look.ally);
                // The home position is what AnimateInterstitial adds its hop to, so it has to
                // equal the position the unit was built at. The growing phase keeps neighbours
                // from hopping in step.
                overlay.m_Crowd.push_back({unit, home, phase});
                phase += 0.7f;
            }
        RectTransform* giant = Centred(ice, "Giant", {150.0f, 150.0f}, {40.0f, -30.0f});
        Disc(giant, look.ally);
        Disc(Centred(giant, "Shine", {50.0f, 50.0f}, {-28.0f, 30.0f}), Color{1.0f, 1.0f, 1.0f, 0.45f});
        // The giant hops with the same loop as the small units; its home repeats the position
        // given above.
        overlay.m_Crowd.push_back({giant, {40.0f, -30.0f}, 1.3f});

        RectTransform* text = Centred(panel, "Text", {900.0f, 220.0f}, {0.0f, -200.0f});
        Label(text, "Words", words.m_InterstitialText, 56, look.white, false)->wrap = true;

        RectTransform* action = Centred(panel, "Play now", {720.0f, 200.0f}, {0.0f, -470.0f});
        overlay.m_Elements.interstitialAction =
            MakeButton(action, look.go, 200, words.m_InterstitialButton, 86, look.white,
                       &HouseAdOverlay::OnInterstitialAction);
        // The whole button is scaled by the animation, caption included.
        overlay.m_PlayPulse = action;
        Label(Centred(panel, "Rating", {1000.0f, 90.0f}, {0.0f, -680.0f}), "Text", "★★★★★", 84, look.yellow,
              true);

        overlay.m_Elements.interstitialClose =
            CloseButton(panel, look.shade, look.white, &HouseAdOverlay::OnInterstitialClose);
        // Same anchor, size and offset as the close button. AnimateInterstitial shows one or the
        // other, so the countdown turns into the button in place.
        RectTransform* wait =
            Node(panel, "Close countdown", {1.0f, 1.0f}, {1.0f, 1.0f}, {136.0f, 136.0f}, {-40.0f, -40.0f});
        Disc(wait, look.shade);
        Image* waitRing = Paint(Full(wait, "Ring"), look.white, overlay.RingSprite());
        waitRing->type = Image::Type::Filled;
        waitRing->fillMethod = Image::FillMethod::Radial360;
        waitRing->fillOrigin = static_cast<int>(Image::Origin360::Top);
        // Filling counterclockwise from the top makes the gap open clockwise from the top as the
        // amount falls, like the hand of a clock.
        waitRing->fillClockwise = false;
        overlay.m_InterstitialRing = waitRing;
        overlay.m_Elements.interstitialWait = wait;
        // The number is a placeholder; Present runs Update, which writes the real one before the
        // panel is drawn.
        overlay.m_Elements.interstitialWaitNumber = Label(wait, "Number", "2", 64, look.white, true);
    }

    void BuildRewarded(RectTransform* root)
    {
        RectTransform* panel = Panel(root, "Rewarded video", look.night);
        overlay.m_Elements.rewarded = panel;
        AdTag(panel, {0.0f, 1.0f}, {0.0f, 1.0f}, {48.0f, -70.0f}, {116.0f, 66.0f}, 42);
        Label(Node(panel, "Kind", {0.0f, 1.0f}, {0.0f, 1.0f}, {560.0f, 66.0f}, {188.0f, -70.0f}), "Text",
              "REWARDED VIDEO", 40, look.white, true, TextAnchor::MiddleLeft);
        overlay.m_Elements.rewardedClose =
            CloseButton(panel, look.glass, look.white, &HouseAdOverlay::OnRewardedClose);

        // The "video": a giant crossing the arena and knocking the enemy crowd into the air.
        RectTransform* card = Centred(panel, "Card", {960.0f, 1060.0f}, {0.0f, 250.0f});
        Rounded(card, look.pink, 90);
        Label(Node(card, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {900.0f, 170.0f}, {0.0f, -50.0f}), "Text",
              words.m_RewardedTitle, 112, look.white, true);
        RectTransform* arena = Centred(card, "Arena", {880.0f, 450.0f}, {0.0f, 20.0f});
        Rounded(arena, look.pinkDeep, 60);
        arena->gameObject()->AddComponent<RectMask>(); // enemies knocked away leave the picture
        // Home positions relative to the arena's centre, all well ahead of the giant, which starts
        // at -300. The leftmost, at 60, is touched when the giant's centre reaches -60.
        const Vector2 enemies[] = {{60.0f, 90.0f},    {140.0f, -40.0f}, {210.0f, 110.0f},  {260.0f, 10.0f},
                                   {330.0f, -110.0f}, {350.0f, 120.0f}, {110.0f, -140.0f}, {200.0f, -120.0f}};
        float phase = 0.0f;
        for (const Vector2& home : enemies)
        {
            RectTransform* unit = Centred(arena, "Enemy", {84.0f, 84.0f}, home);
            Disc(unit, look.enemy);
            overlay.m_Enemies.push_back({unit, home, phase});
            phase += 0.9f;
        }
        // The crowd running behind the giant.
        const Vector2 followers[] = {{-170.0f, 95.0f},  {-190.0f, -85.0f},  {-260.0f, 20.0f},
                                     {-320.0f, 120.0f}, {-340.0f, -100.0f}, {-400.0f, 30.0f}};
        // The x values are offsets from the giant, not places in the arena: AnimateRewarded adds
        // its position to them. With the giant at -300, the first follower starts at -470, mostly
        // behind the mask's left edge at -440. The y values are used as they are.
        for (const Vector2& offset : followers)
        {
            RectTransform* unit = Centred(arena, "Ally", {72.0f, 72.0f}, offset);
            Disc(unit, phase > 2.0f ? look.ally : look.allyDark);
            overlay.m_Followers.push_back({unit, offset, phase});
            phase += 1.1f;
        }
        RectTransform* giant = Centred(arena, "Giant", {240.0f, 240.0f}, {-300.0f, -10.0f});
        Disc(giant, look.ally);
        Disc(Centred(giant, "Core", {150.0f, 150.0f}, {0.0f, 0.0f}), look.allyDark);
        Disc(Centred(giant, "Shine", {64.0f, 64.0f}, {-50.0f, 52.0f}), Color{1.0f, 1.0f, 1.0f, 0.5f});
        overlay.m_Giant = giant;
        RectTransform* text = Node(card, "Text", {0.5f, 0.0f}, {0.5f, 0.0f}, {860.0f, 220.0f}, {0.0f, 50.0f});
        Label(text, "Words", words.m_RewardedText, 54, look.white, false)->wrap = true;

        // The countdown: a ring that empties around the seconds left.
        RectTransform* countdown = Centred(panel, "Countdown", {1000.0f, 440.0f}, {0.0f, -620.0f});
        // The countdown and the end card share size and place; AnimateRewarded shows exactly one
        // of them.
        overlay.m_Elements.rewardedCountdown = countdown;
        RectTransform* ringArea = Centred(countdown, "Ring", {260.0f, 260.0f}, {0.0f, 70.0f});
        // A faint full ring stays underneath, so the emptied part of the yellow one remains
        // visible as a track.
        Paint(ringArea, look.glass, overlay.RingSprite());
        RectTransform* fill = Full(ringArea, "Fill");
        Image* ring = Paint(fill, look.yellow, overlay.RingSprite());
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
        ring->fillClockwise = false;
        overlay.m_Elements.rewardedRing = ring;
        overlay.m_Elements.rewardedNumber = Label(ringArea, "Number", "5", 120, look.white, true);
        Label(Node(countdown, "Prompt", {0.5f, 0.0f}, {0.5f, 0.0f}, {1000.0f, 90.0f}, {0.0f, 0.0f}), "Text",
              words.m_RewardedPrompt, 50, look.white, false);

        // The end card: the reward is earned, claim it.
        RectTransform* earned = Centred(panel, "Earned", {1000.0f, 440.0f}, {0.0f, -620.0f});
        overlay.m_Elements.rewardedEarned = earned;
        Label(Node(earned, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {1000.0f, 140.0f}, {0.0f, 0.0f}), "Text",
              words.m_RewardedEarned, 100, look.yellow, true);
        RectTransform* claim =
            Node(earned, "Claim", {0.5f, 0.0f}, {0.5f, 0.0f}, {640.0f, 200.0f}, {0.0f, 20.0f});
        // Claim runs the same handler as the close button. The overlay does not tell the owner
        // which of the two was pressed.
        overlay.m_Elements.rewardedClaim = MakeButton(claim, look.go, 200, words.m_RewardedClaim, 90,
                                                      look.white, &HouseAdOverlay::OnRewardedClose);
        overlay.m_ClaimPulse = claim;
        // The end card starts hidden because a video opens with its countdown.
        earned->gameObject()->SetActive(false);

        // How much of the video has played, along the bottom edge.
        RectTransform* track = RectTransform::Create("Progress", panel);
        track->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        track->SetPivot({0.5f, 0.0f});
        track->SetSizeDelta({0.0f, 22.0f});
        track->SetAnchoredPosition({0.0f, 0.0f});
        Paint(track, look.glass);
        Image* progress = Paint(Full(track, "Fill"), look.yellow);
        progress->type = Image::Type::Filled;
        progress->fillMethod = Image::FillMethod::Horizontal;
        progress->fillAmount = 0.0f;
        overlay.m_Elements.rewardedProgress = progress;
    }

    void BuildConsentBanner(RectTransform* root)
    {
        // There is no close button here: the overlay offers only the two answers, and the scrim
        // takes presses beside them. Both buttons have the same size, 450 wide at -240 and 240,
        // which leaves 30 between them.
        RectTransform* panel = Panel(root, "Consent banner", look.scrim);
        overlay.m_Elements.consentBanner = panel;
        RectTransform* sheet = RectTransform::Create("Sheet", panel);
        sheet->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        sheet->SetPivot({0.5f, 0.0f});
        sheet->SetSizeDelta({0.0f, 840.0f});
        sheet->SetAnchoredPosition({0.0f, 0.0f});
        Paint(sheet, look.paper);
        RectTransform* edge = RectTransform::Create("Edge", sheet);
        edge->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        edge->SetPivot({0.5f, 1.0f});
        edge->SetSizeDelta({0.0f, 16.0f});
        edge->SetAnchoredPosition({0.0f, 0.0f});
        Paint(edge, look.pink);
        Label(Node(sheet, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {940.0f, 110.0f}, {0.0f, -80.0f}), "Text",
              words.m_ConsentTitle, 76, look.ink, true, TextAnchor::MiddleLeft);
        Label(Node(sheet, "Text", {0.5f, 1.0f}, {0.5f, 1.0f}, {940.0f, 300.0f}, {0.0f, -220.0f}), "Words",
              words.m_ConsentText, 48, look.ink, false, TextAnchor::UpperLeft)
            ->wrap = true;
        overlay.m_Elements.consentDecline = MakeButton(
            Node(sheet, "Decline", {0.5f, 0.0f}, {0.5f, 0.0f}, {450.0f, 170.0f}, {-240.0f, 110.0f}),
            look.mute, 170, words.m_ConsentDecline, 60, look.ink, &HouseAdOverlay::OnConsentDecline);
        overlay.m_Elements.consentAccept =
            MakeButton(Node(sheet, "Accept", {0.5f, 0.0f}, {0.5f, 0.0f}, {450.0f, 170.0f}, {240.0f, 110.0f}),
                       look.go, 170, words.m_ConsentAccept, 60, look.white, &HouseAdOverlay::OnConsentAccept);
    }

    void BuildConsentSettings(RectTransform* root)
    {
        RectTransform* panel = Panel(root, "Consent settings", look.scrim);
        overlay.m_Elements.consentSettings = panel;
        RectTransform* box = Centred(panel, "Box", {960.0f, 1000.0f}, {0.0f, 0.0f});
        Rounded(box, look.paper, 80);
        Label(Node(box, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {820.0f, 120.0f}, {-40.0f, -70.0f}), "Text",
              words.m_ConsentSettingsTitle, 72, look.ink, true, TextAnchor::MiddleLeft);
        RectTransform* close =
            Node(box, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {120.0f, 120.0f}, {-40.0f, -70.0f});
        // Closing by the cross and by Done is the same action. The switch hands each change to the
        // owner at once, so neither has anything left to save.
        overlay.m_Elements.settingsClose =
            MakeButton(close, look.mute, 120, "", 0, look.ink, &HouseAdOverlay::OnSettingsClose);
        Label(close, "Cross", "✕", 64, look.ink, true);

        RectTransform* row = Centred(box, "Row", {860.0f, 150.0f}, {0.0f, 190.0f});
        RectTransform* rowText = RectTransform::Create("Label", row);
        rowText->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // The label gives up 280 of the row's 860 units on the right, where the switch takes 240.
        // Moving the centre by half of that, -140, keeps its left edge on the row's.
        rowText->SetSizeDelta({-280.0f, 0.0f});
        rowText->SetAnchoredPosition({-140.0f, 0.0f});
        Label(rowText, "Text", words.m_ConsentToggleLabel, 54, look.ink, true, TextAnchor::MiddleLeft);
        RectTransform* toggle =
            Node(row, "Toggle", {1.0f, 0.5f}, {1.0f, 0.5f}, {240.0f, 124.0f}, {0.0f, 0.0f});
        overlay.m_Elements.settingsToggle =
            MakeButton(toggle, look.white, 124, "", 0, look.white, &HouseAdOverlay::OnSettingsToggle);
        // MakeButton has just added this image to the switch itself. The white it was given is
        // replaced by ShowConsentToggle before the panel is seen, as are the knob's place and the
        // word.
        overlay.m_Elements.settingsToggleFill = toggle->gameObject()->GetComponent<Image>();
        // At 58 the knob's edge reaches 108 of the switch's half width of 120. The 12 left over
        // match the margin above and below it, (124 - 100) / 2. ShowConsentToggle uses the same 58
        // for both ends.
        RectTransform* knob = Centred(toggle, "Knob", {100.0f, 100.0f}, {58.0f, 0.0f});
        Disc(knob, look.white);
        overlay.m_Elements.settingsKnob = knob;
        RectTransform* state = Centred(toggle, "State", {120.0f, 124.0f}, {-50.0f, 0.0f});
        overlay.m_Elements.settingsToggleText = Label(state, "Text", "ON", 40, look.white, true);

        Label(Centred(box, "Text", {860.0f, 260.0f}, {0.0f, -90.0f}), "Words", words.m_ConsentSettingsText,
              46, Color{0.33f, 0.36f, 0.45f, 1.0f}, false, TextAnchor::UpperLeft)
            ->wrap = true;
        overlay.m_Elements.settingsDone =
            MakeButton(Centred(box, "Done", {600.0f, 170.0f}, {0.0f, -330.0f}), look.pink, 170,
                       words.m_ConsentDone, 66, look.white, &HouseAdOverlay::OnSettingsClose);
    }
};

// Creates the object with its canvas and all panels, hidden, and returns the overlay, which lives
// in the scene. The owner is kept as a plain pointer and is told through OnDestroy when the
// overlay goes away, so that it can drop its own pointer.
HouseAdOverlay* HouseAdOverlay::Build(Scene& scene, HouseQuenbyServices& owner)
{
    GameObject* object = scene.CreateGameObject("Quenby house adverts");
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    auto* overlay = object->AddComponent<HouseAdOverlay>();
    overlay->m_Owner = &owner;
    overlay->m_Elements.canvas = canvas;
    // Has to come before the builder runs, because each bold label takes the font at the moment it
    // is made.
    overlay->m_BoldFont = LoadBoldFont();

    HouseAdOverlayBuilder builder{*overlay, owner.Settings(), Look{}};
    RectTransform* root = canvas->rectTransform();
    // Later siblings draw above earlier ones: the banner lowest, the consent dialogs on top.
    builder.BuildBanner(root);
    builder.BuildInterstitial(root);
    builder.BuildRewarded(root);
    builder.BuildConsentBanner(root);
    builder.BuildConsentSettings(root);
    return overlay;
}

// ---- 4. Presenting and animating ----

namespace
{
void Show(const Ref<RectTransform>& rt, bool shown)
{
    // Comparing first avoids switching an object to the state it already has, as the animations
    // call this every frame. A reference that no longer leads to an element is skipped.
    if (RectTransform* r = rt.Get(); r && r->gameObject()->activeSelf() != shown)
        r->gameObject()->SetActive(shown);
}
} // namespace

// The banner has its own flag because it can stand under a full-screen panel, while at most one of
// the panels is shown. The Update at the end asks the owner what is showing instead of using the
// argument, so the owner has to set its state before it calls this.
void HouseAdOverlay::Present(EOverlay showing, bool banner)
{
    Show(m_Elements.banner, banner);
    Show(m_Elements.interstitial, showing == EOverlay::INTERSTITIAL);
    Show(m_Elements.rewarded, showing == EOverlay::REWARDED_VIDEO);
    Show(m_Elements.consentBanner, showing == EOverlay::GDPR_BANNER);
    Show(m_Elements.consentSettings, showing == EOverlay::GDPR_SETTINGS);
    // The switch is painted here and not every frame, so a changed choice becomes visible with the
    // next Present.
    if (showing == EOverlay::GDPR_SETTINGS)
        ShowConsentToggle();
    // A panel opens in its first state, before the frame that draws it.
    Update();
}

void HouseAdOverlay::Update()
{
    if (!m_Owner)
        return;
    // Every animation is computed from the time shown, with nothing carried over between frames. A
    // panel opened again therefore starts from its first picture without a reset.
    const float seconds = static_cast<float>(m_Owner->SecondsShown());
    switch (m_Owner->Showing())
    {
    case EOverlay::INTERSTITIAL:
        AnimateInterstitial(seconds);
        break;
    case EOverlay::REWARDED_VIDEO:
        AnimateRewarded(seconds);
        break;
    // The consent dialogs do not move, and neither does the banner.
    default:
        break;
    }
}

void HouseAdOverlay::AnimateInterstitial(float seconds)
{
    const bool canClose = m_Owner->CanCloseInterstitial();
    if (Button* close = m_Elements.interstitialClose.Get();
        close && close->gameObject()->activeSelf() != canClose)
        close->gameObject()->SetActive(canClose);
    Show(m_Elements.interstitialWait, !canClose);
    const float left = m_Owner->InterstitialCloseSecondsLeft();
    // Rounds up, so 1.3 s left reads 2. The small amount taken off keeps a value such as 2.00005
    // from showing as 3; at 0 the result is 0.
    if (Text* number = m_Elements.interstitialWaitNumber.Get())
        number->SetText(std::to_string(static_cast<int>(std::ceil(left - 1e-4f))));
    if (Image* ring = m_InterstitialRing.Get())
    {
        const float delay = m_Owner->Settings().m_InterstitialCloseDelay;
        // A delay of 0 is allowed and means no waiting, so the division is avoided.
        ring->fillAmount = delay > 0.0f ? left / delay : 0.0f;
    }

    // The absolute value turns the sine into hops: units rise up to 14 above their home and never
    // sink below it.
    for (const Mover& unit : m_Crowd)
        if (RectTransform* rt = unit.rect.Get())
            rt->SetAnchoredPosition(
                {unit.home.x, unit.home.y + 14.0f * std::fabs(std::sin(5.0f * seconds + unit.phase))});
    if (RectTransform* pulse = m_PlayPulse.Get())
    {
        // The scale swings between 0.95 and 1.05 about once a second.
        const float s = 1.0f + 0.05f * std::sin(6.0f * seconds);
        pulse->transform()->SetLocalScale({s, s, 1.0f});
    }
}

void HouseAdOverlay::AnimateRewarded(float seconds)
{
    // Has to be above 0, since both the ring and the progress are fractions of it.
    const float duration = m_Owner->Settings().m_RewardedVideoDuration;
    const float left = m_Owner->RewardedSecondsLeft();
    const bool earned = m_Owner->IsRewardEarned();
    Show(m_Elements.rewardedCountdown, !earned);
    Show(m_Elements.rewardedEarned, earned);
    // Once the reward is earned, the ring is held empty whatever time is left.
    if (Image* ring = m_Elements.rewardedRing.Get())
        ring->fillAmount = earned ? 0.0f : left / duration;
    if (Text* number = m_Elements.rewardedNumber.Get())
        number->SetText(std::to_string(static_cast<int>(std::ceil(left - 1e-4f))));
    const float played = std::clamp(seconds / duration, 0.0f, 1.0f);
    if (Image* progress = m_Elements.rewardedProgress.Get())
        progress->fillAmount = played;

    // The giant crosses the arena once over the video; an enemy it reaches flies up and away.
    const float giantX = Mathf::Lerp(-300.0f, 420.0f, std::min(1.0f, played * 1.15f));
    // The factor 1.15 ends the crossing early: the giant covers the 720 units from -300 to 420 in
    // about 87% of the video and then stays there, bobbing by 12. The followers take its x below,
    // so they stop with it.
    if (RectTransform* giant = m_Giant.Get())
        giant->SetAnchoredPosition({giantX, -10.0f + 12.0f * std::sin(9.0f * seconds)});
    for (const Mover& unit : m_Followers)
        if (RectTransform* rt = unit.rect.Get())
            rt->SetAnchoredPosition({giantX + unit.home.x,
                                     unit.home.y + 10.0f * std::fabs(std::sin(8.0f * seconds + unit.phase))});
    for (const Mover& unit : m_Enemies)
        if (RectTransform* rt = unit.rect.Get())
        {
            // The giant's radius is 120, so this measures how far its front edge is past the
            // enemy's home. It is 0 until they touch, and the enemy only wobbles in place.
            const float hit = std::max(0.0f, giantX + 120.0f - unit.home.x); // how far past it the giant is
            const float wobble = 6.0f * std::sin(7.0f * seconds + unit.phase);
            // The flight depends on the giant's position, not on time. At a hit of 130, the enemy
            // is 78 further right, 286 higher and half its size; from 260 on, its scale is 0.
            rt->SetAnchoredPosition({unit.home.x + 0.6f * hit, unit.home.y + wobble + 2.2f * hit});
            const float scale = std::max(0.0f, 1.0f - hit / 260.0f);
            rt->transform()->SetLocalScale({scale, scale, 1.0f});
        }
    if (RectTransform* pulse = m_ClaimPulse.Get())
    {
        const float s = 1.0f + 0.06f * std::sin(6.0f * seconds);
        pulse->transform()->SetLocalScale({s, s, 1.0f});
    }
}

void HouseAdOverlay::ShowConsentToggle()
{
    // A player who has not answered yet counts as not sharing, so the switch shows OFF.
    const bool share = HouseQuenbyServices::StoredConsent().value_or(false);
    const Look look;
    if (Image* fill = m_Elements.settingsToggleFill.Get())
        fill->color = share ? look.go : look.mute;
    if (RectTransform* knob = m_Elements.settingsKnob.Get())
        knob->SetAnchoredPosition({share ? 58.0f : -58.0f, 0.0f});
    if (Text* text = m_Elements.settingsToggleText.Get())
    {
        // The word sits in the half the knob leaves free.
        text->SetText(share ? "ON" : "OFF");
        // The text fills its parent, so the parent is what has to move.
        if (RectTransform* state = text->rectTransform()->parentRect())
            state->SetAnchoredPosition({share ? -50.0f : 50.0f, 0.0f});
    }
}

void HouseAdOverlay::OnDestroy()
{
    // The pointer is cleared before the owner is told, so anything the owner calls back on this
    // overlay finds no owner and does nothing.
    if (HouseQuenbyServices* owner = m_Owner)
    {
        m_Owner = nullptr;
        owner->OnOverlayDestroyed(this);
    }
}

// ---- 5. Buttons ----

void HouseAdOverlay::OnBannerClicked()
{
    // The button handlers only forward to the owner and change no panel themselves; what is
    // visible changes through Present. After OnDestroy the owner is null and a late press is
    // ignored.
    if (m_Owner)
        m_Owner->ClickBanner();
}

// No check of the delay here: the button is inactive until the owner allows closing.
void HouseAdOverlay::OnInterstitialClose()
{
    if (m_Owner)
        m_Owner->CloseInterstitial();
}

void HouseAdOverlay::OnInterstitialAction()
{
    if (m_Owner)
        m_Owner->ClickInterstitial();
}

// Can come before the reward is earned, since the close button of the video is never hidden. The
// owner has to tell the two cases apart.
void HouseAdOverlay::OnRewardedClose()
{
    if (m_Owner)
        m_Owner->CloseRewardedVideo();
}

void HouseAdOverlay::OnConsentAccept()
{
    if (m_Owner)
        m_Owner->ChooseConsent(true);
}

void HouseAdOverlay::OnConsentDecline()
{
    if (m_Owner)
        m_Owner->ChooseConsent(false);
}

void HouseAdOverlay::OnSettingsToggle()
{
    // Flips the stored answer, not what the switch displays. With no answer stored, the first
    // press means yes.
    if (m_Owner)
        m_Owner->ChooseConsent(!HouseQuenbyServices::StoredConsent().value_or(false));
}

void HouseAdOverlay::OnSettingsClose()
{
    if (m_Owner)
        m_Owner->CloseGDPRSettings();
}
