// The physics and render components as content writes them: every designer-set value arrives on
// the template, and each malformed value is reported with its file, JSON pointer and what is wrong.
#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace
{
// Loads prefabs of one component from JSON text and checks either the values on the resulting
// template or the single fault returned. Two tables drive this: one pairs a component with a
// predicate over the template, the other with a pointer and a message fragment. The component text
// is spliced in as the root's only component, so it must be a complete JSON object, and its faults
// lie below /root/components/0. The palette is shared static state, filled before each test and
// cleared after it.
std::string PrefabWith(const std::string& component)
{
    return R"({"root": {"id": "root", "components": [)" + component + "]}}";
}

// An absolute tolerance, fit for values around 1 such as colour channels. NaN on either side gives
// false.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

// Gives every test a palette that names one colour, "ally". The name "teal" in the tests below is
// deliberately absent from it.
class ComponentFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so a palette that does not
        // parse is reported here and not as a wrong colour later.
        ASSERT_TRUE(Palette::Parse("ally #2f7bff\n", "palette.txt", error)) << error;
    }
    // The palette outlives the fixture object, so its colours would otherwise still be there for
    // whichever test runs next.
    void TearDown() override { Palette::Clear(); }
};

// A component that must load without faults, and what must then be true of it.
struct Good
{
    // Also serves as the trace text, which is how a failing row is identified.
    const char* component;
    // Gets the root of the template itself, not of an instantiated copy. It runs only once the
    // load gave no faults and the prefab was found.
    std::function<bool(GameObject&)> check;
};

