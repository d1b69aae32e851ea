/*
 * Builds a fixed show scene in code, with a lane, shooter, primitives, gates, tower, crowd and
 * HUD, and animates it without any game rules. BuildRenderSandbox creates the objects and stores
 * those that move in a RenderSandboxDirector, whose Update then walks the crowd and fires the
 * animations, and whose LateUpdate pins the world labels to the screen. The gates and the tower do
 * not act on the crowd; their numbers are plain text. The layout depends only on the options,
 * since its random draws come from a local generator.
 */
#include "game/devtools/RenderSandbox.h"

#include "game/devtools/SandboxShapes.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/math/Rotation.h"
#include "engine/render/Render.h"

#include <cmath>
#include <string>

namespace varnock::devtools
{
using namespace engine;

namespace
{
// A small local generator: the sandbox's layout only.
struct Xorshift
{
    // Must not be zero: shifts and exclusive-ors of zero give zero, and the generator would return
    // 0 for ever.
    uint32_t state;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, and dividing by 2^24 gives a value from 0 up to but
        // not including 1; the largest is 16777215 / 16777216.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

} // namespace

// A walker whose body is gone is skipped but keeps its slot in the list.
void RenderSandboxDirector::Update()
{
    const float dt = Time::deltaTime();
    m_Clock += dt;
    const float length = m_LaneEnd - m_LaneStart;
    for (Walker& w : m_Walkers)
    {
        Transform* t = w.body.Get();
        if (!t)
            continue;
        Vector3 p = t->localPosition();
        p.z += w.speed * dt;
        // Wrapping by the lane's length keeps the overshoot: an ally 0.1 past m_LaneEnd reappears
        // 0.1 past m_LaneStart. One subtraction is enough as long as a frame's step is shorter
        // than the lane.
        if (p.z > m_LaneEnd)
            p.z -= length;
        else if (p.z < m_LaneStart)
            p.z += length;
        // The absolute sine repeats every pi, so 9 radians a second make nearly three hops a
        // second, each at most 0.08 above baseY.
        w.phase += dt * 9.0f;
        p.y = w.baseY + 0.08f * std::fabs(std::sin(w.phase));
        t->SetLocalPosition(p);
    }

    m_ShotTimer += dt;
    if (m_ShotTimer >= 0.5f)
    {
        // Subtracting instead of zeroing keeps the rhythm: a timer at 0.52 goes on from 0.02.
        // There is at most one shot a frame, so after a 1.2 s frame the remaining 0.7 fires again
        // on the next.
        m_ShotTimer -= 0.5f;
        if (Animator* a = m_Shooter.Get())
            a->SetTrigger("Shoot");
        if (Animator* a = m_Tower.Get())
            a->SetTrigger("Hit");
    }
    if (MeshRenderer* r = m_Bender.Get())
    {
        // Sways left and right with the two blend shapes.
        const float s = std::sin(m_Clock * 2.0f) * 100.0f;
        // Only one shape has weight at a time: s = -40 gives shape 0 a weight of 0 and shape 1 a
        // weight of 40. The full sway takes pi seconds.
        r->SetBlendShapeWeight(0, s > 0.0f ? s : 0.0f);
        r->SetBlendShapeWeight(1, s < 0.0f ? -s : 0.0f);
    }
    if (ParticleSystem* ps = m_GateBurst.Get(); ps && !ps->isPlaying())
        ps->Play();
}

// Runs after Update, so the labels follow the positions of this frame and do not trail by one.
void RenderSandboxDirector::LateUpdate()
{
    Camera* camera = Camera::main();
    Canvas* canvas = m_Canvas.Get();
    if (!camera || !canvas)
        return;
    const float scale = canvas->scaleFactor();
    for (const WorldLabel& w : m_WorldLabels)
    {
        RectTransform* label = w.label.Get();
        Transform* target = w.target.Get();
        if (!label || !target)
            continue;
        const Vector3 screen = camera->WorldToScreenPoint(target->position() + w.offset);
        // Screen z is the distance in front of the camera. A point behind it would still project
        // to some x and y, so the label is hidden there.
        label->gameObject()->SetActive(screen.z > camera->nearClipPlane);
        // The projection is in pixels while the anchored position is in canvas units: at a scale
        // factor of 2, pixel 540 becomes 270.
        label->SetAnchoredPosition(Vector2(screen.x, screen.y) / scale);
    }
}

void RenderSandboxDirector::OnButtonClick()
{
    ++m_ButtonClicks;
    if (Text* t = m_PressLabel.Get())
        t->SetText("Pressed " + std::to_string(m_ButtonClicks) + (m_ButtonClicks == 1 ? " time" : " times"));
    if (ParticleSystem* ps = m_GateBurst.Get())
        ps->Play();
}

namespace
{
// Anchors at opposite corners with a zero size delta make the text fill its parent, so callers
// size only the parent. Raycasts are off so that a caption does not catch the click meant for the
// button under it.
Text* Label(RectTransform* parent, const char* name, const std::string& text, int size, const Color& colour,
            TextAnchor alignment = TextAnchor::MiddleCenter)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = colour;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

// A label pinned to a world point (anchored at the canvas's lower-left corner, moved every frame).
void WorldLabelOver(RenderSandboxDirector& director, RectTransform* root, Transform* target, const Vector3& offset,
                    const std::string& text, int size, const Color& colour)
{
    RectTransform* rt = RectTransform::Create("World label", root);
    rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // The centred pivot puts the middle of the label on the projected point. LateUpdate moves this
    // outer rectangle and the text child follows.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({400.0f, 160.0f});
    Label(rt, "Text", text, size, colour);
    director.m_WorldLabels.push_back({rt, target, offset});
}

void BuildHud(Scene& scene, RenderSandboxDirector& director, Transform* gatePositive, Transform* gateNegative,
              Transform* tower)
{
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    director.m_Canvas = canvas;
    RectTransform* root = canvas->rectTransform();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color ink = Palette::GetDisplay("shooter_dark");

    // Labels on the world first, so the screen's own panels draw over them.
    WorldLabelOver(director, root, gatePositive, {0.0f, 1.7f, 0.0f}, "x5", 120, white);
    WorldLabelOver(director, root, gateNegative, {0.0f, 1.7f, 0.0f}, "-10", 120, white);
    WorldLabelOver(director, root, tower, {0.0f, 2.6f, -1.8f}, "150", 96, white);

    // The round counter at the top: Latin and CJK in one label.
    RectTransform* top = RectTransform::Create("Top bar", root);
    top->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top->SetPivot({0.5f, 1.0f});
    // With stretched anchors the size delta is added to the parent's width, so -80 leaves 40 on
    // each side. The bar covers 50 to 170 below the top edge.
    top->SetSizeDelta({-80.0f, 120.0f});
    top->SetAnchoredPosition({0.0f, -50.0f});
    auto* bar = top->gameObject()->AddComponent<Image>();
    bar->color = {1.0f, 1.0f, 1.0f, 0.8f};
    bar->raycastTarget = false;
    Label(top, "Round", "关卡 3/10  ·  Level 3", 56, ink);

    RectTransform* fill = RectTransform::Create("Progress", root);
    fill->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // The left pivot makes x = 40 the left margin, and the -80 width leaves the same on the right.
    // On a canvas 1080 wide the strip runs from 40 to 1040, and it starts 10 units below the top
    // bar.
    fill->SetPivot({0.0f, 1.0f});
    fill->SetSizeDelta({-80.0f, 16.0f});
    fill->SetAnchoredPosition({40.0f, -180.0f});
    auto* progress = fill->gameObject()->AddComponent<Image>();
    progress->color = Palette::GetDisplay("ally");
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    // Matches the 3/10 written in the round label; both are fixed values.
    progress->fillAmount = 0.3f;
    progress->raycastTarget = false;

    // The button at the bottom, and what it counts.
    RectTransform* buttonRect = RectTransform::Create("Button", root);
    buttonRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    buttonRect->SetPivot({0.5f, 0.0f});
    buttonRect->SetSizeDelta({560.0f, 170.0f});
    // The button starts 120 up, just clear of the press counter, which covers 30 to 110.
    buttonRect->SetAnchoredPosition({0.0f, 120.0f});
    auto* background = buttonRect->gameObject()->AddComponent<Image>();
    background->color = Palette::GetDisplay("ally");
    auto* button = buttonRect->gameObject()->AddComponent<Button>();
    button->onClick.Add(&director, &RenderSandboxDirector::OnButtonClick);
    Label(buttonRect, "Caption", "SHOOT 发射", 72, white);

    RectTransform* pressed = RectTransform::Create("Pressed", root);
    pressed->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    pressed->SetPivot({0.5f, 0.0f});
    pressed->SetSizeDelta({800.0f, 80.0f});
    pressed->SetAnchoredPosition({0.0f, 30.0f});
    // Kept so that OnButtonClick can rewrite it; the starting text follows the same wording.
    director.m_PressLabel = Label(pressed, "Text", "Pressed 0 times", 48, ink);
}
} // namespace

// The returned director belongs to the scene, so the caller must not delete it.
RenderSandboxDirector* BuildRenderSandbox(Scene& scene, const RenderSandboxOptions& options)
{
    // Multiplying by an odd number modulo 2^32 cannot turn a non-zero seed into zero, and it
    // spreads neighbours apart: 1 gives 2654435761 and 2 gives 1013904226. A zero seed takes the
    // constant instead, since Xorshift needs a non-zero state.
    Xorshift random{options.randomState ? options.randomState * 2654435761u : 0x12345678u};

    // The look.
    RenderSettings::Reset();
    // Fog and camera background share the sky colour, so the far field fades into the background.
    // The far plane at 250 lies beyond the fog's end at 110, which hides the cut.
    RenderSettings::fogColor = Palette::Get("sky");
    RenderSettings::fogStartDistance = 35.0f;
    RenderSettings::fogEndDistance = 110.0f;
    RenderSettings::shadowColor = Palette::Get("shadow");
    RenderSettings::shadowColor.a = 0.5f;

    // Camera behind and above the shooter, looking down the lane.
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 20.0f, -13.0f});
    // From a height of 20 at 45 degrees the view's centre meets the ground at z = 7, between the
    // shooter at -3 and the gates at 10.
    cam->transform()->SetRotation(Euler(45.0f, 0.0f, 0.0f));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = Palette::Get("sky");
    camera->farClipPlane = 250.0f;

