#pragma once
// A log pickup thrown out by a chop (or the pile of logs left at home during a level). It
// scatters away from the hero, is drawn to his head once he comes within `distance`, and on
// contact credits its logs and lights one more log on his back. A group taken from the pool
// puts its pieces back as built and throws them out again.
#include "game/core/IControl.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace eng {
class GameObject;
class Rigidbody;
class TextMesh;
} // namespace eng

namespace Sylvark {

class GetTree : public eng::Component, public IControl {
public:
    eng::Handle<eng::GameObject> Player;
    eng::Handle<eng::GameObject> target;  // the hero's head
    eng::Handle<eng::Rigidbody> rigidbody;
    // 0 a log piece of a group; 1 the pile of dropped logs; 2 a piece worth more with the keep.
    int Type = 0;
    // Reward picture of a group's last piece: 0, 1 or 3.
    int TypeNum = 0;
    float distance = 0.5f;
    bool IsMove = false;
    eng::Handle<eng::TextMesh> NumTxt;
    int Number = 1;
    eng::Prefab sphere;

    static constexpr float kScatterForce = 10.0f;
    static constexpr float kFollowRate = 5.0f;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerStay(eng::Collider& other) override;

    void Spawn() override;
    void UnSpwan() override;

    void LoadTreeReward(int Type);
    static const char* RewardPath(int typeNum);

private:
    void findHero();
    // What start does: find the hero and push the piece away from him.
    void throwOut();
    void holdInReach();
    // Where the hero stood when the piece was thrown. The scatter stops once the piece is
    // `distance` from that spot: a chop from farther off leaves it where it fell, not carried
    // on behind the trunk or past a fence where he cannot draw it in.
    eng::Vec3 thrownFrom_{0.0f};
    bool scattering_ = false;
    bool collected_ = false;  // several hero colliders may touch it in one step
    bool headReported_ = false;
    // As built, for a piece that comes back from the pool.
    eng::Vec3 builtPosition_{0.0f};
    eng::Quat builtRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int builtNumber_ = 1;
    bool throwPending_ = false;  // a reused piece is thrown by its next update
};

} // namespace Sylvark
