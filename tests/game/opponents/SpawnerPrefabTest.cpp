// The shipped spawner towers and opponent data: they load, a tower shows its life over it, counts
// down with every hit and breaks with its particle effect; the label goes with it.
#include "OpponentFixture.h"

#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/interactables/AttackableLifeDisplay.h"

using namespace engine;

class SpawnerPrefabTest : public OpponentFixture
{
protected:
    Opponent* Tower(const char* prefab, Vector3 at = {0, 0, 20})
    {
        GameObject* tower = ShippedContent().Instantiate(prefab);
        EXPECT_NE(tower, nullptr) << prefab;
        tower->transform()->SetPosition(at);
        Frames(1); // Start: the label moves to its own canvas at the scene's root
        return tower->GetComponent<Opponent>();
    }
    std::vector<GameObject*> Roots()
    {
        std::vector<GameObject*> roots;
        scene().GetRootObjects(roots);
        return roots;
    }
    static Text* LifeText(Opponent* tower)
    {
        return tower->GetComponent<AttackableLifeDisplay>()->m_Text.Get();
    }
    // Shown roots of that name (with `hiddenToo`, those kept out of sight as well).
    int CountNamed(const char* name, bool hiddenToo = false)
    {
        int n = 0;
        for (GameObject* root : Roots())
            n += root->GetName() == name && (hiddenToo || root->activeSelf()) ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnerPrefabTest, TheShippedDataAndTowersLoadWithThreePriorities)
{
    const OpponentData* shipped = ShippedContent().Find<OpponentData>("OpponentData");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->m_Waves.size(), 4u);
    const std::pair<const char*, ESpawnPriority> towers[] = {{"EnemySpawnerSmall", ESpawnPriority::LOW},
                                                             {"EnemySpawnerMedium", ESpawnPriority::MEDIUM},
                                                             {"EnemySpawnerLarge", ESpawnPriority::HIGH}};
    int previousLife = 0;
    for (auto [name, priority] : towers)
    {
        Opponent* tower = Tower(name);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->SpawnPriority(), priority) << name;
        EXPECT_GT(tower->AttackableComponent()->CurrentLife, previousLife) << "bigger towers hold more";
        previousLife = tower->AttackableComponent()->CurrentLife;
        EXPECT_EQ(tower->gameObject()->layer(), CrowdLayers::ATTACKABLE) << "allies fight what they overlap there";
    }
}

TEST_F(SpawnerPrefabTest, ATowerShowsItsLifeOverItAndCountsDownWithEveryHit)
{
    GameObject* cameraObject = scene().CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetPixelSize(540, 960);
    cameraObject->transform()->SetPosition({0, 14, -11});
    cameraObject->transform()->SetRotation(Euler(42, 0, 0));

    // Low enough in the view that the label is not held below the top bar.
    Opponent* tower = Tower("EnemySpawnerMedium", {3, 0, 8});
    Text* life = LifeText(tower);
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->text(), "60");
    EXPECT_EQ(life->transform()->parent()->parent(), nullptr) << "the label's canvas sits at the scene's root";

    tower->AttackableComponent()->TakeDamage(7);
    EXPECT_EQ(life->text(), "53");
    Frames(1);
    const Vector3 over = camera->WorldToScreenPoint(Vector3(3, 0, 8) + Vector3(0, 5.5f, 0));
    const Canvas* canvas = life->transform()->parent()->gameObject()->GetComponent<Canvas>();
    const Vector2 placed = life->rectTransform()->anchoredPosition() * canvas->scaleFactor();
    EXPECT_NEAR(placed.x, over.x, 0.5f);
    EXPECT_NEAR(placed.y, over.y, 0.5f);
    EXPECT_LT(placed.y, 960.0f);
    EXPECT_GT(placed.y, 0.0f);
}