// Most comparisons are exact, since a written number should arrive as the same float that the
// literal in the predicate gives.
const Good kGood[] = {
    {R"({"type": "Rigidbody", "isKinematic": true, "useGravity": true, "collisionDetectionMode": "Continuous",
         "constraints": ["FreezePositionY", "FreezeRotation"], "mass": 2.5})",
     [](GameObject& g) {
         const Rigidbody* rb = g.GetComponent<Rigidbody>();
         // The names in "constraints" are combined into one bit mask. Comparing the whole mask
         // also fails on a bit that was not asked for.
         return rb->isKinematic() && rb->useGravity() && rb->collisionDetectionMode() == CollisionDetectionMode::Continuous &&
                rb->constraints() == (kFreezePositionY | kFreezeRotation) && rb->mass() == 2.5f;
     }},
    {R"({"type": "Rigidbody", "constraints": []})",
     [](GameObject& g) {
         // Only an empty constraint list is written, so the other two checks pin the values of
         // fields left out: not kinematic, mass 1.
         const Rigidbody* rb = g.GetComponent<Rigidbody>();
         return !rb->isKinematic() && rb->constraints() == kConstraintsNone && rb->mass() == 1.0f;
     }},
    {R"({"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.3, "isTrigger": true, "enabled": false})",
     [](GameObject& g) {
         const SphereCollider* c = g.GetComponent<SphereCollider>();
         // "enabled" is written beside the collider's own fields but is read back through
         // IsEnabled().
         return c->center().y == 0.3f && c->radius() == 0.3f && c->isTrigger() && !c->IsEnabled();
     }},
    {R"({"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 0.5]})",
     [](GameObject& g) {
         const BoxCollider* c = g.GetComponent<BoxCollider>();
         // "isTrigger" and "enabled" are left out here, which must mean a solid, enabled collider.
         return c->center().y == 1.0f && c->size() == Vector3(4.0f, 2.0f, 0.5f) && !c->isTrigger() && c->IsEnabled();
     }},
    {R"({"type": "MeshRenderer", "mesh": "capsule", "castShadows": false, "shadowRadius": 0.4,
         "blendShapeWeights": [25, 100],
         "material": {"paletteColor": "ally", "transparent": true, "unlit": true, "castShadows": false}})",
     [](GameObject& g) {
         const MeshRenderer* r = g.GetComponent<MeshRenderer>();
         const Material& m = *r->sharedMaterial();
         // The renderer and its material each have a castShadows flag; both are written false and
         // checked apart. Blend shape weights keep their order and their 0 to 100 scale, so the
         // second stays 100 and does not become 1.
         return r->mesh() == PrimitiveMeshes::Get(PrimitiveType::Capsule) && !r->castShadows &&
                r->shadowRadius == 0.4f && r->GetBlendShapeWeight(0) == 25.0f && r->GetBlendShapeWeight(1) == 100.0f &&
                m.color == Palette::Get("ally") && m.transparent && m.unlit && !m.castShadows;
     }},
    {R"({"type": "MeshRenderer", "mesh": "gate_frame", "material": {"color": [0.5, 0.25, 0, 0.5]}})",
     [](GameObject& g) {
         const MeshRenderer* r = g.GetComponent<MeshRenderer>();
         // An alpha of 0.5 does not make the material transparent; that takes the separate
         // "transparent" flag.
         return r->mesh() == PrimitiveMeshes::Get(PrimitiveType::GateFrame) &&
                r->sharedMaterial()->color == Color{0.5f, 0.25f, 0.0f, 0.5f} && !r->sharedMaterial()->transparent;
     }},
    {R"({"type": "MeshRenderer", "mesh": "box", "material": {"unlit": true}})",
     [](GameObject& g) {
         // A material without a colour draws white, as a renderer without a material does.
         const MeshRenderer* r = g.GetComponent<MeshRenderer>();
         return r->sharedMaterial()->unlit && r->sharedMaterial()->color == Color{1.0f, 1.0f, 1.0f, 1.0f};
     }},
    {R"({"type": "ParticleSystem", "duration": 0.5, "loop": true, "playOnAwake": false,
         "startLifetime": {"min": 0.3, "max": 0.5}, "startSpeed": {"min": 2, "max": 4}, "startSize": {"min": 0.1, "max": 0.1},
         "startColor": [1, 0.8, 0.2], "gravityModifier": 0.5, "maxParticles": 64, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 12}, {"time": 0.25, "count": 4}], "shape": "Hemisphere", "shapeRadius": 0.2,
         "coneAngle": 40, "sizeAtEnd": 0, "colorAtEnd": [1, 1, 1, 0], "mesh": "sphere",
         "material": {"color": [1, 1, 1], "unlit": true}, "billboard": false, "stopAction": "Disable"})",
     [](GameObject& g) {
         const ParticleSystem* p = g.GetComponent<ParticleSystem>();
         // Several values sit on the edge of what is accepted: a rate and an end size of 0, and a
         // start size whose minimum equals its maximum. Bursts keep the written order, so index 1
         // is the one at 0.25 s.
         return p->duration == 0.5f && p->loop && !p->playOnAwake && p->startLifetime.min == 0.3f &&
                p->startLifetime.max == 0.5f && p->startSpeed.max == 4.0f && Near(p->startColor.g, 0.8f) &&
                p->gravityModifier == 0.5f && p->maxParticles == 64 && p->rateOverTime == 0.0f && p->bursts.size() == 2 &&
                p->bursts[1].time == 0.25f && p->bursts[1].count == 4 && p->shape == ParticleShape::Hemisphere &&
                p->shapeRadius == 0.2f && p->coneAngle == 40.0f && p->sizeAtEnd == 0.0f && p->colorAtEnd.a == 0.0f &&
                p->mesh == PrimitiveMeshes::Get(PrimitiveType::Sphere) && p->material && p->material->unlit &&
                !p->billboard && p->stopAction == ParticleStopAction::Disable && !p->isPlaying();
     }},
    {R"({"type": "ParticleSystem", "startColor": [1, 1, 1, 0.5], "startPaletteColor": "ally"})",
     [](GameObject& g) {
         // The palette's colour, the written alpha.
         const Color c = g.GetComponent<ParticleSystem>()->startColor;
         const Color ally = Palette::Get("ally");
         return c.r == ally.r && c.g == ally.g && c.b == ally.b && c.a == 0.5f;
     }},
    {R"({"type": "Animator", "speed": 2, "controller": {
         "clips": [{"name": "Punch", "kind": "ScalePunch", "parameter": "Hit", "duration": 0.2, "amplitude": 0.3},
                   {"name": "Bob", "kind": "IdleBob", "speedParameter": "Pace", "duration": 1, "axis": [0, 1, 0]}],
         "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Pace", "type": "Float", "defaultValue": 1.5}]}})",
     [](GameObject& g) {
         // The clips are written before the parameters they name, so a clip must be able to bind
         // to a parameter declared further down. "Pace" reads 1.5 because nothing has set it since
         // its default.
         Animator* a = g.GetComponent<Animator>();
         // The unbound clip loops from the start; the bound one waits for its trigger.
         return a->speed == 2.0f && a->HasParameter("Hit") && a->GetFloat("Pace") == 1.5f && a->IsPlaying("Bob") &&
                !a->IsPlaying("Punch");
     }},
    {R"({"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200, "backgroundColor": "#ffffff"})",
     [](GameObject& g) {
         const Camera* c = g.GetComponent<Camera>();
         // A colour written as six hex digits has no alpha and must come out opaque.
         return c->fieldOfView == 40.0f && c->nearClipPlane == 0.5f && c->farClipPlane == 200.0f &&
                c->backgroundColor == Color{1.0f, 1.0f, 1.0f, 1.0f};
     }},
};

