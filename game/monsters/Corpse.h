#pragma once
// The plain skeletons: melee (Type 0) walks up to its target and strikes it; long-range (any
// other Type) stops at its attack range and shoots arrows from LaunchPoint. The target is
// chosen every frame among what monsters may attack; the state machine steps once per physics
// step and waits while a knock-back lasts. Blows land through the attack clips' events
// OnAttack (melee) and Attack1 (long-range).
#include "game/monsters/MonsterPattern.h"

#include "game/defence/Trajectory.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class NavMeshObstacle;
class Transform;
} // namespace eng

namespace Sylvark {

class Health;

class Corpse : public eng::Component {
public:
    enum class FSMState { Wander = 0, Seek = 1, Chase = 2, Attack = 3, Dead = 4 };

    // The long-range skeleton's arrow.
    static constexpr const char* kArrowPath = Trajectory::kArrowPoolKey;

    FSMState currentState = FSMState::Seek;
    int Type = 0;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::NavMeshAgent> agent;
    eng::Handle<eng::NavMeshObstacle> stopNav;
    float attackRange = 2.0f;
    eng::Handle<eng::GameObject> nearbyPlayer;
    eng::Transform* LaunchPoint = nullptr;  // a child of the skeleton
    float AttackNum = 20.0f;
    float HpNumber = 75.0f;
    bool firstInDead = false;
    bool disappeared = false;
    float disappearTimer = 0.0f;
    float disappearTime = 3.0f;
    // The rattle of its fall (optional); silent while the sound is switched off.
    eng::Handle<eng::AudioSource> DeathAudio;

    Corpse();
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Animation events of the attack clips.
    void OnAttack();
    void Attack1();

private:
    void chase();
    void attack();
    void dead();
    void setRun(bool run, bool attack);
    eng::Handle<Health> health_;
    monster::Blockage blocked_;
    bool reportedAgent_ = false, reportedLaunch_ = false;
};

} // namespace Sylvark