    // Ground: a wide pale field and the lighter lane with its edge marks.
    auto groundOuter = Mat("ground_outer");
    groundOuter->castShadows = false;
    auto ground = Mat("ground");
    ground->castShadows = false;
    auto mark = Mat("lane_mark");
    mark->castShadows = false;
    Shape(scene, "Field", PrimitiveType::Plane, groundOuter, {0.0f, -0.02f, 80.0f}, {400.0f, 1.0f, 400.0f});
    // The box is 0.2 thick around y = -0.1, so its top lies at 0, just above the field at -0.02;
    // surfaces at the same height would flicker.
    Shape(scene, "Lane", PrimitiveType::Box, ground, {0.0f, -0.1f, 60.0f}, {12.0f, 0.2f, 160.0f});
    for (int side = -1; side <= 1; side += 2)
        Shape(scene, "Lane edge", PrimitiveType::Box, mark, {6.1f * static_cast<float>(side), 0.0f, 60.0f},
              {0.25f, 0.3f, 160.0f});
    auto arrowMat = Mat("lane_mark", true);
    arrowMat->color.a = 0.8f;
    arrowMat->castShadows = false;
    for (int i = 0; i < 3; ++i)
        Shape(scene, "Lane arrow", PrimitiveType::Arrow, arrowMat, {0.0f, 0.05f, 1.0f + 3.0f * static_cast<float>(i)},
              {2.2f, 0.2f, 2.2f});

