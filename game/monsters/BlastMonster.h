#pragma once
// The skeleton carrying a bomb. It makes for the nearest watchtower, or for the hero while no
// tower has been listed; when it gets within reach, touches a tower or wall, or is struck, it
// stops, its bomb glows red, and attackdelay seconds later it explodes: the blast volume opens
// (Blast) and the skeleton dies. Its Health has EnemyType 3, by which blows light its fuse.
#include "game/player/BlastFuse.h"

#include "engine/core/Handle.h"

namespace eng {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class NavMeshAgent;
class NavMeshObstacle;
class SphereCollider;
struct Collision;
} // namespace eng

namespace Sylvark {

class Health;

class BlastMonster : public BlastFuse {
public:
    enum class FSMState { Idle = 0, Chase = 1, Attack = 2, Dead = 3 };

    // How far short of its target it walks: well within its reach of 1.
    static constexpr float kReachAim = 0.4f;

    FSMState currentState = FSMState::Chase;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::NavMeshAgent> agent;
    eng::Handle<eng::NavMeshObstacle> stopNav;
    int attackRange = 1;
    float attackdelay = 2.0f;  // fuse: seconds from the trigger to the explosion
    eng::Handle<eng::GameObject> Bomb;
    eng::Handle<eng::MeshRenderer> _renderer;  // the bomb's, taken on start
    eng::Handle<eng::GameObject> nearbyPlayer;
    eng::Handle<eng::SphereCollider> AttackBox;  // the blast volume, closed until the explosion
    eng::Handle<eng::GameObject> AttackEffects;  // hidden until the explosion
    float HpNumber = 75.0f;
    float DathTime = 0.5f;  // seconds between the explosion and the death
    bool IsArrowTower = false;  // a tower has been listed; from then on it goes for towers only
    // Optional sounds, silent while the sound is switched off: the bang when the blast
    // opens, the rattle when its hit points run out.
    eng::Handle<eng::AudioSource> BlastAudio;
    eng::Handle<eng::AudioSource> DeathAudio;

    BlastMonster();
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& c) override;

    // The bomb glows and the explosion is scheduled; repeated for as long as the cause lasts,
    // each repetition scheduling one more explosion call.
    void LightFuse();
    // Delayed calls.
    void OpenAttackBox();
    void OnDath();

private:
    void chooseTarget();
    void chase();
    void attack();
    void touched(eng::GameObject& other);
    eng::Handle<Health> health_;
    bool removalScheduled_ = false;
    bool fuseLit_ = false;
};

} // namespace Sylvark
