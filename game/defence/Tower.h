#pragma once
// A watchtower: picks the monster nearest to it, turns its shooter that way and, while the
// monster is within range, fires at its interval: pooled homing arrows (archer, Type 0) or
// shells that burst on the ground (cannon, Type 1). Damage grows with the level number and the
// tower college's attack level, health with the level number and its health level.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class Tower : public eng::Component {
public:
    static constexpr const char* kShellPath = "Shell";

    int Type = 0;
    eng::Transform* LaunchPoint = nullptr;  // a child of the tower
    float Range = 5.5f;
    float Interval = 1.0f;
    float IntervalTime = 0.0f;
    eng::Transform* gongshou = nullptr;     // the part that turns to aim
    eng::Handle<eng::Animator> animator;
    float AttackNumber = 0.0f;
    float HpNumber = 200.0f;
    eng::Handle<eng::GameObject> Cube;
    eng::Vec3 fromDir{0.0f};
    eng::Handle<eng::GameObject> nearbyEnemy;

    // Damage of one shot and full health for a tower kind at a level and college levels.
    static float ShotDamage(int type, int level, int attackLevel);
    static float FullHealth(float base, int level, int hpLevel);

    void start() override;
    void update() override;

    void OnAttack(eng::GameObject& tag);
    void AxisLookAt(eng::Transform& tr_self, const eng::Vec3& lookPos, const eng::Vec3& directionAxis);
    void UpdatePos();

private:
    float baseAttack() const { return Type == 1 ? 20.0f : 10.0f; }
    void setAiming(bool attacking);
    bool reportedShooter_ = false, reportedLaunch_ = false;
};

} // namespace Sylvark
