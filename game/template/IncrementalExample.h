#pragma once
// IncrementalExample: the incremental framework's example component. It fires spheres whose size
// and rate come from two incremental values.
//
// At start-up: m_Scale = (1, 1, 1) × half of bulletSizeData's current value, m_ShootInterval = 1 /
// fireRateData's current value; both are computed again whenever either value is incremented (the
// subscriptions are removed on destruction). Each frame m_CoolDown loses the game frame time; once
// it is no longer above 0 it is set to m_ShootInterval and, while IsShooting, a sphere of scale
// m_Scale is made 5 units in front of the main camera, with a rigid body thrown by an impulse of 80
// along the camera's forward direction turned -40 degrees about the world x axis (upwards, for a
// level camera). AddMoney adds 1000 to the currency.
//
// A fire rate that is not above 0 fires nothing (its interval would be infinite or negative): the
// interval is then infinite and an error says so.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <limits>

namespace IncrementalFramework
{
class IncrementalData;
}

class IncrementalExample : public engine::Component
{
    VARNOCK_FIELDS(IncrementalExample);

public:
    engine::Ref<IncrementalFramework::IncrementalData> bulletSizeData;
    engine::Ref<IncrementalFramework::IncrementalData> fireRateData;
    float m_ShootInterval = 1.0f; // game seconds
    engine::Vector3 m_Scale{1.0f};
    float m_CoolDown = -1.0f; // game seconds

    bool IsShooting() const { return m_IsShooting; }
    void SetIsShooting(bool shooting) { m_IsShooting = shooting; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddMoney();

    // The spheres fired so far (for tools and tests).
    int ShotCount() const { return m_ShotCount; }

private:
    void ApplyBulletSize();
    void ApplyFireRate();
    void OnIncremented(IncrementalFramework::IncrementalData* data);
    void Shoot();

    bool m_IsShooting = false;
    bool m_Subscribed = false;
    int m_ShotCount = 0;
};
