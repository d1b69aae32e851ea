#include "game/devtools/LevelSandbox.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/devtools/SandboxStage.h"
#include "game/crowd/Player.h"
#include "game/flow/GameModeLoader.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelGenerator.h"
#include "game/level/StepBase.h"

#include <algorithm>
#include <cmath>

namespace varnock::devtools
{
using namespace engine;

LevelSandbox::LevelSandbox() = default;
LevelSandbox::~LevelSandbox() = default;

void LevelSandboxDirector::BuildLevel()
{
    LevelGenerator* generator = m_Generator.Get();
    if (!generator)
        return;
    generator->GenerateLevel(m_Level);
    ++m_LevelsBuilt;
    m_Finished = 0;
    m_Timer = 0.0f;
    m_TargetPoint = 0;
    if (Transform* carrier = m_Carrier.Get())
        if (Transform* first = generator->GetPointInPath(0))
            carrier->SetPositionAndRotation(first->position(), first->rotation());
}

void LevelSandboxDirector::Update()
{
    LevelGenerator* generator = m_Generator.Get();
    if (!generator)
        return;
    m_Timer += Time::deltaTime();
    const float due = m_Finished == 0 ? m_FirstFinish : m_FinishInterval;
    if (m_Timer >= due)
    {
        m_Timer = 0.0f;
        if (m_Finished >= generator->ChunkCount())
        {
            BuildLevel();
            return;
        }
        // As a won fight does: the arena opens and its content sinks; the carrier moves on once
        // the sinking is over.
        if (LevelChunk* chunk = generator->GetLevelChunk(m_Finished))
            if (StepBase* stepBase = chunk->StepBase.Get())
                stepBase->EnableColliders(false);
        generator->HideChunk(m_Finished);
        ++m_Finished;
        m_TargetPoint = std::min(2 * m_Finished, static_cast<int32_t>(generator->GetPath().size()) - 1);
    }
    // The carrier rides point by point once the arena behind it has sunk.
    Transform* carrier = m_Carrier.Get();
    if (!carrier || m_Finished == 0 || m_Timer < generator->HideDuration())
        return;
    float travel = m_CarrierSpeed * Time::deltaTime();
    const int32_t from = 2 * (m_Finished - 1);
    for (int32_t i = from + 1; i <= m_TargetPoint && travel > 0.0f; ++i)
    {
        Transform* point = generator->GetPointInPath(i);
        if (!point)
            break;
        const Vector3 here = carrier->position();
        const Vector3 to = point->position();
        const float distance = Distance(here, to);
        if (distance < 1e-3f)
            continue;
        const Vector3 step = MoveTowards(here, to, travel);
        carrier->SetPositionAndRotation(step, LookRotation(to - here));
        travel -= distance;
        if (travel < 0.0f)
            break;
    }
}

namespace
{
// Above the level, pitched down, as close as it can be with every arena (walkway, round base and
// its rim) inside the portrait frame: the row of arenas runs up the screen.
void PlaceCameraAbove(const LevelGenerator& generator, Transform& cameraTransform, Camera& camera)
{
    std::vector<Vector3> points;
    const float margin = 9.0f; // a round base's radius and rim around its centre
    for (const Ref<Transform>& point : generator.GetPath())
        if (point)
            for (float dx : {-margin, margin})
                for (float dz : {-margin, margin})
                    points.push_back(point->position() + Vector3{dx, 0.0f, dz});
    if (points.empty())
        points.push_back(Vector3{0.0f});
    Vector3 centre{0.0f};
    for (const Vector3& p : points)
        centre += p;
    centre /= static_cast<float>(points.size());

    const Quaternion rotation = Euler(62.0f, 0.0f, 0.0f);
    const Quaternion inverse = glm::inverse(rotation);
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
    const float halfV = std::tan(camera.fieldOfView * 0.5f * 0.0174533f) * 0.96f; // a thin border
    const float halfH = halfV * aspect;
    // The projected extent of the points, in tangent units, from a camera at `distance` before `aim`.
    auto extent = [&](const Vector3& aim, float distance, Vector2& lo, Vector2& hi) {
        const Vector3 eye = aim - (rotation * Vector3{0, 0, 1}) * distance;
        lo = Vector2{1e9f};
        hi = Vector2{-1e9f};
        for (const Vector3& p : points)
        {
            const Vector3 v = inverse * (p - eye);
            const Vector2 t{v.x / std::max(v.z, 1e-3f) / halfH, v.y / std::max(v.z, 1e-3f) / halfV};
            lo = glm::min(lo, t);
            hi = glm::max(hi, t);
        }
    };
    float distance = 30.0f;
    for (int pass = 0; pass < 4; ++pass)
    {
        // The nearest distance at which everything fits, then the aim moved so the frame is centred.
        float near = 1.0f, far = 4000.0f;
        for (int i = 0; i < 40; ++i)
        {
            const float mid = 0.5f * (near + far);
            Vector2 lo, hi;
            extent(centre, mid, lo, hi);
            (lo.x >= -1.0f && hi.x <= 1.0f && lo.y >= -1.0f && hi.y <= 1.0f ? far : near) = mid;
        }
        distance = far;
        Vector2 lo, hi;
        extent(centre, distance, lo, hi);
        const Vector2 offset = (lo + hi) * 0.5f;
        centre += (rotation * Vector3{offset.x * halfH, offset.y * halfV, 0.0f}) * distance;
    }
    cameraTransform.SetPositionAndRotation(centre - (rotation * Vector3{0, 0, 1}) * distance, rotation);
    camera.farClipPlane = std::max(camera.farClipPlane, distance * 3.0f);
    // The scenery's fog is tuned for the play camera 18 units away; from up here it would wash the
    // level out, so it thickens only beyond the level.
    RenderSettings::fogStartDistance = distance * 1.2f;
    RenderSettings::fogEndDistance = distance * 3.0f;
}

// The scenery's outer ground is laid for the first arena; stretched under the whole level it keeps
// the row of arenas on the scenery's ground instead of over the sky.
void SpreadOuterGround(Scene& scene, const LevelGenerator& generator)
{
    Vector3 lo{1e9f}, hi{-1e9f};
    for (const Ref<Transform>& point : generator.GetPath())
        if (point)
        {
            lo = glm::min(lo, point->position());
            hi = glm::max(hi, point->position());
        }
    if (lo.x > hi.x)
        return;
    const float margin = 120.0f;
    for (GameObject* object : scene.Objects())
        if (object && object->GetName() == "Outer Ground")
        {
            Transform* t = object->transform();
            const Vector3 at = t->position();
            t->SetPosition({(lo.x + hi.x) * 0.5f, at.y, (lo.z + hi.z) * 0.5f});
            t->SetLocalScale({hi.x - lo.x + 2.0f * margin, t->localScale().y, hi.z - lo.z + 2.0f * margin});
        }
}
} // namespace

std::unique_ptr<LevelSandbox> BuildLevelSandbox(Scene& scene, FrameLoop& loop, const LevelSandboxOptions& options,
                                                std::string& error)
{
    auto sandbox = std::make_unique<LevelSandbox>();
    sandbox->content = std::make_unique<AssetDatabase>();
    if (!SandboxStage::LoadContent(*sandbox->content, options.contentFolder, error))
        return nullptr;
    sandbox->physics = std::make_unique<PhysicsWorld>(loop);
    SandboxStage stage(scene);
    if (!stage.BuildGameScene(*sandbox->content, error))
        return nullptr;
    LevelGenerator* generator = scene.FindObjectOfType<LevelGenerator>(true);
    MainCamera* follow = scene.FindObjectOfType<MainCamera>(true);
    Camera* camera = follow ? follow->GetComponent<Camera>() : scene.FindObjectOfType<Camera>(true);
    Player* player = scene.FindObjectOfType<Player>(true);
    if (!generator || !camera)
    {
        error = !generator ? "the game scene has no LevelGenerator" : "the game scene has no camera";
        stage.DestroyNewRoots();
        return nullptr;
    }
    // The level alone: the game's run (its loader would build levels of its own on entering the main
    // menu) and its interface stay asleep; the camera is placed by the sandbox, not by the follow,
    // and the shooter has no crowd to fire into.
    std::vector<GameObject*> roots;
    scene.GetRootObjects(roots);
    for (GameObject* root : roots)
        if (stage.IsNew(root) && (root->GetComponent<StarterKit::GameModeLoader>() || root->GetComponent<Canvas>()))
            root->SetActive(false);
    if (follow && !options.follow)
        follow->SetEnabled(false);
    if (player)
        player->SetEnabled(false);

    auto* director = scene.CreateGameObject("Level Sandbox")->AddComponent<LevelSandboxDirector>();
    director->m_Generator = generator;
    director->m_Carrier = player ? player->transform()->parent() : nullptr;
    director->m_Level = options.level;
    director->m_FirstFinish = options.firstFinish;
    director->m_FinishInterval = options.finishInterval;
    director->m_CarrierSpeed = options.carrierSpeed;
    sandbox->generator = generator;
    sandbox->director = director;
    sandbox->camera = camera->transform();
    stage.Resume();

    loop.Tick(0.0f); // starts: the scenery's look is applied
    director->BuildLevel();
    if (follow && options.follow)
        follow->ResetCameraPosition();
    else
        PlaceCameraAbove(*generator, *camera->transform(), *camera);
    SpreadOuterGround(scene, *generator);
    return sandbox;
}
} // namespace varnock::devtools
