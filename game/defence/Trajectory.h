#pragma once
// An arcing projectile: the skeletons' arrow (type 1) and the cannon shell (type 2). It flies
// a fixed parabola to where its target stood when it started, at most 4 s. The arrow hurts the
// hero, an archer tower or a wall segment it touches before landing; the shell opens its blast
// area when it touches the ground.
#include "game/core/IControl.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class MeshRenderer;
} // namespace eng

namespace Sylvark {

class Trajectory : public eng::Component, public IControl {
public:
    // The skeletons' arrow, pooled under its resource path.
    static constexpr const char* kArrowPoolKey = "Sylvark/Architecture/Arrpw";
    static constexpr float kMaxLife = 4.0f;
    static constexpr float kShellLinger = 1.5f;
    static constexpr float kMinHeight = 1.86f;
    static constexpr float kStuckHeight = 0.24f;

    int type = 0;
    float AttackNum = 0.0f;
    float ShellAttackNum = 0.0f;
    eng::Handle<eng::GameObject> target;
    eng::Handle<eng::GameObject> targetObj;
    eng::Handle<eng::GameObject> ShellAttack;
    eng::Handle<eng::GameObject> ShellEffect;
    eng::Handle<eng::GameObject> ShellEffect_1;
    eng::Handle<eng::MeshRenderer> ShellRend;
    float speed = 10.0f;
    float height = 10.0f;
    float rotateX = 45.0f;
    eng::Vec3 _startPos{0.0f}, _stopPos{0.0f}, _curPos{0.0f};
    float _angleToStop = 0.0f;
    float _startHeight = 0.0f, _stopHeight = 0.0f;
    float _totalDistance = 0.0f, _curDistance = 0.0f;
    eng::Vec3 _curRotation{0.0f};
    bool _isFiring = false;
    bool IsGround = false;
    float TimeAd = 0.0f;

    Trajectory();
    // The flight starts with the first frame, once the shooter has set target and damage.
    void start() override;
    void update() override;
    void onTriggerStay(eng::Collider& other) override;
    // Once landed the sphere is solid for a second; touches then come as collisions.
    void onCollisionStay(const eng::Collision& c) override;

    void Fire(const eng::Vec3& start, const eng::Vec3& stop);
    // Heading of stop - start in degrees from +z towards +x, -180 … 180; 0 straight up or down.
    static float GetAngleToStop(const eng::Vec3& startPos, const eng::Vec3& stopPos);
    void SetNextStep();
    void UpdateArrow();
    bool IsArrived() const { return _totalDistance <= _curDistance; }
    // Given back to its pool when it came from one, destroyed otherwise.
    void DeleteSelf();

    // A pooled copy taken again starts a fresh flight with its next frame, as a new one would.
    void Spawn() override;
    void UnSpwan() override;

private:
    void Launch();
    bool launchPending_ = false;
    // The template's own values, put back on every reuse.
    bool templateKept_ = false;
    float templateHeight_ = 0.0f;
    bool templateTrigger_ = true;
    void Touch(eng::GameObject& other);
    bool reportedBlast_ = false;
    // What a type-1 arrow does to a structure or the hero it touches.
    void ArrowHit(eng::GameObject& other);
};

} // namespace Sylvark
