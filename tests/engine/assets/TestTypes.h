#pragma once
// Small types that exist only for the content tests: one of every kind of field, a data asset with
// an invariant, a pool descriptor and a component that records what it saw when it woke.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/AnimationCurve.h"

#include <string>
#include <vector>

namespace test
{
enum class ETestMode
{
    IDLE = 0,
    RUN = 1,
    JUMP = 2,
};

struct TestKey
{
    float time = 0.0f, value = 0.0f, inTangent = 0.0f, outTangent = 0.0f;
};
struct TestCurve
{
    std::vector<TestKey> keys;
};

struct TestRecord
{
    VARNOCK_FIELDS(TestRecord);
    int m_MinLevel = 0;
    int m_MaxLevel = -1;
    std::vector<std::string> m_Names;
};

class ITestTarget
{
public:
    virtual ~ITestTarget() = default;
    virtual int Points() const = 0;
};

class TestData : public engine::Asset
{
    VARNOCK_FIELDS(TestData);

public:
    int m_Amount = 100;
    std::vector<float> m_Multipliers;
    std::vector<TestRecord> m_Bands;
    engine::Ref<TestData> m_Next;
};

class TestPool : public engine::Asset
{
    VARNOCK_FIELDS(TestPool);

public:
    engine::Ref<engine::GameObject> m_Prefab;
    int m_Size = 0;
};

class TestTarget : public engine::Component, public ITestTarget
{
    VARNOCK_FIELDS(TestTarget);

public:
    int Points() const override { return m_Points; }
    int m_Points = 1;
};

class TestMover : public engine::Component
{
    VARNOCK_FIELDS(TestMover);

public:
    void Awake() override;

    float m_BaseSpeed = 1.0f;
    int m_Count = 0;
    int m_Lanes = 1;            // ranged: 1 to 20,000
    std::vector<float> m_Gains; // ranged: each 0.5 to 10
    uint8_t m_Small = 0;
    bool m_Loop = false;
    std::string m_Label;
    ETestMode m_Mode = ETestMode::IDLE;
    engine::Vector2 m_Size{0.0f};
    engine::Vector3 m_Offset{0.0f};
    engine::Vector2Int m_Cell{0};
    engine::Quaternion m_Turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color m_Tint;
    TestCurve m_Curve;
    engine::AnimationCurve m_Force;
    std::vector<engine::Vector3> m_Path;
    std::array<int, 2> m_Pair{0, 0};
    TestRecord m_Band;
    engine::Ref<engine::GameObject> m_Target;
    engine::Ref<engine::Transform> m_Muzzle;
    engine::Ref<TestMover> m_Partner;
    engine::Ref<ITestTarget> m_Goal;
    engine::Ref<TestData> m_Data;
    engine::Ref<engine::GameObject> m_Spawn;
    std::vector<engine::Ref<TestTarget>> m_Targets;

    // What Awake saw: a scene built from content wires every reference before anything wakes.
    bool m_AwakeSawTarget = false;
    bool m_Awoken = false;
};

// A base with fields of its own, and a derived type that shares them.
class TestAttackable : public engine::Component
{
    VARNOCK_FIELDS(TestAttackable);

public:
    virtual void Hit() = 0;
    int m_MaxLife = 3;
};

class TestBlock : public TestAttackable
{
    VARNOCK_FIELDS(TestBlock);

public:
    void Hit() override {}
    float m_Mass = 1.0f;
};
} // namespace test
