// The woodcutter's animation controller. Parts moved by the clips are children of the hero:
// Body (pivot at the feet), Body/Head, Body/ArmR (the axe hand), Body/ArmL, Body/LegL, Body/LegR.
#include "content/prefabs/player/PlayerPrefabs.h"

#include "engine/anim/AnimationClip.h"

#include <memory>

namespace content {

namespace {

using eng::AnimationClip;
using eng::AnimatorCondition;
using eng::PoseProperty;
using eng::Vec3;

using Cond = AnimatorCondition;

// Swing timing (clip seconds): the axe is raised until kWindUp, strikes at kStrike.
constexpr float kSwingLength = 1.2f;
// Must stay below kStrike: the difference is the duration of the downstroke, 0.25 s, and
// kAxeUpright is worked out from it.
constexpr float kWindUp = 0.45f;
constexpr float kStrike = 0.7f;
// The hit window runs from kAxeUpright, 0.45 + 0.25 * 65 / 140 = 0.566, to here: about a third of
// a second of clip time, including 0.2 s after the blow has landed.
constexpr float kSwingEnd = 0.9f;
// The hit volume comes on once the arm, coming down from -155 to -15 degrees, holds the axe
// upright (-90): raised behind his head it would strike whoever stands at his back.
constexpr float kAxeUpright = kWindUp + (kStrike - kWindUp) * (155.0f - 90.0f) / (155.0f - 15.0f);

// Body is the parent of the other parts, so its 0.03 rise carries head and arms along, and their
// own pulses come on top.
std::shared_ptr<AnimationClip> idle() {
    auto c = std::make_shared<AnimationClip>("idle", 1.6f, true);
    c->pulse("Body", PoseProperty::Position, Vec3(0, 0.03f, 0));
    c->pulse("Body/ArmR", PoseProperty::Rotation, Vec3(-6, 0, 0));
    c->pulse("Body/ArmL", PoseProperty::Rotation, Vec3(-4, 0, 3));
    c->pulse("Body/Head", PoseProperty::Rotation, Vec3(3, 0, 0));
    return c;
}

// Arms swing against the leg on their side. The axe arm moves only 18 degrees against 32 for the
// other, which keeps the axe steadier.
std::shared_ptr<AnimationClip> run() {
    auto c = std::make_shared<AnimationClip>("run", 0.5f, true);
    c->swing("Body/LegL", PoseProperty::Rotation, Vec3(-38, 0, 0));
    c->swing("Body/LegR", PoseProperty::Rotation, Vec3(38, 0, 0));
    c->swing("Body/ArmL", PoseProperty::Rotation, Vec3(32, 0, 0));
    c->swing("Body/ArmR", PoseProperty::Rotation, Vec3(-18, 0, 0));
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(8, 0, 0)}});
    // Two bounces in one 0.5 s stride, peaking at 0.125 and 0.375, one for each leg's step.
    c->channel("Body", PoseProperty::Position,
               {{0.0f, Vec3(0)}, {0.125f, Vec3(0, 0.07f, 0)}, {0.25f, Vec3(0)}, {0.375f, Vec3(0, 0.07f, 0)}, {0.5f, Vec3(0)}});
    return c;
}

// Shared by both swing clips so that they open and close the hit window at the same moments. A new
// swing clip needs both events, or the window would lack its start or its end.
void swingEvents(AnimationClip& c) {
    c.event(kAxeUpright, "Attack1start", "start");
    c.event(kSwingEnd, "Attackend", "end");
}

std::shared_ptr<AnimationClip> attack() {
    auto c = std::make_shared<AnimationClip>("attack", kSwingLength, true);
    // The -155 and -15 are repeated as numbers in kAxeUpright; change the arm's poses here and
    // that formula must change too.
    c->strike("Body/ArmR", Vec3(-155, 0, -10), Vec3(-15, 0, 0), kWindUp, kStrike);
    c->strike("Body", Vec3(-8, -15, 0), Vec3(14, 10, 0), kWindUp, kStrike);
    c->strike("Body/ArmL", Vec3(-40, 0, 10), Vec3(10, 0, 0), kWindUp, kStrike);
    swingEvents(*c);
    return c;
}

std::shared_ptr<AnimationClip> runAttack() {
    auto c = std::make_shared<AnimationClip>("runattack", kSwingLength, true);
    // The arm's range differs slightly from attack(), yet the shared start event still fits: at
    // 0.566 s a steady downstroke has gone 65/140 of the way from -150 to -20, which is about -90,
    // axe upright.
    c->strike("Body/ArmR", Vec3(-150, 0, -10), Vec3(-20, 0, 0), kWindUp, kStrike);
    c->strike("Body", Vec3(0, -12, 0), Vec3(12, 8, 0), kWindUp, kStrike);
    // The legs stride in a 0.6 s cycle, so two full strides fit the 1.2 s swing and the last key
    // equals the first.
    c->channel("Body/LegL", PoseProperty::Rotation,
               {{0.0f, Vec3(-35, 0, 0)}, {0.3f, Vec3(35, 0, 0)}, {0.6f, Vec3(-35, 0, 0)}, {0.9f, Vec3(35, 0, 0)}, {1.2f, Vec3(-35, 0, 0)}});
    c->channel("Body/LegR", PoseProperty::Rotation,
               {{0.0f, Vec3(35, 0, 0)}, {0.3f, Vec3(-35, 0, 0)}, {0.6f, Vec3(35, 0, 0)}, {0.9f, Vec3(-35, 0, 0)}, {1.2f, Vec3(35, 0, 0)}});
    swingEvents(*c);
    return c;
}

