// The fever visual: effects by meter range, the shot effect, and the renderer's value.
#include "FeverFixture.h"

#include "engine/render/Render.h"
#include "game/crowd/FeverVisual.h"
#include "game/flow/GameMode.h"

using namespace engine;

// Puts the visual on the shooter's object next to the fever, with two ranged effects, a shot
// effect and a renderer that receives the fill as a material value. The tests move the meter
// through enemy deaths and then read back the effects and the renderer.
class FeverVisualTest : public FeverFixture
{
protected:
    void SetUp() override
    {
        FeverFixture::SetUp();
        // The lifecycle is held back while the fields are set, so the visual wakes with its fever,
        // effects and renderer in place.
        scene().SuspendLifecycle();
        visual = player->gameObject()->AddComponent<FeverVisual>();
        visual->m_PlayerFever = fever;
        // Sparks covers fills from 0.5 to 1; Blaze has equal ends, so it plays at exactly 1 and
        // nowhere else.
        visual->m_FXActivations.push_back({{0.5f, 1.0f}, Effect("Sparks", true), false});
        visual->m_FXActivations.push_back({{1.0f, 1.0f}, Effect("Blaze", true), false});
        visual->m_FeverShootFX = Effect("Shot", false);
        renderer = scene().CreateGameObject("Base")->AddComponent<MeshRenderer>();
        renderer->SetMesh(PrimitiveType::Cylinder);
        visual->m_FresnelRenderer = renderer;
        visual->m_FresnelProperty = "_Fever";
        visual->m_FresnelColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
        scene().ResumeLifecycle();
        // One frame lets the visual start and stop the effects that began to play on waking.
        Frames(1);
    }

    ParticleSystem* Effect(const char* name, bool loop)
    {
        ParticleSystem* fx = scene().CreateGameObject(name)->AddComponent<ParticleSystem>();
        fx->loop = loop;
        fx->playOnAwake = true; // the visual stops them at its start
        return fx;
    }
    bool Playing(int record) const
    {
        return visual->m_FXActivations[static_cast<std::size_t>(record)].m_ParticleSystem->isPlaying();
    }
    void Fill(int kills)
    {
        // A kill adds 0.1 points here, so the capacity of 10 takes 100 kills.
        for (int i = 0; i < kills; ++i)
            Point(ChargeType::KILLS);
    }
    float Written() const
    {
        // The fallback of -1 tells a property that was never written from a written fill of 0.
        MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetFloat("_Fever", -1.0f);
    }

    FeverVisual* visual = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(FeverVisualTest, EffectsPlayWithinTheirRangeBothEndsIncluded)
{
    EXPECT_FALSE(Playing(0)) << "stopped at start: the meter is empty";
    EXPECT_FALSE(Playing(1));
    EXPECT_FALSE(visual->m_FeverShootFX->isPlaying());
    EXPECT_EQ(Written(), 0.0f);

    // A fill of 0.49 is just under the lower end of Sparks; the next kill lands on 0.5.
    Fill(49); // 4.9 of 10
    EXPECT_FALSE(Playing(0));
    Fill(1); // exactly half
    EXPECT_TRUE(Playing(0));
    EXPECT_TRUE(visual->m_FXActivations[0].IsEnabled);
    EXPECT_FALSE(Playing(1));
    EXPECT_FLOAT_EQ(Written(), 0.5f);
    Fill(50); // full
    EXPECT_TRUE(Playing(0)) << "up to and including full";
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(Written(), 1.0f);
    // The red of the colour is 1 and the fill is 1, so the resolved red is 1.
    EXPECT_EQ(renderer->ResolvedEmission().r, 1.0f) << "the glow at full";

    GameInput::OnInputUp.Invoke({270, 300, 0}); // fires: the fill drops to 0
    EXPECT_FALSE(Playing(0));
    EXPECT_FALSE(Playing(1));
    EXPECT_FALSE(visual->m_FXActivations[0].IsEnabled);
    EXPECT_TRUE(visual->m_FeverShootFX->isPlaying());
    EXPECT_EQ(Written(), 0.0f);
}

TEST_F(FeverVisualTest, ADisabledVisualIgnoresTheMeter)
{
    // The meter itself keeps charging and becomes full, but the visual misses those updates.
    // Enabling it again does not replay them, so the effects stay off until the fever next reports
    // a change.
    visual->SetEnabled(false);
    Fill(100);
    EXPECT_FALSE(Playing(1));
    visual->SetEnabled(true);
    Fill(1);
    EXPECT_FALSE(Playing(1)) << "points while enabled change nothing, so nothing is raised";
    // The menu resets the fever to a fill of 0, which the enabled visual hears; 0 lies outside
    // both ranges.
    StarterKit::GameMode::onGamePhaseChanged.Invoke(StarterKit::GamePhase::MAIN_MENU);
    EXPECT_FALSE(Playing(0));
}

TEST(FeverVisualContentTest, RefusesRangesThatEndBelowTheirStart)
{
    AssetDatabase db;
    // Record 0 has a range running from 0.8 down to 0.3; record 1 has a valid range but no
    // particle system. Both faults come back from one load, in record order, each with the path of
    // its own field.
    const ContentFaults faults = db.LoadFiles({{"prefabs/Fever.json", R"({"root": {"components": [
        {"type": "ParticleSystem", "id": "fx"},
        {"type": "PlayerFever", "id": "fever"},
        {"type": "FeverVisual", "m_PlayerFever": {"component": "fever"},
         "m_FXActivations": [{"m_MinMaxActivationPercent": [0.8, 0.3], "m_ParticleSystem": {"component": "fx"}},
                             {"m_MinMaxActivationPercent": [0.5, 1]}]}]}})"}});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].ToString(), "prefabs/Fever.json: /root/components/2/m_FXActivations/0/m_MinMaxActivationPercent: "
                                    "a fill range that ends below its start; expected [lowest, highest] fill");
    EXPECT_EQ(faults[1].ToString(), "prefabs/Fever.json: /root/components/2/m_FXActivations/1/m_ParticleSystem: a "
                                    "fever effect without a particle system; expected a ParticleSystem component");
}