    // Created before the props so that each can be stored in it as it is built.
    auto* director = scene.CreateGameObject("Sandbox")->AddComponent<RenderSandboxDirector>();

    // The shooter: a yellow cannon on a dark base, recoiling on "Shoot" and bobbing while idle.
    GameObject* shooter = scene.CreateGameObject("Shooter");
    shooter->transform()->SetPosition({0.0f, 0.0f, -3.0f});
    Shape(scene, "Shooter base", PrimitiveType::Cylinder, Mat("shooter_dark"), {0.0f, 0.3f, 0.0f}, {2.2f, 0.6f, 2.2f},
          shooter->transform());
    GameObject* launcher = scene.CreateGameObject("Launcher");
    // The launcher is a separate child so that its Animator moves the cannon while the base stands
    // still.
    launcher->transform()->SetParent(shooter->transform(), false);
    launcher->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    Shape(scene, "Cannon body", PrimitiveType::Sphere, Mat("shooter"), {0.0f, 0.0f, 0.0f}, {1.6f, 1.4f, 1.6f},
          launcher->transform());
    GameObject* barrel = Shape(scene, "Cannon barrel", PrimitiveType::Cylinder, Mat("shooter"), {0.0f, 0.3f, 0.9f},
                               {0.7f, 1.4f, 0.7f}, launcher->transform());
    // Tips the upright cylinder forward along the lane, to 20 degrees above level.
    barrel->transform()->SetLocalRotation(Euler(70.0f, 0.0f, 0.0f));
    auto* anim = launcher->AddComponent<Animator>();
    anim->AddParameter("Shoot", AnimatorControllerParameterType::Trigger);
    anim->AddParameter("IsCharging", AnimatorControllerParameterType::Bool, 1.0f);
    anim->AddParameter("ChargeSpeed", AnimatorControllerParameterType::Float, 1.0f);
    // Recoil and punch both name "Shoot", so the one trigger set in Update starts them together.
    // The idle clip names "IsCharging", which starts at 1 and is not changed in this code. The
    // names must match the parameters above.
    anim->AddClip({"recoil", ProceduralClipKind::Recoil, "Shoot", "", 0.35f, 0.35f, {0.0f, 0.0f, -1.0f}});
    anim->AddClip({"punch", ProceduralClipKind::ScalePunch, "Shoot", "", 0.3f, 0.15f, {0.0f, 0.0f, 0.0f}});
    anim->AddClip({"idle", ProceduralClipKind::IdleBob, "IsCharging", "ChargeSpeed", 1.2f, 0.08f, {0.0f, 1.0f, 0.0f}});
    director->m_Shooter = anim;

