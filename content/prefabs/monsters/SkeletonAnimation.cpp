// The skeletons' animation controllers: a stiff walk, a sword or dagger chop, a bow draw and a
// collapse. The blow's event is raised at kBlowAt of the attack clip.
#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "engine/anim/AnimationClip.h"

#include <memory>

namespace content::monsters {

namespace {

using eng::AnimationClip;
using eng::PoseProperty;
using eng::Vec3;
using Cond = eng::AnimatorCondition;

// Shared by build() and buildBackStab(), so a change here shows on the bow, blade and back-stab
// skeletons; the bomber has no idle clip.
std::shared_ptr<AnimationClip> idle() {
    auto c = std::make_shared<AnimationClip>("idle", 1.4f, true);
    c->pulse("Body/Head", PoseProperty::Rotation, Vec3(6, 0, 4));
    c->pulse("Body/ArmR", PoseProperty::Rotation, Vec3(-8, 0, 0));
    // The neutral scale is 1, not 0, so this pulse passes its base value explicitly, while the
    // rotation pulses leave that argument out.
    c->pulse("Body/Ribs", PoseProperty::Scale, Vec3(1.03f, 1.02f, 1.05f), Vec3(1.0f));
    return c;
}

// Each arm swings against the leg on its own side (ArmL 26 against LegL -32), and the two legs
// mirror each other. Also serves as the bomber's "Walk" clip, so a change of pace here alters
// every kind.
std::shared_ptr<AnimationClip> run() {
    auto c = std::make_shared<AnimationClip>("run", 0.6f, true);
    c->swing("Body/LegL", PoseProperty::Rotation, Vec3(-32, 0, 0));
    c->swing("Body/LegR", PoseProperty::Rotation, Vec3(32, 0, 0));
    c->swing("Body/ArmL", PoseProperty::Rotation, Vec3(26, 0, 0));
    c->swing("Body/ArmR", PoseProperty::Rotation, Vec3(-14, 0, 0));
    c->swing("Body/Head", PoseProperty::Rotation, Vec3(0, 0, 7));
    // A single key leaves the track nothing to move towards, so the 6 degree lean holds for the
    // whole stride.
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(6, 0, 0)}});
    return c;
}

// Only kLongRange gets the bow draw; any other kind falls through to the chop. Both branches place
// their keys around kBlowAt, so pose and event move together when that constant changes.
std::shared_ptr<AnimationClip> attack(int kind) {
    auto c = std::make_shared<AnimationClip>("attack", kAttackLength, true);
    if (kind == kLongRange) {
        // Draw the string back to the ear, loose at the blow.
        c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(-80, 0, 0)}, {1.0f, Vec3(-80, 0, 0)}});
        // The release spans kBlowAt - 0.05 to kBlowAt + 0.05: z goes from 40 to -10, 50 degrees in
        // 0.1 s, with the event midway. For the keys to stay in ascending order kBlowAt must lie
        // between 0.05 and 0.95.
        c->channel("Body/ArmR", PoseProperty::Rotation,
                   {{0.0f, Vec3(-70, 0, 0)}, {kBlowAt - 0.05f, Vec3(-90, 0, 40)}, {kBlowAt + 0.05f, Vec3(-70, 0, -10)}, {1.0f, Vec3(-70, 0, 0)}});
        c->event(kBlowAt, "Attack1");
    } else {
        // The arm is raised until kBlowAt - 0.2, then covers the 140 degrees from -150 to -10 by
        // kBlowAt. kBlowAt must exceed 0.2, or the raised pose would fall at or before the start
        // of the clip.
        c->strike("Body/ArmR", Vec3(-150, 0, -15), Vec3(-10, 0, 5), kBlowAt - 0.2f, kBlowAt);
        // Uses the same two times as the arm, so the trunk's twist and the blade arrive together.
        c->strike("Body", Vec3(-6, -12, 0), Vec3(12, 8, 0), kBlowAt - 0.2f, kBlowAt);
        c->event(kBlowAt, "OnAttack");
    }
    return c;
}

