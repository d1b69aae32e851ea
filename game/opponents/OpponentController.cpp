#include "game/opponents/OpponentController.h"

#include "engine/log/Log.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/StaticSpawner.h"
#include "game/economy/IncrementalData.h"
#include "game/interactables/Attackable.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"
#include "game/opponents/NormalOpponentBrain.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentData.h"

using namespace engine;

void OpponentController::DescribeFields(TypeBuilder<OpponentController>& t)
{
    t.Field("m_CrowdController", &OpponentController::m_CrowdController);
    t.Field("m_ChargeSpeedIncrementalData", &OpponentController::m_ChargeSpeedIncrementalData);
    t.Field("m_HumanPlayerCrowdController", &OpponentController::m_HumanPlayerCrowdController);
    t.Field("m_Data", &OpponentController::m_Data);
}
VARNOCK_REGISTER_COMPONENT(OpponentController, "OpponentController");

OpponentController::OpponentController() : m_Brain(std::make_unique<NormalOpponentBrain>()) {}

// A copy takes the scene references; level, brain and fight are its own.
OpponentController::OpponentController(const OpponentController& other)
    : Component(other), m_CrowdController(other.m_CrowdController),
      m_ChargeSpeedIncrementalData(other.m_ChargeSpeedIncrementalData),
      m_HumanPlayerCrowdController(other.m_HumanPlayerCrowdController), m_Data(other.m_Data),
      m_Brain(std::make_unique<NormalOpponentBrain>())
{
}

OpponentController::~OpponentController() = default;

::CrowdController* OpponentController::CrowdController() const { return m_CrowdController.Get(); }
::CrowdController* OpponentController::HumanPlayerCrowd() const { return m_HumanPlayerCrowdController.Get(); }

float OpponentController::HumanPlayerChargeSpeed() const
{
    const IncrementalFramework::IncrementalData* chargeSpeed = m_ChargeSpeedIncrementalData.Get();
    const OpponentData* data = m_Data.Get();
    if (!chargeSpeed || !data)
        return 0.0f;
    return chargeSpeed->GetCurrentValue() / data->m_HumanErrorOffset;
}

LevelGenerator* OpponentController::CurrentLevel() const { return m_CurrentLevel.Get(); }

void OpponentController::Initialize(LevelGenerator* level)
{
    m_CurrentLevel = level;
    InitializeOpponents(level ? level->gameObject() : nullptr);
}

void OpponentController::ActivateOpponents(int32_t chunkIndex, std::function<void()> onDefeatedAll)
{
    // 1. The chunk and the spawners its content gathered.
    LevelDesignChunk* content = ChunkContent(chunkIndex, "ActivateOpponents");
    if (!content)
        return;
    ActivateSpawners(content->Opponents, CurrentLevel()->GetLevelChunk(chunkIndex), std::move(onDefeatedAll));
}

void OpponentController::DisableOpponentsInChunk(int32_t chunkIndex)
{
    if (LevelDesignChunk* content = ChunkContent(chunkIndex, "DisableOpponentsInChunk"))
        DisableSpawners(content->Opponents);
    else
        StopBrain();
}

void OpponentController::SpawnStaticUnits(int32_t chunkIndex)
{
    LevelDesignChunk* content = ChunkContent(chunkIndex, "SpawnStaticUnits");
    if (!content)
        return;
    content->GetComponentsInChildren<StaticSpawner>(m_CachedStaticSpawners, false);
    for (StaticSpawner* spawner : m_CachedStaticSpawners)
        spawner->Spawn(m_CrowdController.Get());
}

LevelDesignChunk* OpponentController::ChunkContent(int32_t chunkIndex, const char* operation) const
{
    const LevelGenerator* level = m_CurrentLevel.Get();
    if (!level)
    {
        Log::Warning(std::string(operation) + " before a level was handed to the opponent controller", this);
        return nullptr;
    }
    if (chunkIndex < 0 || chunkIndex >= level->ChunkCount())
    {
        Log::Warning(std::string(operation) + ": no chunk " + std::to_string(chunkIndex) + " in a level of " +
                         std::to_string(level->ChunkCount()),
                     this);
        return nullptr;
    }
    const LevelChunk* chunk = level->GetLevelChunk(chunkIndex);
    return chunk ? chunk->LDChunk.Get() : nullptr;
}