    // Every built-in primitive on a plinth row beside the lane start.
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    const char* shapeColours[] = {"obstacle", "ally", "enemy", "shooter"};
    for (int i = 0; i < 4; ++i)
    {
        // Gives x = -4.2, -3.0, 4.2 and 3.0 for i = 0 to 3, leaving the middle of the lane free.
        float x = (i < 2 ? -1.0f : 1.0f) * (4.2f - 1.2f * static_cast<float>(i % 2));
        // The capsule's centre is twice as high because its mesh is twice as tall as it is wide at
        // equal scale.
        float h = shapes[i] == PrimitiveType::Capsule ? 0.9f : 0.45f;
        Shape(scene, "Primitive", shapes[i], Mat(shapeColours[i]), {x, h, 0.8f},
              shapes[i] == PrimitiveType::Capsule ? Vector3(0.9f, 0.9f, 0.9f) : Vector3(0.9f));
    }
    GameObject* bender = scene.CreateGameObject("Bending block");
    bender->transform()->SetPosition({4.6f, 0.0f, 5.0f});
    bender->transform()->SetLocalScale({3.0f, 2.5f, 3.0f});
    auto* bend = bender->AddComponent<MeshRenderer>();
    bend->SetMesh(PrimitiveMeshes::BendingBox());
    bend->SetSharedMaterial(Mat("obstacle"));
    // Update drives blend shapes 0 and 1 of this mesh, so a replacement mesh needs both.
    director->m_Bender = bend;