// The last keys sit at 0.5 s of a 0.6 s clip, so the fallen pose is reached before the clip ends.
// The trunk tips only to -12 by 0.15 s and then drops to -85, which makes the fall speed up.
std::shared_ptr<AnimationClip> death() {
    auto c = std::make_shared<AnimationClip>("death", 0.6f, false);
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.15f, Vec3(-12, 0, 0)}, {0.5f, Vec3(-85, 0, 10)}});
    c->channel("Body/Head", PoseProperty::Position, {{0.0f, Vec3(0)}, {0.5f, Vec3(0.2f, -0.3f, 0.1f)}});
    c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.5f, Vec3(-160, 0, 30)}});
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(0)}, {0.5f, Vec3(-160, 0, -30)}});
    return c;
}

// The back-stab skeleton's sneaking gait: crouched low, long slow steps, the dagger held back.
std::shared_ptr<AnimationClip> sneak() {
    // The moving tracks end at 1.1 s on the same values they start with, so a repeat shows no
    // jump. The keys at 0.55 and 1.1 are the half and full clip length; change the length and they
    // must follow.
    auto c = std::make_shared<AnimationClip>("sneak", 1.1f, true);
    c->channel("Body", PoseProperty::Position, {{0.0f, Vec3(0, -0.22f, 0)}, {0.55f, Vec3(0, -0.18f, 0)}, {1.1f, Vec3(0, -0.22f, 0)}});
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(24, 0, 0)}});
    c->swing("Body/LegL", PoseProperty::Rotation, Vec3(-22, 0, 0));
    c->swing("Body/LegR", PoseProperty::Rotation, Vec3(22, 0, 0));
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(35, 0, -20)}});
    c->channel("Body/ArmL", PoseProperty::Rotation, {{0.0f, Vec3(-50, 0, 25)}, {0.55f, Vec3(-40, 0, 25)}, {1.1f, Vec3(-50, 0, 25)}});
    // The head looks once to each side per cycle. Its -14 pitch works against the trunk's 24
    // degree lean, leaving roughly 10 degrees, so the face stays up while the body crouches.
    c->channel("Body/Head", PoseProperty::Rotation, {{0.0f, Vec3(-14, -25, 0)}, {0.55f, Vec3(-14, 25, 0)}, {1.1f, Vec3(-14, -25, 0)}});
    return c;
}

// The bomb carrier with its fuse lit: bomb held high, shaking on the spot.
std::shared_ptr<AnimationClip> fizz() {
    auto c = std::make_shared<AnimationClip>("fizz", 0.24f, true);
    // Arm and trunk share the keys 0, 0.12 and 0.24 and tilt to the same side together, giving
    // about four shakes a second.
    c->channel("Body/ArmR", PoseProperty::Rotation, {{0.0f, Vec3(-150, 0, -8)}, {0.12f, Vec3(-160, 0, 8)}, {0.24f, Vec3(-150, 0, -8)}});
    c->channel("Body", PoseProperty::Rotation, {{0.0f, Vec3(0, 0, -4)}, {0.12f, Vec3(0, 0, 4)}, {0.24f, Vec3(0, 0, -4)}});
    c->channel("Body/Head", PoseProperty::Rotation, {{0.0f, Vec3(-20, 0, 0)}});
    return c;
}

// Builds the bow and blade controllers, which differ only in the attack clip. The four transitions
// exclude one another: with Run and Attack both true and Death false, only "Attack" matches, so
// the result does not hang on the order they are added.
eng::ControllerPtr build(int kind) {
    auto c = std::make_shared<eng::AnimatorController>("skeleton");
    c->addBool("Idle", true).addBool("Run").addBool("Attack").addBool("Death");
    c->addState("Idle", idle());
    c->addState("Run", run());
    c->addState("Attack", attack(kind));
    c->addState("Death", death());
    c->setDefaultState("Idle");
    eng::TransitionOptions blend;
    blend.duration = 0.1f;
    const Cond alive = Cond::isFalse("Death");
    c->addAnyStateTransition("Death", {Cond::isTrue("Death")}, blend);
    c->addAnyStateTransition("Attack", {Cond::isTrue("Attack"), alive}, blend);
    c->addAnyStateTransition("Run", {Cond::isTrue("Run"), Cond::isFalse("Attack"), alive}, blend);
    // Idle is what remains when Run, Attack and Death are all false; it does not wait for the
    // "Idle" bool.
    c->addAnyStateTransition("Idle", {Cond::isFalse("Run"), Cond::isFalse("Attack"), alive}, blend);
    return c;
}