// A tower standing far up the view, under the head-up display's top bar, shows its life just
// below the bar instead of under it; the next arena's tower, beyond the top edge, keeps its label
// with it, out of sight.
TEST_F(SpawnerPrefabTest, ATowerFarUpTheViewShowsItsLifeBelowTheTopBar)
{
    GameObject* cameraObject = scene().CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetPixelSize(Screen::width(), Screen::height());
    cameraObject->transform()->SetPosition({0, 14, -11});
    cameraObject->transform()->SetRotation(Euler(42, 0, 0));
    const float top = static_cast<float>(Screen::height());

    // Where the tower's base is just on the screen and its label point above the top edge.
    float near = -1.0f, beyond = -1.0f;
    for (float z = 10.0f; z < 200.0f && beyond < 0.0f; z += 0.25f)
    {
        const float base = camera->WorldToScreenPoint({0, 0, z}).y;
        if (near < 0.0f && base > top - 40.0f && base <= top)
            near = z;
        if (base > top + 40.0f)
            beyond = z;
    }
    ASSERT_GT(near, 0.0f);
    ASSERT_GT(beyond, 0.0f);

    for (const float z : {near, beyond})
    {
        Opponent* tower = Tower("EnemySpawnerSmall", {0, 0, z});
        auto* display = tower->GetComponent<AttackableLifeDisplay>();
        ASSERT_GT(display->m_TopMargin, 0.0f) << "the shipped tower keeps its label below the top bar";
        Text* life = LifeText(tower);
        Frames(1);
        const Canvas* canvas = life->transform()->parent()->gameObject()->GetComponent<Canvas>();
        const float placed = life->rectTransform()->anchoredPosition().y * canvas->scaleFactor();
        const float highest = top - display->m_TopMargin * canvas->scaleFactor();
        if (z == near)
            EXPECT_NEAR(placed, highest, 0.5f) << "held below the bar, not above the top edge";
        else
            EXPECT_NEAR(placed, camera->WorldToScreenPoint(Vector3(0, 0, z) + display->m_LabelOffset).y, 0.5f)
                << "beyond the top edge the label stays over its tower";
        Destroy(tower->gameObject());
        Frames(1);
    }
}

TEST_F(SpawnerPrefabTest, ABrokenTowerPlaysItsEffectWhereItStoodAndTakesItsLabelAway)
{
    Opponent* tower = Tower("EnemySpawnerSmall", {-4, 0, 18});
    Text* life = LifeText(tower);
    int raised = 0;
    tower->m_OnTakenDamage.Add([&] { ++raised; });
    tower->Activate();
    tower->AttackableComponent()->TakeDamage(29);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(tower->gameObject()->activeSelf());
    EXPECT_EQ(CountNamed("SpawnerBreakFX"), 0);

    tower->AttackableComponent()->TakeDamage(1);
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(tower->gameObject()->activeSelf());
    EXPECT_FALSE(tower->IsActive()) << "a broken spawner sends nothing";
    EXPECT_EQ(life->text(), "0");
    EXPECT_FALSE(life->gameObject()->activeInHierarchy()) << "the label goes with the tower";
    ASSERT_EQ(CountNamed("SpawnerBreakFX"), 1);
    for (GameObject* root : Roots())
        if (root->GetName() == "SpawnerBreakFX")
        {
            EXPECT_NEAR(glm::distance(root->transform()->position(), Vector3(-4, 0, 18)), 0.0f, 1e-4f);
            EXPECT_TRUE(root->GetComponent<ParticleSystem>()->isPlaying());
        }
    Frames(32); // 2 s: the effect's particles have died and it is out of sight again
    EXPECT_EQ(CountNamed("SpawnerBreakFX"), 0);
    EXPECT_EQ(CountNamed("SpawnerBreakFX", true), 1) << "the effect was made with the tower, not at the break";

    Ref<GameObject> label = life->transform()->parent()->gameObject();
    Destroy(tower->gameObject());
    Frames(1);
    EXPECT_FALSE(label) << "the label's canvas is destroyed with its tower";
    EXPECT_EQ(CountNamed("SpawnerBreakFX", true), 0) << "and so is its effect";
}