    // Two gates: translucent coloured panels in white frames.
    const float gateZ = 10.0f;
    Transform* gates[2] = {};
    for (int side = 0; side < 2; ++side)
    {
        // Frames 5.4 wide centred at 2.9 either side cover 0.2 to 5.6, inside the lane's
        // half-width of 6 with a gap of 0.4 between them.
        const float x = side == 0 ? -2.9f : 2.9f;
        GameObject* gate = scene.CreateGameObject(side == 0 ? "Gate x5" : "Gate -10");
        // Index 0 is the "x5" gate and 1 the "-10" gate; BuildHud places its labels by that order.
        gates[side] = gate->transform();
        gate->transform()->SetPosition({x, 0.0f, gateZ});
        Shape(scene, "Gate frame", PrimitiveType::GateFrame, Mat("gate_frame"), {0.0f, 0.0f, 0.0f}, {5.4f, 3.2f, 2.0f},
              gate->transform());
        auto panel = Mat(side == 0 ? "gate_positive" : "gate_negative", true);
        panel->castShadows = false;
        Shape(scene, "Gate panel", PrimitiveType::Box, panel, {0.0f, 1.6f, 0.0f}, {5.0f, 2.8f, 0.06f}, gate->transform());
    }
    GameObject* burst = scene.CreateGameObject("Gate sparkle");
    burst->transform()->SetPosition({-2.9f, 3.2f, gateZ});
    auto* sparkle = burst->AddComponent<ParticleSystem>();
    sparkle->startColor = Palette::Get("gate_positive");
    sparkle->startColor.a = 1.0f;
    sparkle->shape = ParticleShape::Hemisphere;
    sparkle->startSpeed = MinMax(2.0f, 4.0f);
    sparkle->startLifetime = MinMax(0.5f, 0.9f);
    sparkle->startSize = MinMax(0.25f, 0.45f);
    sparkle->gravityModifier = 0.6f;
    // With no steady rate, the sparks come only from the burst of 40 at time 0. They live 0.9 s at
    // most, less than the 1.2 s duration, so one burst has died out before the cycle ends.
    sparkle->rateOverTime = 0.0f;
    sparkle->duration = 1.2f;
    sparkle->bursts = {{0.0f, 40}};
    sparkle->sizeAtEnd = 0.3f;
    director->m_GateBurst = sparkle;

