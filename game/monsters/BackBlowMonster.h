#pragma once
// The back-stab skeleton: it charges the hero, and once close it will not fight him face to
// face. In front of him it runs past or circles him in a sneaking gait until it is behind him,
// then closes in and strikes his back; when he turns to face it, it breaks off and starts
// over. Its state machine keeps running through a knock-back; it never stands as an obstacle.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class Transform;
} // namespace eng

namespace Sylvark {

class Health;

class BackBlowMonster : public eng::Component {
public:
    // Dead is also the state of the run-in (it does nothing; the death is Health's).
    enum class FSMState { Dead = 0, GetAway = 1, Chase = 2, BackChase = 3, Attack = 4 };

    static constexpr float kRunSpeed = 5.0f;       // run-in and running past, units per second
    static constexpr float kCloseIn = 4.0f;        // nearer than this it stops charging
    static constexpr float kCircleSpeed = 25.0f;   // degrees per second about the hero
    static constexpr float kTurnAway = 70.0f;      // degrees it looks away while circling
    static constexpr float kGetAwayGrace = 0.8f;

    FSMState currentState = FSMState::Dead;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::NavMeshAgent> agent;
    int attackRange = 2;
    eng::Handle<eng::GameObject> nearbyPlayer;  // the hero
    // The hero's back and front points; children of the hero, used only while he exists.
    eng::Transform* BackPos = nullptr;
    eng::Transform* PositivePos = nullptr;
    float Pursuitdistance = 0.0f;
    float TimePursuit = 1.0f;
    bool IsPositive = false;  // in front of the hero (or level with him)
    bool IsInitial = false;
    float TimeInitial = 1.0f;
    int RotateNum = 0;        // 0 circles clockwise seen from above, 1 anticlockwise
    int distanceNum = 4;      // distance kept while circling: 4, 5 or 6
    float AttackNum = 40.0f;
    float HpNumber = 50.0f;
    float TimeGetAway = 0.5f;
    // The rattle of its fall (optional); silent while the sound is switched off.
    eng::Handle<eng::AudioSource> DeathAudio;

    BackBlowMonster();
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Animation event of the attack clip: the blow in the hero's back.
    void OnAttack();

private:
    eng::GameObject* hero() const;
    bool behindHero() const;  // nearer to his back point than to his front point
    void getAway(eng::GameObject& hero, float dt);
    void backChase(eng::GameObject& hero, float dt);
    void attack(eng::GameObject& hero);
    void chase(eng::GameObject& hero);
    void faceHeroWay(eng::GameObject& hero);
    void enableAgent(bool on);
    void setBool(const char* name, bool v);
    eng::Handle<Health> health_;
};

} // namespace Sylvark
