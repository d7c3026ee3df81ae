#pragma once
// The hero: steered by the virtual joystick, he finds something to hit with a fan of short
// rays, picks his animation from it, swings (animation events switch the weapon's hit volume),
// charges and runs the whirlwind skill, shows the logs he carries on his back, wears the saved
// weapon and shield models and is put at one of three start places.
#include "game/links/HeroLink.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <string_view>
#include <vector>

namespace eng {
class Animator;
class BoxCollider;
class GameObject;
class Joystick;
class ParticleSystem;
class Rigidbody;
class Transform;
namespace ui {
class Image;
}
} // namespace eng

namespace Sylvark {

class WeaponDamage;

class PlayerController : public HeroLink {
public:
    // The hero now in the scene; a second hero removes itself on wake-up.
    static eng::Handle<PlayerController> _instance;

    eng::Handle<eng::Joystick> moveJoystic;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Rigidbody> mmRigidbody;
    bool IsMove = false;  // the joystick is held

    // Points on the hero (his own children, set by the prefab).
    eng::Transform* eay = nullptr;          // the target rays start here
    eng::Transform* head = nullptr;         // flying log pickups aim here
    eng::Transform* ConsumeTree = nullptr;  // spent logs leave from here
    eng::Transform* Back = nullptr;
    eng::Transform* Positive = nullptr;

    // The weapon's hit volume (a trigger carrying a WeaponDamage); a weapon model replaces it.
    eng::Handle<eng::BoxCollider> WeaponController;
    // BackTree (HeroLink): the log models on the back, 18 make a full stack.

    float SkillNumber = 0.0f;       // skill charge
    float duration = 8.0f;          // charge that fires the skill
    float SkillAttenuation = 0.3f;  // charge lost per second outside the skill
    float SkillTime = 5.0f;         // length of the skill drain
    float SkillTimeEnd = 0.0f;      // seconds the current skill has run
    bool IsSkillEnd = false;        // the skill is running
    bool isPlay = false;            // charging has begun, the bar is live
    eng::Handle<eng::GameObject> SkillProgress;
    eng::Handle<eng::ui::Image> bar;
    eng::Handle<eng::ui::Image> barEnd;
    eng::Handle<eng::ParticleSystem> CuttingEffect;
    eng::Handle<eng::GameObject> CollisionEffect;  // flash while touching a model or prop
    float EffectTime = 1.0f;
    eng::Handle<eng::GameObject> SurroundEffect;   // whirl during the skill
    eng::Transform* Arms = nullptr;    // hand slot of the weapon models
    eng::Transform* Shield = nullptr;  // hand slot of the shield models
    eng::Transform* HPNum = nullptr;   // the hit-point display that follows the hero
    float HpNumber = 100.0f;
    float AttackNumber = 25.0f;
    float WinTime = 3.0f;
    int lookAccurate = 50;  // ray pairs in the target fan
    bool IsEnemy = false;   // the last target found was a monster
    eng::Vec3 UpdataPos{0.0f};
    float speed = 0.0f;     // the attack speed last written to the animator

    static constexpr float kStep = 0.1f;           // per joystick report
    static constexpr float kRayLength = 2.0f;
    static constexpr float kRayStepDegrees = 1.3f;
    static constexpr int kRayMask = -1025;         // every layer but 10
    static constexpr float kHpLabelHeight = 1.8f;
    static constexpr int kFullStack = 18;
    // A monster whose centre is this close is within the swing's reach (the fan's rays plus a
    // body's half width): with the stick released the hero turns to the nearest such one.
    static constexpr float kFaceReach = 2.6f;
    static constexpr float kFacingCos = 0.9994f;  // about 2 degrees

    // Full hit points and weapon damage for the saved upgrade levels.
    static float HitPointsForShield(int shieldLevel) { return static_cast<float>(shieldLevel) * 200.0f + 300.0f; }
    static float DamageForArms(int weaponLevel) { return static_cast<float>(weaponLevel) * 50.0f + 25.0f; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;

    // 1 into a level, 2 the first-launch spot at home, 3 home (the early spot until the base
    // is past stage 5); any other value keeps the last location. Faces the hero to 180°.
    void StartLocation(int type) override;
    void UpHpAttack();
    // Shows as many back logs as the saved log count (all from 18 up); never hides.
    void BackTreeData() override;
    // Hides the back logs above the saved log count.
    void UpBackTree();
    void OnBackTree();

    void OnMove(eng::Vec2 vec);
    void OnMoveEnd();
    void Move(float h, float v);

    // With the stick released, turns to the nearest monster in reach; false when none is.
    bool FaceNearestMonster();
    void SkillBar();
    void SkillEnd();
    // The target fan from `obj`; true at the first ray that finds a monster or a tree.
    bool Look(eng::Transform* obj);
    bool LookAround(eng::Transform* obj, float eulerAnger, eng::Vec4 DebugColor);
    void IfNeedChangeSpeed(bool MoveSpeed);
    // Animation events of the swing clips.
    void Attack1start(std::string_view end);
    void Attackend(std::string_view end);
    void LoadShield();
    void LoadArms();

private:
    // A collider with one of the tags the fan accepts.
    static bool IsTarget(const eng::GameObject& g);
    static constexpr size_t kNearTargetsAtOnce = 256;
    std::vector<eng::BoundsHit> nearTargets_;  // scratch of Look
    WeaponDamage* weaponDamage() const;
    void touchFlash(eng::Collider& other);
    void setWeaponEnabled(bool on);
};

} // namespace Sylvark
