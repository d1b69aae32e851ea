// A world label: its canvas leaves the object for the scene's root, the label follows the point it
// is kept over, hides with its object and goes with it.
#include "game/GameTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/interactables/WorldLabel.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class WorldLabelTest : public gametest::SceneTest
{
protected:
    void SetUp() override
    {
        gametest::SceneTest::SetUp();
        Canvas::SetScreenSize({1080, 1920});
        GameObject* cam = scene().CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 10.0f, -10.0f});
        cam->transform()->SetEulerAngles({45.0f, 0.0f, 0.0f});
        m_Camera = cam->AddComponent<Camera>();
    }
    // A gate-like object with its label in a canvas of its own below it.
    WorldLabel* MakeLabelled(Vector3 at)
    {
        WorldLabel* label = nullptr;
        Author([&] {
            GameObject* g = scene().CreateGameObject("Gate");
            g->transform()->SetPosition(at);
            GameObject* canvas = scene().CreateGameObject("Label");
            canvas->transform()->SetParent(g->transform(), false);
            canvas->AddComponent<Canvas>();
            GameObject* textObject = scene().CreateGameObject("Text");
            textObject->transform()->SetParent(canvas->transform(), false);
            auto* rt = textObject->AddComponent<RectTransform>();
            rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            auto* text = textObject->AddComponent<Text>();
            text->SetText("x5");
            label = g->AddComponent<WorldLabel>();
            label->m_Label = text;
            label->m_LabelOffset = {0.0f, 3.0f, 0.0f};
        });
        return label;
    }
    Camera* m_Camera = nullptr;
};

TEST_F(WorldLabelTest, TheLabelIsKeptOverItsPointAndHidesAndGoesWithItsObject)
{
    WorldLabel* label = MakeLabelled({2.0f, 0.0f, 8.0f});
    Frame();
    Text* text = label->m_Label.Get();
    Transform* canvas = text->transform()->parent();
    EXPECT_EQ(canvas->parent(), nullptr) << "the label's canvas is at the scene's root";
    auto expected = [&] {
        const Vector3 screen = m_Camera->WorldToScreenPoint(label->transform()->position() + Vector3(0.0f, 3.0f, 0.0f));
        return Vector2(screen.x, screen.y) / canvas->gameObject()->GetComponent<Canvas>()->scaleFactor();
    };
    const Vector2 first = text->rectTransform()->anchoredPosition();
    EXPECT_NEAR(glm::length(first - expected()), 0.0f, 1e-3f);
    // The object moves; the label follows.
    label->transform()->SetPosition({-2.0f, 0.0f, 12.0f});
    Frame();
    EXPECT_NEAR(glm::length(text->rectTransform()->anchoredPosition() - expected()), 0.0f, 1e-3f);
    EXPECT_GT(glm::length(text->rectTransform()->anchoredPosition() - first), 10.0f);
    // Behind the camera it is hidden.
    label->transform()->SetPosition({0.0f, 0.0f, -30.0f});
    Frame();
    EXPECT_FALSE(text->gameObject()->activeSelf());
    label->transform()->SetPosition({0.0f, 0.0f, 8.0f});
    Frame();
    EXPECT_TRUE(text->gameObject()->activeSelf());
    // Hidden with its object (a candidate gate not revealed, a broken obstacle), shown again.
    label->gameObject()->SetActive(false);
    EXPECT_FALSE(canvas->gameObject()->activeSelf());
    label->gameObject()->SetActive(true);
    EXPECT_TRUE(canvas->gameObject()->activeSelf());
    // Destroyed with it.
    Ref<GameObject> canvasRef = canvas->gameObject();
    Destroy(label->gameObject());
    Frame();
    Frame();
    EXPECT_FALSE(canvasRef);
}
} // namespace