TEST_F(ComponentFields, EveryDesignerValueArrives)
{
    for (const Good& c : kGood)
    {
        SCOPED_TRACE(c.component);
        // A new database for each row, so "Thing" cannot be a prefab left by the row before.
        AssetDatabase db;
        const ContentFaults faults = db.LoadFiles({{"prefabs/Thing.json", PrefabWith(c.component)}});
        // The streamed message is evaluated only when the assertion fails, so front() is never
        // called on an empty list.
        ASSERT_TRUE(faults.empty()) << faults.front().ToString();
        // The prefab's name is its file name without folder and extension.
        GameObject* root = db.FindPrefab("Thing");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(c.check(*root));
    }
}

TEST_F(ComponentFields, CopiesOfAPrefabShareItsMaterial)
{
    // One material per template, so a crowd copied from it draws as one batch of one material.
    AssetDatabase db;
    ASSERT_TRUE(db.LoadFiles({{"prefabs/Unit.json",
                               PrefabWith(R"({"type": "MeshRenderer", "mesh": "capsule", "material": {"paletteColor": "ally"}})")}})
                    .empty());
    Scene scene("Copies");
    // Instantiate is given no scene, so the one for the copies is set beforehand.
    Scene::SetActive(&scene);
    GameObject* a = db.Instantiate("Unit");
    GameObject* b = db.Instantiate("Unit");
    // Fatal, since both pointers are dereferenced below.
    ASSERT_TRUE(a && b);
    // Compares which material is held, not its colour: two equal but separate materials would
    // fail. The next check extends this to the template, so all three hold the same one.
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial(), b->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial(),
              db.FindPrefab("Unit")->GetComponent<MeshRenderer>()->sharedMaterial());
    // The scene is a local, so the static pointer to it is cleared before it goes out of scope.
    Scene::SetActive(nullptr);
}