// The back-stab kind: "Setalth" (set while it circles the hero) plays the sneaking gait.
eng::ControllerPtr buildBackStab() {
    auto c = std::make_shared<eng::AnimatorController>("backstab");
    // "Setalth" is matched as text: the same spelling must stand here, in the three conditions
    // below and wherever the flag is set.
    c->addBool("Idle", true).addBool("Run").addBool("Attack").addBool("Setalth").addBool("Death");
    c->addState("Idle", idle());
    c->addState("Run", run());
    c->addState("Sneak", sneak());
    c->addState("Attack", attack(kBackStab));
    c->addState("Death", death());
    c->setDefaultState("Idle");
    eng::TransitionOptions blend;
    blend.duration = 0.15f;
    const Cond alive = Cond::isFalse("Death");
    c->addAnyStateTransition("Death", {Cond::isTrue("Death")}, blend);
    c->addAnyStateTransition("Attack", {Cond::isTrue("Attack"), alive}, blend);
    // Sneaking outranks running: with Run and Setalth both true only this transition matches,
    // because Run and Idle both demand Setalth false.
    c->addAnyStateTransition("Sneak", {Cond::isTrue("Setalth"), Cond::isFalse("Attack"), alive}, blend);
    c->addAnyStateTransition("Run", {Cond::isTrue("Run"), Cond::isFalse("Setalth"), Cond::isFalse("Attack"), alive}, blend);
    c->addAnyStateTransition("Idle", {Cond::isFalse("Run"), Cond::isFalse("Setalth"), Cond::isFalse("Attack"), alive}, blend);
    return c;
}

// The bomb carrier walks until its fuse is lit ("Idle" set), then shakes with the bomb raised;
// it never swings.
eng::ControllerPtr buildBomber() {
    auto c = std::make_shared<eng::AnimatorController>("bomber");
    // "Idle" starts false here, unlike in the other controllers, because it is what triggers Fizz;
    // starting it true would light the fuse at once.
    c->addBool("Idle", false).addBool("Run").addBool("Attack").addBool("Death");
    c->addState("Walk", run());
    c->addState("Fizz", fizz());
    c->addState("Death", death());
    c->setDefaultState("Walk");
    eng::TransitionOptions blend;
    blend.duration = 0.1f;
    c->addAnyStateTransition("Death", {Cond::isTrue("Death")}, blend);
    // No transition leads back to "Walk", so once the bomber is in Fizz only Death takes it out.
    c->addAnyStateTransition("Fizz", {Cond::isTrue("Idle"), Cond::isFalse("Death")}, blend);
    return c;
}

} // namespace

// All four controllers are built on the first call, whatever kind is asked for, and live until the
// program ends. Every skeleton of a kind receives the same controller, so altering a returned one
// would affect them all.
eng::ControllerPtr skeletonController(int kind) {
    // The bow raises Attack1, every other weapon OnAttack.
    static const eng::ControllerPtr bow = build(kLongRange);
    static const eng::ControllerPtr blade = build(kMelee);
    static const eng::ControllerPtr backStab = buildBackStab();
    static const eng::ControllerPtr bomber = buildBomber();
    switch (kind) {
    case kLongRange: return bow;
    case kBackStab: return backStab;
    case kBlast: return bomber;
    // Takes kMelee and also any value not listed above, so an unknown kind still gets a working
    // controller.
    default: return blade;
    }
}

} // namespace content::monsters