std::shared_ptr<AnimationClip> whirlwind() {
    auto c = std::make_shared<AnimationClip>("whirlwind", 0.45f, true);
    // Ends at 360 rather than 0: the pose is the same as at the start, so repeats join up, but
    // going back to 0 would spin him the other way. The arms are children of Body and are swept
    // round with it.
    c->channel("Body", PoseProperty::Rotation,
               {{0.0f, Vec3(0, 0, 0)}, {0.15f, Vec3(0, 120, 0)}, {0.3f, Vec3(0, 240, 0)}, {0.45f, Vec3(0, 360, 0)}}, false);
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(-85, 0, -10)}});
    c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(-20, 0, 60)}});
    return c;
}

std::shared_ptr<AnimationClip> victory() {
    auto c = std::make_shared<AnimationClip>("victory", 0.8f, true);
    c->channel("Body", PoseProperty::Position, {{0.0f, Vec3(0)}, {0.4f, Vec3(0, 0.8f, 0)}, {0.8f, Vec3(0)}});
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(-60, 0, 0)}, {0.4f, Vec3(-170, 0, 0)}, {0.8f, Vec3(-60, 0, 0)}});
    c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(-60, 0, 0)}, {0.4f, Vec3(-170, 0, 0)}, {0.8f, Vec3(-60, 0, 0)}});
    c->channel("Body/LegL", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.4f, Vec3(-20, 0, 0)}, {0.8f, Vec3(0)}});
    return c;
}

std::shared_ptr<AnimationClip> death() {
    auto c = std::make_shared<AnimationClip>("death", 1.0f, false);
    // He sways 10 degrees one way first, then goes over to -88 the other way by 0.8 s, leaving the
    // last 0.2 s of the clip without new keys.
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.2f, Vec3(10, 0, 0)}, {0.8f, Vec3(-88, 0, 0)}});
    // Body pivots at the feet, so laying it flat would sink half the torso's depth into the
    // ground; the 0.15 lift makes up for most of that.
    c->channel("Body", PoseProperty::Position, {{0.0f, Vec3(0)}, {0.8f, Vec3(0, 0.15f, -0.2f)}});
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.8f, Vec3(-150, 0, -30)}});
    c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.8f, Vec3(-150, 0, 30)}});
    return c;
}

// Flags are combined by rank: Death, Skill, Victory, Attack, RunAttack, Run, Idle. With Run,
// Attack2 and Attack3 all set, only "Skill" matches, since the lower entries demand Attack3 false.
eng::ControllerPtr build() {
    auto c = std::make_shared<eng::AnimatorController>("hero");
    c->addBool("Idle", true).addBool("Run").addBool("Attack2").addBool("RunAttack2").addBool("Attack3");
    c->addBool("Tiao").addBool("Death");
    // Cleared by the hero's death along with the others; no state reads them.
    c->addBool("Attack").addBool("Attac2").addBool("Attac3").addBool("RunAttac2");
    c->addFloat("AttackSpeed", 2.4f).addFloat("RunAttackSpeed", 1.3f);

    c->addState("Idle", idle());
    c->addState("Run", run());
    // The named float sets the playback rate, so it can be changed while the game runs. At the
    // default 2.4 the 1.2 s clip takes 0.5 s, and its events come sooner in proportion.
    c->addState("Attack", attack(), 1.0f, "AttackSpeed");
    c->addState("RunAttack", runAttack(), 1.0f, "RunAttackSpeed");
    c->addState("Skill", whirlwind());
    c->addState("Victory", victory());
    c->addState("Death", death());
    c->setDefaultState("Idle");

    // From any state, highest priority first; each condition list excludes the ones above it.
    eng::TransitionOptions blend;
    blend.duration = 0.1f;
    const Cond notDeath = Cond::isFalse("Death"), notSkill = Cond::isFalse("Attack3"), notWin = Cond::isFalse("Tiao");
    c->addAnyStateTransition("Death", {Cond::isTrue("Death")}, blend);
    c->addAnyStateTransition("Skill", {Cond::isTrue("Attack3"), notDeath}, blend);
    c->addAnyStateTransition("Victory", {Cond::isTrue("Tiao"), notSkill, notDeath}, blend);
    c->addAnyStateTransition("Attack", {Cond::isTrue("Attack2"), notWin, notSkill, notDeath}, blend);
    c->addAnyStateTransition("RunAttack", {Cond::isTrue("RunAttack2"), Cond::isFalse("Attack2"), notWin, notSkill, notDeath},
                             blend);
    c->addAnyStateTransition("Run", {Cond::isTrue("Run"), Cond::isFalse("RunAttack2"), Cond::isFalse("Attack2"), notWin,
                                     notSkill, notDeath},
                             blend);
    // Unlike the skeletons' Idle this also needs its own flag set. With every flag false no
    // transition matches, and the current state simply goes on.
    c->addAnyStateTransition("Idle", {Cond::isTrue("Idle"), Cond::isFalse("Run"), Cond::isFalse("RunAttack2"),
                                      Cond::isFalse("Attack2"), notWin, notSkill, notDeath},
                             blend);
    return c;
}

} // namespace

// Built on the first call and shared by every later caller, so a change to the returned controller
// would reach all heroes using it.
eng::ControllerPtr heroController() {
    static const eng::ControllerPtr controller = build();
    return controller;
}

} // namespace content