TEST_F(ComponentFields, WithoutAPaletteAPaletteColourKeepsTheWrittenColour)
{
    // A headless host loads no palette: the name cannot be checked, and the material keeps "color".
    Palette::Clear();
    AssetDatabase db;
    // With a palette loaded, the same "teal" is a fault, as the table of malformed values shows.
    const ContentFaults faults = db.LoadFiles(
        {{"prefabs/Thing.json",
          PrefabWith(R"({"type": "MeshRenderer", "material": {"color": [0, 0, 1], "paletteColor": "teal"}})")}});
    ASSERT_TRUE(faults.empty()) << faults.front().ToString();
    // Three numbers give an alpha of 1. The parentheses around Color keep the macro from taking
    // the commas inside the braces as argument separators.
    EXPECT_EQ(db.FindPrefab("Thing")->GetComponent<MeshRenderer>()->sharedMaterial()->color, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
}

// A component with one mistake, and the one fault it must cause.
struct Bad
{
    const char* component;
    const char* pointer; // below /root/components/0
    const char* problem; // fragment of the one fault
};

const Bad kBad[] = {
    {R"({"type": "SphereCollider", "radius": -0.3})", "/radius", "a negative radius (-0.3)"},
    {R"({"type": "SphereCollider", "radius": 0})", "/radius", "radius 0, which touches nothing"},
    {R"({"type": "SphereCollider", "isTrigger": "yes"})", "/isTrigger", "the string \"yes\""},
    {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "/size/1", "a box of zero size along y"},
    {R"({"type": "BoxCollider", "size": [1, 1, -2]})", "/size/2", "a box of size -2 along z"},
    {R"({"type": "BoxCollider", "size": [1, 1]})", "/size", "an array of 2"},
    {R"({"type": "Rigidbody", "mass": 0})", "/mass", "a mass of 0"},
    {R"({"type": "Rigidbody", "constraints": ["FreezeUp"]})", "/constraints/0", "\"FreezeUp\""},
    {R"({"type": "Rigidbody", "collisionDetectionMode": "Sweep"})", "/collisionDetectionMode", "\"Sweep\""},
    {R"({"type": "Rigidbody", "velocity": [0, 0, 1]})", "/velocity", "unknown field \"velocity\" of Rigidbody"},
    {R"({"type": "MeshRenderer", "mesh": "capsul"})", "/mesh", "an unknown mesh \"capsul\""},
    {R"({"type": "MeshRenderer", "material": {"paletteColor": "teal"}})", "/material/paletteColor",
     "a palette colour \"teal\" that the loaded palette does not name"},
    {R"({"type": "MeshRenderer", "material": {"colour": [1, 1, 1]}})", "/material/colour", "unknown field \"colour\" of Material"},
    {R"({"type": "MeshRenderer", "shadowRadius": -1})", "/shadowRadius", "a shadow radius of -1"},
    {R"({"type": "MeshRenderer", "blendShapeWeights": [0, 150]})", "/blendShapeWeights/1", "a blend shape weight of 150"},
    {R"({"type": "ParticleSystem", "startPaletteColor": "teal"})", "/startPaletteColor",
     "a palette colour \"teal\" that the loaded palette does not name"},
    {R"({"type": "ParticleSystem", "startLifetime": {"min": 0.5, "max": 0.2}})", "/startLifetime",
     "a range from 0.5 down to 0.2"},
    {R"({"type": "ParticleSystem", "startLifetime": {"min": 0, "max": 1}})", "/startLifetime/min", "a minimum of 0"},
    {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": -3}]})", "/bursts/0/count", "a burst of -3 particles"},
    {R"({"type": "ParticleSystem", "shape": "Donut"})", "/shape", "\"Donut\""},
    {R"({"type": "ParticleSystem", "duration": 0})", "/duration", "a duration of 0 s"},
    {R"({"type": "ParticleSystem", "coneAngle": 270})", "/coneAngle", "a cone of 270 degrees"},
    {R"({"type": "Animator", "controller": {"clips": [{"name": "Punch", "parameter": "Hit"}]}})",
     "/controller/clips/0/parameter", "bound to \"Hit\", which is not a declared parameter"},
    {R"({"type": "Animator", "controller": {"parameters": [{"name": "Pace", "type": "Float"}],
         "clips": [{"name": "Punch", "parameter": "Pace"}]}})",
     "/controller/clips/0/parameter", "a Float parameter"},
    {R"({"type": "Animator", "controller": {"parameters": [{"name": "Hit"}, {"name": "Hit", "type": "Bool"}]}})",
     "/controller/parameters/1/name", "a second parameter named \"Hit\""},
    {R"({"type": "Animator", "controller": {"clips": [{"name": "Bob", "duration": 0}]}})", "/controller/clips/0/duration",
     "a clip lasting 0 s"},
    {R"({"type": "Camera", "fieldOfView": 180})", "/fieldOfView", "a field of view of 180 degrees"},
    {R"({"type": "Camera", "nearClipPlane": 10, "farClipPlane": 5})", "/farClipPlane",
     "a far plane at 5, not beyond the near plane at 10"},
};

TEST_F(ComponentFields, MalformedValuesSayWhereAndWhat)
{
    for (const Bad& c : kBad)
    {
        SCOPED_TRACE(c.component);
        AssetDatabase db;
        const ContentFaults faults = db.LoadFiles({{"prefabs/Thing.json", PrefabWith(c.component)}});
        // The message is also built when the list is empty, so back() is called only if there is
        // something in it.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : faults.back().ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Thing.json");
        // The std::string makes this a concatenation; two plain char pointers cannot be added.
        EXPECT_EQ(faults[0].pointer, std::string("/root/components/0") + c.pointer);
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
        EXPECT_FALSE(faults[0].expected.empty());
        // A single bad value keeps the whole prefab out of the database.
        EXPECT_EQ(db.FindPrefab("Thing"), nullptr);
    }
}
} // namespace
