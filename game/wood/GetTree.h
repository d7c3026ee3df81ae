#pragma once
// A log pickup thrown out by a chop (or the pile of logs left at home during a level). It
// scatters away from the hero, is drawn to his head once he comes within `distance`, and on
// contact credits its logs and lights one more log on his back.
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

class GetTree : public eng::Component {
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

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerStay(eng::Collider& other) override;

    void LoadTreeReward(int Type);
    static const char* RewardPath(int typeNum);

private:
    void findHero();
    void holdInReach();
    // Where the hero stood when the piece was thrown. The scatter stops once the piece is
    // `distance` from that spot: a chop from farther off leaves it where it fell, not carried
    // on behind the trunk or past a fence where he cannot draw it in.
    eng::Vec3 thrownFrom_{0.0f};
    bool scattering_ = false;
    bool collected_ = false;  // several hero colliders may touch it in one step
    bool headReported_ = false;
};

} // namespace Sylvark
