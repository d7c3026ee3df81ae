#pragma once
// Hit points of everything that can be damaged: the hero (type 1), monsters (2), watchtowers
// (3, 4) and wall segments (5). All damage goes through RefreshHp; when the points run out the
// owner's kind of death follows: the hero's defeat, a monster's death with its drops, the fall
// of a structure.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Animator;
class ParticleSystem;
class Rigidbody;
namespace ui {
class Image;
}
} // namespace eng

namespace Sylvark {

class Health : public eng::Component {
public:
    // The pools of what a dead monster drops.
    static constexpr const char* kCoinPath = "Sylvark/Prop/coin";
    static constexpr const char* kLifePath = "Sylvark/Prop/Life";
    float Hp = 10.0f;
    float MaxHp = 100.0f;       // the cap for healing
    float total_power = 0.0f;   // the points that fill the bar
    float type = 0.0f;
    float EnemyType = 0.0f;     // 3: the exploding monster, which removes itself
    eng::Handle<eng::GameObject> healthBar;  // an image filled, or any object scaled along x
    eng::Handle<eng::Animator> animator;
    bool EnemyEnd = false;
    bool IsCoinProp = false;
    eng::Handle<eng::GameObject> BartizanDestroy;  // ruins of a fallen tower (optional)
    // The construction site that built this tower (its BuildController), set by the site's
    // prefab; it stops when the tower falls. None for a tower restored on a home slot.
    eng::Handle<eng::Component> Builder;
    eng::Handle<eng::ParticleSystem> BeHitEfect;
    eng::Handle<eng::ParticleSystem> DropEfect;
    eng::Handle<eng::Rigidbody> mmRigidbody;
    bool IsRepel = false;
    float Repeltime = 0.1f;

    // Knock-back distances of the hero's weapon: at once, then per frame while it lasts.
    static constexpr float kRepelHit = 0.03f;
    static constexpr float kRepelPerFrame = 0.2f;
    static constexpr float kRepelSeconds = 0.1f;
    // At home, once no monster has been about for a while, the hero gets his breath back: the
    // raids come one calm apart, and before the hospital stands nothing else heals him.
    static constexpr float kRestDelay = 5.0f;     // seconds of calm before he heals
    static constexpr float kRestPerSecond = 0.02f;  // share of his full hit points healed a second

    void start() override;
    void update() override;

    // `AttackType` 1 is the hero's knock-back hit, 0 an ordinary one.
    void RefreshHp(float HurtIndex, int AttackType);
    // A monster's death: drops (once), the kill count, the home music after the last one.
    void EnemyDath();

private:
    void LoadCoin(int index);
    void LoadLife();
    void dropAt(const char* path, const eng::Vec3& at);
    void heroDeath();
    void rest(float dt);
    float calm_ = 0.0f;
    void structureFall();
    void showHealth();
    bool removalScheduled_ = false;
    // Which way the bar shows health, found once per bar object rather than every frame.
    std::weak_ptr<eng::GameObject> barSeen_;
    eng::Handle<eng::ui::Image> barImage_;
};

} // namespace Sylvark