void OpponentController::InitializeOpponents(GameObject* _LevelRoot)
{
    // The previous level's waves end before its brain is replaced.
    StopBrain();
    Unsubscribe();
    m_Brain = std::make_unique<NormalOpponentBrain>();
    m_Opponents.clear();
    if (!_LevelRoot)
        return;
    std::vector<Opponent*> found;
    _LevelRoot->GetComponentsInChildren<Opponent>(found, false);
    for (Opponent* opponent : found)
    {
        opponent->Initialize();
        opponent->SetCrowdController(m_CrowdController.Get());
        m_Opponents.emplace_back(opponent);
        // Room for the fight's counting among its health's receivers, made with the level.
        if (Attackable* health = opponent->AttackableComponent())
            health->onTakenDamage.Reserve(health->onTakenDamage.Count() + 1);
    }
    m_Standing.reserve(m_Opponents.size());
    m_Subscriptions.reserve(m_Opponents.size());
}

void OpponentController::Reinitialize()
{
    // The waves of the level being left end with it.
    StopBrain();
    Unsubscribe();
    m_Opponents.clear();
}

void OpponentController::ActivateSpawners(const std::vector<Opponent*>& _Spawners, const LevelChunk* _Chunk,
                                          std::function<void()> _OnDefeatedAll)
{
    // The previous fight's waves and counting end here.
    StopBrain();
    Unsubscribe();

    // 2. Only spawners still standing count: one broken early can never be defeated again.
    std::vector<Opponent*>& standing = m_Standing;
    standing.clear();
    for (Opponent* spawner : _Spawners)
        if (spawner && spawner->IsAlive())
            standing.push_back(spawner);
    m_DefeatCount = 0;
    m_OpponentCount = static_cast<int32_t>(standing.size());
    m_DefeatedAll = false;
    m_OnDefeatedAll = std::move(_OnDefeatedAll);

    // Every spawner of the chunk already broken: the chunk is won at once. (A chunk without
    // spawners is not a fight and is won by other means.)
    if (standing.empty())
    {
        if (!_Spawners.empty())
        {
            m_DefeatedAll = true;
            if (std::function<void()> done = m_OnDefeatedAll)
                done();
        }
        return;
    }

    // 3. Activate the standing spawners and count each one's break.
    for (Opponent* spawner : standing)
    {
        spawner->Activate();
        Attackable* health = spawner->AttackableComponent();
        health->onTakenDamage.Add(this, &OpponentController::OnSpawnerHit);
        m_Subscriptions.emplace_back(health);
    }

    // 4. The brain takes the chunk.
    if (m_Data)
    {
        m_Brain->Init(this, m_Data.Get(), standing, _Chunk);
        m_Active = true;
    }
}

void OpponentController::DisableSpawners(const std::vector<Opponent*>& _Spawners)
{
    for (Opponent* spawner : _Spawners)
        if (spawner)
            spawner->Disable();
    StopBrain();
}

void OpponentController::OnSpawnerHit(int32_t)
{
    if (m_DefeatedAll)
        return;
    // A health without life raises no more hits, so counting the broken ones at every hit counts
    // each spawner once, on the hit that broke it.
    int32_t defeated = 0;
    for (const Ref<Attackable>& subscribed : m_Subscriptions)
        if (const Attackable* health = subscribed.Get(); health && health->CurrentLife <= 0)
            ++defeated;
    m_DefeatCount = defeated;
    if (m_DefeatCount < m_OpponentCount)
        return;
    // The chunk is won: no more waves, then the completion, once. A copy, because the
    // completion may start the next fight and replace it.
    m_DefeatedAll = true;
    StopBrain();
    if (std::function<void()> done = m_OnDefeatedAll)
        done();
}

void OpponentController::StopBrain()
{
    m_Active = false;
    if (m_Brain)
        m_Brain->StopSending();
}

void OpponentController::Unsubscribe()
{
    for (const Ref<Attackable>& health : m_Subscriptions)
        if (Attackable* a = health.Get())
            a->onTakenDamage.Remove(this, &OpponentController::OnSpawnerHit);
    m_Subscriptions.clear();
}

void OpponentController::Update()
{
    if (m_Active && m_Brain)
        m_Brain->Tick();
}

void OpponentController::OnDestroy()
{
    StopBrain();
    Unsubscribe();
}