    // The enemy tower at the far end, with sparks rising from its top.
    GameObject* tower = scene.CreateGameObject("Enemy tower");
    tower->transform()->SetPosition({0.0f, 0.0f, 31.0f});
    Shape(scene, "Tower base", PrimitiveType::Cylinder, Mat("tower_base"), {0.0f, 0.4f, 0.0f}, {5.0f, 0.8f, 5.0f},
          tower->transform());
    GameObject* towerBody = scene.CreateGameObject("Tower body");
    towerBody->transform()->SetParent(tower->transform(), false);
    // 0.8 is the top of the base. The hit animation sits on this body, so shaft and roof swell
    // while the base keeps its size.
    towerBody->transform()->SetLocalPosition({0.0f, 0.8f, 0.0f});
    Shape(scene, "Tower shaft", PrimitiveType::Cylinder, Mat("tower"), {0.0f, 3.0f, 0.0f}, {3.4f, 6.0f, 3.4f},
          towerBody->transform());
    Shape(scene, "Tower roof", PrimitiveType::Cylinder, Mat("tower_roof"), {0.0f, 6.4f, 0.0f}, {4.2f, 0.8f, 4.2f},
          towerBody->transform());
    auto* towerAnim = towerBody->AddComponent<Animator>();
    towerAnim->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    towerAnim->AddClip({"hit", ProceduralClipKind::ScalePunch, "Hit", "", 0.25f, 0.06f, {0.0f, 0.0f, 0.0f}});
    director->m_Tower = towerAnim;
    GameObject* sparks = scene.CreateGameObject("Tower sparks");
    sparks->transform()->SetParent(tower->transform(), false);
    // The height of the roof's top: 0.8 for the base, 6.4 to the roof's centre and 0.4 for half
    // its thickness. Being a child of the tower and not of the body, the emitter is untouched by
    // the hit animation.
    sparks->transform()->SetLocalPosition({0.0f, 7.6f, 0.0f});
    auto* fountain = sparks->AddComponent<ParticleSystem>();
    fountain->loop = true;
    fountain->rateOverTime = 40.0f;
    fountain->startColor = Palette::Get("spark");
    fountain->startSpeed = MinMax(3.0f, 6.0f);
    fountain->startLifetime = MinMax(0.6f, 1.2f);
    fountain->startSize = MinMax(0.3f, 0.6f);
    fountain->gravityModifier = 0.8f;
    fountain->coneAngle = 30.0f;
    // Zero alpha at the end lets each spark fade out as it dies.
    fountain->colorAtEnd = {1.0f, 0.4f, 0.2f, 0.0f};

    // The crowd: allies run up the lane, enemies run down it, all one capsule mesh.
    auto ally = Mat("ally");
    auto enemy = Mat("enemy");
    // The unit count must not be negative, because the cast would turn it into a huge size. Zero
    // gives an empty crowd.
    director->m_Walkers.reserve(static_cast<std::size_t>(options.units));
    for (int i = 0; i < options.units; ++i)
    {
        // Even indices are allies, so five units make three allies and two enemies. Each unit
        // takes four draws in a fixed order, z, x, speed and phase; adding or reordering a draw
        // changes the layout for the same seed.
        const bool isAlly = i % 2 == 0;
        // Allies in clusters near the start, enemies in clusters near the tower.
        const float cz = isAlly ? random.Range(1.5f, 19.0f) : random.Range(16.0f, 28.0f);
        const float cx = random.Range(-5.2f, 5.2f);
        GameObject* unit = scene.CreateGameObject(isAlly ? "Ally" : "Enemy");
        // This height lasts until the first Update, which sets y from baseY and the hop.
        unit->transform()->SetPosition({cx, 0.45f, cz});
        unit->transform()->SetLocalScale({0.45f, 0.45f, 0.45f});
        auto* r = unit->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveType::Capsule);
        r->SetSharedMaterial(isAlly ? ally : enemy);
        r->shadowRadius = 0.42f;
        RenderSandboxDirector::Walker w;
        w.body = unit->transform();
        w.speed = (isAlly ? 1.0f : -1.0f) * random.Range(2.5f, 3.5f);
        w.phase = random.Range(0.0f, 6.28f);
        director->m_Walkers.push_back(w);
    }
    // A few allies flash white through their property block, as a hit would show.
    MaterialPropertyBlock flash;
    flash.SetColor("_Color", Palette::Get("ally"));
    flash.SetColor("_EmissionColor", Color{0.35f, 0.35f, 0.4f, 1.0f});
    // The step of 40 is even, so it lands on allies only: 100 units give indices 0, 40 and 80. The
    // block overrides colours on these renderers alone, leaving the material shared by the other
    // allies as it was.
    for (std::size_t i = 0; i < director->m_Walkers.size(); i += 40)
        if (Transform* t = director->m_Walkers[i].body.Get())
            t->gameObject()->GetComponent<MeshRenderer>()->SetPropertyBlock(flash);

    // Comes last because the world labels need the gate and tower transforms.
    BuildHud(scene, *director, gates[0], gates[1], tower->transform());
    return director;
}
} // namespace varnock::devtools
