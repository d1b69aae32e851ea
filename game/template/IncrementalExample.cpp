/*
 * Fires physics spheres at a pace and size derived from two incremental values. Start and the
 * increment handler turn those values into m_Scale and m_ShootInterval, and Update and Shoot read
 * only these cached results. A change to a value therefore reaches the shots through its
 * onIncremented event, not by polling.
 */
#include "game/template/IncrementalExample.h"

#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"

using IncrementalFramework::IncrementalData;

void IncrementalExample::DescribeFields(engine::TypeBuilder<IncrementalExample>& t)
{
    t.Field("bulletSizeData", &IncrementalExample::bulletSizeData);
    t.Field("fireRateData", &IncrementalExample::fireRateData);
    t.Property("IsShooting", &IncrementalExample::IsShooting, &IncrementalExample::SetIsShooting);
    t.Validate([](const IncrementalExample& e, engine::Validation& v) {
        if (!e.bulletSizeData)
            v.Fault("/bulletSizeData", "no incremental value", "the value that sizes the spheres");
        if (!e.fireRateData)
            v.Fault("/fireRateData", "no incremental value", "the value that sets the shots per second");
    });
}
VARNOCK_REGISTER_COMPONENT(IncrementalExample, "IncrementalExample");

void IncrementalExample::Start()
{
    ApplyBulletSize();
    ApplyFireRate();
    for (IncrementalData* data : {bulletSizeData.Get(), fireRateData.Get()})
        if (data)
            data->onIncremented.Add(this, &IncrementalExample::OnIncremented);
    m_Subscribed = true;
}

void IncrementalExample::OnDestroy()
{
    if (!m_Subscribed)
        return;
    for (IncrementalData* data : {bulletSizeData.Get(), fireRateData.Get()})
        if (data)
            data->onIncremented.Remove(this, &IncrementalExample::OnIncremented);
    m_Subscribed = false;
}

// The argument is ignored: whichever value changed, both results are computed again.
void IncrementalExample::OnIncremented(IncrementalData*)
{
    ApplyBulletSize();
    ApplyFireRate();
}

void IncrementalExample::ApplyBulletSize()
{
    // A current value of 3 gives a scale of 1.5 on each axis. Without data the scale keeps what it
    // had, at first 1.
    if (const IncrementalData* size = bulletSizeData.Get())
        m_Scale = engine::Vector3(1.0f) * (size->GetCurrentValue() * 0.5f);
}

void IncrementalExample::ApplyFireRate()
{
    const IncrementalData* rate = fireRateData.Get();
    if (!rate)
        return;
    const float perSecond = rate->GetCurrentValue();
    // The negated comparison also catches NaN, which a plain "<= 0" test would let through.
    if (!(perSecond > 0.0f))
    {
        engine::Log::Error("IncrementalExample: a fire rate of " + std::to_string(perSecond) +
                               " shots per second fires nothing",
                           this);
        m_ShootInterval = std::numeric_limits<float>::infinity();
        return;
    }
    // Four shots per second give an interval of 0.25 seconds. A cooldown already running is not
    // shortened; the new interval applies from the next reload.
    m_ShootInterval = 1.0f / perSecond;
}

void IncrementalExample::Update()
{
    // The cooldown starts at -1, so the first Update already passes the check below.
    m_CoolDown -= engine::Time::deltaTime();
    if (m_CoolDown > 0.0f)
        return;
    // The cooldown is set, not added to, so overshoot is dropped and a frame fires at most one
    // sphere: with an interval of 0.25 and frames of 0.1, shots come every 0.3 seconds. It reloads
    // even while not shooting, so switching IsShooting on waits out the current interval.
    m_CoolDown = m_ShootInterval;
    if (m_IsShooting)
        Shoot();
}

void IncrementalExample::Shoot()
{
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the shot is skipped and not counted, though Update has already
    // reloaded the cooldown.
    if (!camera)
        return;
    const engine::Transform* view = camera->transform();
    engine::GameObject* sphere = GetScene()->CreateGameObject("Sphere");
    sphere->transform()->SetPosition(view->position() + view->forward() * 5.0f);
    sphere->transform()->SetLocalScale(m_Scale);
    sphere->AddComponent<engine::MeshRenderer>()->SetMesh(engine::PrimitiveType::Sphere);
    sphere->AddComponent<engine::SphereCollider>();
    auto* body = sphere->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    // An impulse changes the velocity by impulse / mass.
    const engine::Vector3 impulse = engine::AngleAxis(-40.0f, engine::Vectors::right) * view->forward() * 80.0f;
    // A mass of 1 gives a speed of 80 units per second, a mass of 2 gives 40.
    body->SetVelocity(impulse / body->mass());
    ++m_ShotCount;
}

void IncrementalExample::AddMoney()
{
    IncrementalFramework::IncrementalCurrency::AddCurrency(1000);
}
