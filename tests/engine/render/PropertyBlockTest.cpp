// Per-renderer overrides: a property block changes one renderer's colour without touching the
// shared material or the batch; an empty block removes the override; material() detaches.
#include "RenderFixture.h"

namespace rendertest
{
namespace
{
// Draws units that share one material and reads the colours back from the instances of the last
// rendered frame, to see which renderers a change reached. ColorAt() tells units apart by their x
// position, so each unit in a test stands at its own x, and Frame() must run after a change before
// ColorAt() can see it.
class PropertyBlockTest : public RenderFixture
{
protected:
    // The drawn colour of the instance at x.
    Vector4 ColorAt(float x)
    {
        const RenderFrame& f = renderer.LastFrame();
        for (const DrawBatch& b : f.batches)
            if (b.kind == BatchKind::Opaque)
                for (uint32_t i = 0; i < b.count; ++i)
                    if (b.instances[i].model[3].x == x)
                        return b.instances[i].color;
        ADD_FAILURE() << "no instance at x = " << x;
        // ADD_FAILURE does not end the test, so a value is still needed; -1 matches none of the
        // expected colours.
        return Vector4(-1.0f);
    }
};

TEST_F(PropertyBlockTest, OverrideColoursOneRendererOnly)
{
    auto shared = Material::Create({0.2f, 0.4f, 1.0f, 1.0f});
    MeshRenderer* a = Unit({0, 0, 10}, shared);
    Unit({1, 0, 10}, shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    block.SetColor("_EmissionColor", {0.5f, 0.0f, 0.0f, 1.0f});
    a->SetPropertyBlock(block);
    // Editing the block after setting it changes nothing until it is set again.
    block.SetColor("_Color", {0.0f, 0.0f, 0.0f, 1.0f});
    const RenderFrame& f = Frame();

    EXPECT_EQ(ColorAt(0.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(ColorAt(1.0f), Vector4(0.2f, 0.4f, 1.0f, 1.0f));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(shared->color, (Color{0.2f, 0.4f, 1.0f, 1.0f}));
    EXPECT_EQ(BatchesOf(BatchKind::Opaque), 1); // still one instanced draw
    // Instances are recognised by position, since their order within the batch is not part of the
    // check. Only the unit at x = 0 has the emission override; the other keeps the material's 0.
    for (uint32_t i = 0; i < f.batches[0].count; ++i)
    {
        const InstanceData& inst = f.batches[0].instances[i];
        EXPECT_FLOAT_EQ(inst.emission.x, inst.model[3].x == 0.0f ? 0.5f : 0.0f);
    }
}

// Both names set the one drawn colour, so content using either works. Frame() runs again after the
// block is emptied because ColorAt() would otherwise still read the green of the frame before.
TEST_F(PropertyBlockTest, BaseColorIsAnAliasAndAnEmptyBlockRemovesTheOverride)
{
    auto shared = Material::Create({0.2f, 0.4f, 1.0f, 1.0f});
    MeshRenderer* a = Unit({0, 0, 10}, shared);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {0.0f, 1.0f, 0.0f, 1.0f});
    a->SetPropertyBlock(block);
    Frame();
    EXPECT_EQ(ColorAt(0.0f), Vector4(0.0f, 1.0f, 0.0f, 1.0f));

    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a->HasPropertyBlock());
    Frame();
    EXPECT_EQ(ColorAt(0.0f), Vector4(0.2f, 0.4f, 1.0f, 1.0f));
}

TEST_F(PropertyBlockTest, OwnMaterialDetachesFromTheSharedOne)
{
    auto shared = Material::Create({0.2f, 0.4f, 1.0f, 1.0f});
    MeshRenderer* a = Unit({0, 0, 10}, shared);
    Unit({1, 0, 10}, shared);
    // Calling material() gives this renderer a copy of its own to edit, so the write turns only
    // the unit at x = 0 red; the unit at x = 1 still draws with the shared blue.
    a->material().color = {1.0f, 0.0f, 0.0f, 1.0f};
    Frame();
    EXPECT_EQ(ColorAt(0.0f), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ColorAt(1.0f), Vector4(0.2f, 0.4f, 1.0f, 1.0f));
}

// The block is set before copying, so yellow at x = 3 rather than the material's blue shows that
// the override was copied too. Two visible renderers show that the original is still drawn beside
// the copy.
TEST_F(PropertyBlockTest, InstantiatedCopiesKeepTheBlockAndTheirOwnMaterial)
{
    auto shared = Material::Create({0.2f, 0.4f, 1.0f, 1.0f});
    MeshRenderer* a = Unit({0, 0, 10}, shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1.0f, 1.0f, 0.0f, 1.0f});
    a->SetPropertyBlock(block);
    GameObject* copy = Instantiate(a->gameObject(), Vector3(3.0f, 0.0f, 10.0f), QuaternionIdentity);
    auto* b = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(b, nullptr);
    Frame();
    EXPECT_EQ(ColorAt(3.0f), Vector4(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(renderer.LastFrame().renderersVisible, 2);
}
} // namespace
} // namespace rendertest
