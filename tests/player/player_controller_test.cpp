/*
 * Runs the hero's controller in a small scene and checks his targeting, animation choice, attack
 * charge and skill, upgrade levels, movement, start places and replacement. A test makes the hero,
 * places tagged objects at an angle and distance from his eye, and then either steps frames or
 * calls a method such as Look or OnMove directly. Results are read from his public fields, the
 * animator's parameters and the manager and panels he shares with the fixture. Saved levels, input
 * and the at-home flag are shared state too, so tests set them before the step or call that reads
 * them.
 */
#include "HeroFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <random>
#include <vector>

using namespace herotest;

namespace {

// One swing whose event raises the attack start in its first frame.
eng::ControllerPtr swingController() {
    // The clip lasts 10 s and does not loop, so the event at 0.001 s passes once, in the first
    // frame, and the animator is still in "Swing" when the test looks at it.
    auto clip = std::make_shared<eng::AnimationClip>("swing", 10.0f, false);
    clip->event(0.001f, "Attack1start", "start");
    auto c = std::make_shared<eng::AnimatorController>("swing");
    // The parameters the hero writes are declared so that the test can read them back. There are
    // no transitions, so none of them can take the animator out of "Swing".
    for (const char* b : {"Idle", "Run", "Attack2", "RunAttack2", "Attack3"}) c->addBool(b);
    c->addFloat("AttackSpeed").addFloat("RunAttackSpeed");
    c->addState("Swing", clip);
    return c;
}

// --- target fan --------------------------------------------------------------------------

TEST_F(HeroTest, TargetFanReachesSixtyFiveDegreesAndTwoUnits) {
    // Angles are in degrees from the eye's forward direction, negative to the left. The targets
    // are balls of radius 0.015, small enough to mark the edge. At 1.5 away and half a degree off
    // the 65 degree ray the centre is 0.013 from it, a hit; at 0.8 degrees it is 0.021, a miss.
    // For the reach, a ball at 1.95 starts at 1.935 and one at 2.05 at 2.035, on either side of 2.
    struct Case {
        const char* tag;
        float angle, distance;
        int layer;
        bool found;
        bool enemy;
    } cases[] = {
        {"Enemy", 0.0f, 1.5f, 0, true, true},
        {"Enemy_1", 30.0f, 1.5f, 0, true, true},
        {"Enemy", 64.5f, 1.5f, 0, true, true},    // just inside the widest ray pair
        {"Enemy", -64.5f, 1.5f, 0, true, true},
        {"Enemy", 65.8f, 1.5f, 0, false, false},  // just outside
        {"Enemy", -65.8f, 1.5f, 0, false, false},
        {"Enemy", 90.0f, 1.0f, 0, false, false},
        {"Tree", 0.0f, 1.95f, 0, true, false},    // reach is 2
        {"Tree", 0.0f, 2.05f, 0, false, false},
        {"Tree", 0.0f, 2.5f, 0, false, false},
        {"Ground", 0.0f, 1.0f, 0, false, false},  // other tags are not targets
        {"Enemy", 0.0f, 1.0f, 10, false, false},  // layer 10 is looked through
    };
    makeHero();
    step();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.angle) + "° " + std::to_string(c.distance));
        GameObject* t = target(c.tag, fromEye(c.angle, c.distance), 0.015f, c.layer);
        // Cleared before each look, since a true left by the previous case would hide a look that
        // failed to set it.
        hero->IsEnemy = false;
        EXPECT_EQ(hero->Look(hero->eay), c.found);
        EXPECT_EQ(hero->IsEnemy, c.enemy);
        // The old target is removed and a frame is run before the next case, so it cannot answer
        // for the next target.
        scene().destroy(t);
        step();
    }
}

TEST_F(HeroTest, TargetFanTriesTheLeftRayFirstAndStopsAtTheFirstHit) {
    makeHero(Vec3(0), 90.0f);  // facing +x: the fan turns with the eye
    step();
    // Both stand at the same distance and the same angle from the middle, so nothing but the order
    // of the rays can decide between them.
    target("Tree", fromEye(-10.0f, 1.2f), 0.05f);
    target("Enemy", fromEye(10.0f, 1.2f), 0.05f);
    EXPECT_TRUE(hero->Look(hero->eay));
    EXPECT_FALSE(hero->IsEnemy) << "the tree on the left is found before the monster on the right";

    // A wall in front hides the monster behind it: only the first collider on a ray counts.
    target("Wall", fromEye(0.0f, 0.6f), 0.3f);
    target("Enemy", fromEye(0.0f, 1.5f), 0.05f);
    hero->IsEnemy = false;
    // The tree and the monster at 10 degrees to either side are still there, and the side rays
    // would find them. With 0 ray pairs the question is about the wall alone, which covers 0.3 to
    // 0.9 in front of the monster at 1.5.
    hero->lookAccurate = 0;  // the straight ray alone
    EXPECT_FALSE(hero->Look(hero->eay));
}

// The fan casts only the rays that can change its answer; what it answers must be what casting
// every ray in order answers. Scenes of mixed volumes around the eye, some of them triggers,
// some blockers in front of targets, some moving between looks.
struct FanScene {
    // One random scene. The name ends up in the test's name, and the spread is the largest
    // distance from the eye at which a volume is first placed.
    const char* name;
    unsigned seed;
    int volumes;
    float spread;  // of the volumes around the eye
};

class TargetFanExactness : public HeroTest, public ::testing::WithParamInterface<FanScene> {};

TEST_P(TargetFanExactness, AnswersWhatCastingEveryRayAnswers) {
    const FanScene& p = GetParam();
    makeHero(Vec3(0), 30.0f);
    step();
    // A fixed seed makes a failure repeatable. The generator's sequence is set by the standard,
    // but the distributions and the order in which function arguments are evaluated are not, so
    // another compiler or library may build a different scene from the same seed.
    std::mt19937 rng(p.seed);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const char* tags[] = {"Enemy", "Enemy_1", "Tree", "TreeAds", "Wall", "Untagged"};
    std::vector<GameObject*> volumes;
    for (int i = 0; i < p.volumes; ++i) {
        GameObject* g = scene().createObject("Volume");
        g->setTag(tags[std::uniform_int_distribution<int>(0, 5)(rng)]);
        // About one volume in ten goes on layer 10, which the rays must pass through whatever its
        // tag is.
        g->setLayer(std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 10 : 0);
        g->transform().setPosition(fromEye(uniform(-180.0f, 180.0f), uniform(0.2f, p.spread)) +
                                   Vec3(0, uniform(-0.6f, 0.6f), 0));
        g->transform().setEulerAngles(Vec3(0, uniform(0.0f, 360.0f), 0));
        switch (i % 3) {
        case 0: g->addComponent<eng::SphereCollider>(uniform(0.01f, 0.3f)); break;
        case 1: g->addComponent<eng::BoxCollider>(Vec3(uniform(0.02f, 0.6f), uniform(0.1f, 1.0f), uniform(0.02f, 0.6f))); break;
        default: g->addComponent<eng::CapsuleCollider>(uniform(0.02f, 0.2f), uniform(0.5f, 1.5f)); break;
        }
        // Every fifth volume is a trigger. Because 3 and 5 share no factor, triggers come in all
        // three shapes: index 4 is a box, 9 a sphere and 14 a capsule.
        if (i % 5 == 4) g->getComponent<eng::Collider>()->setTrigger(true);
        volumes.push_back(g);
    }
    // The first look comes after a frame, so all the new colliders have taken part in one.
    step();

    // Every ray in fan order; the first whose first hit is a target decides.
    struct Answer {
        // All that a look can change: its return value, the enemy flag and the attack speed.
        bool found = false;
        bool enemy = false;
        float speed = 0.0f;
    };
    auto everyRay = [&]() {
        // Starts from the hero's present values, because a look that finds nothing has to leave
        // both as they were.
        Answer a{false, hero->IsEnemy, hero->speed};
        std::vector<float> angles{0.0f};
        // The order matters as much as the angles: straight ahead, then one step left, one step
        // right, two steps left and so on. A nearer target on a later ray loses to a farther one
        // on an earlier ray.
        for (int i = 1; i <= hero->lookAccurate; ++i)
            for (float sign : {-1.0f, 1.0f}) angles.push_back(sign * PlayerController::kRayStepDegrees * static_cast<float>(i));
        for (float angle : angles) {
            eng::RaycastHit hit;
            const Vec3 dir = eng::angleAxis(angle, Vec3(0, 1, 0)) * hero->eay->forward();
            if (!eng::Physics::raycast(hero->eay->position(), dir, &hit, PlayerController::kRayLength, PlayerController::kRayMask))
                continue;
            // A first hit with some other tag blocks this ray only; the loop goes on to the next
            // one.
            const GameObject* g = hit.gameObject();
            if (g->compareTag("Enemy") || g->compareTag("Enemy_1")) return Answer{true, true, a.speed};
            if (g->compareTag("Tree")) return Answer{true, false, a.speed};
            // This tag counts as found but leaves the enemy flag alone, so the flag from before
            // the look is the expected answer.
            if (g->compareTag("TreeAds")) return Answer{true, a.enemy, 5.0f};  // standing: "AttackSpeed" 5
        }
        return a;
    };
    int found = 0;
    for (int look = 0; look < 12; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        // Alternates the flag the look starts with, so that both a value wrongly kept and a value
        // wrongly overwritten show up.
        hero->IsEnemy = look % 2 == 0;
        hero->speed = 0.0f;
        const Answer want = everyRay();
        // The slow version only reads the hero, but both starting values are set again so that
        // Look plainly begins from the same state.
        hero->speed = 0.0f;
        hero->IsEnemy = look % 2 == 0;
        const bool got = hero->Look(hero->eay);
        EXPECT_EQ(got, want.found);
        EXPECT_EQ(hero->IsEnemy, want.enemy);
        EXPECT_EQ(hero->speed, want.speed);
        found += got;
        // Turn the hero and move a few volumes before the next look.
        hero->transform().setEulerAngles(Vec3(0, 30.0f + 31.0f * static_cast<float>(look + 1), 0));
        for (int k = 0; k < 3 && !volumes.empty(); ++k) {
            GameObject* g = volumes[std::uniform_int_distribution<size_t>(0, volumes.size() - 1)(rng)];
            // The volumes land within 70 degrees of his new forward direction, near the edges of
            // the fan. No frame runs before the next look, so the rays must see positions that
            // have only just been set.
            g->transform().setPosition(fromEye(uniform(-70.0f, 70.0f), uniform(0.3f, 2.2f)));
        }
    }
    // Two versions that never find anything would also agree. This guards against that, except in
    // the thinly filled scenes, where finding nothing is a fair result.
    if (p.volumes >= 20) {
        EXPECT_GT(found, 0) << "a dense scene should give the fan something to find";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TargetFanExactness,
                         ::testing::Values(FanScene{"Sparse", 1, 4, 3.0f}, FanScene{"Ring", 2, 12, 2.5f},
                                           FanScene{"Dense", 3, 40, 2.2f}, FanScene{"Crowd", 4, 80, 2.0f},
                                           FanScene{"Far", 5, 30, 6.0f}, FanScene{"Tight", 6, 25, 1.0f},
                                           FanScene{"Mixed", 7, 60, 3.0f}, FanScene{"Thin", 8, 50, 2.4f}),
                         [](const ::testing::TestParamInfo<FanScene>& i) { return std::string(i.param.name); });

// Sets up standing and running, with and without a target, and after each frame checks that the
// fitting animator flag is on and that the one it replaces is off.
TEST_F(HeroTest, AnimationChoiceAfterTheFrame) {
    makeHero();
    step();
    eng::Animator* a = anim();
    step();
    EXPECT_TRUE(a->getBool("Idle"));
    EXPECT_FALSE(a->getBool("Run"));

    // Set by hand with no stick held, so the choice of animation is tested without him walking
    // away from the target placed below.
    hero->IsMove = true;
    step();
    EXPECT_TRUE(a->getBool("Run"));
    EXPECT_FALSE(a->getBool("Idle"));

    GameObject* tree = target("Tree", fromEye(0.0f, 1.2f), 0.1f);
    step();
    EXPECT_TRUE(a->getBool("RunAttack2"));
    EXPECT_FALSE(a->getBool("Attack2"));
    EXPECT_FALSE(a->getBool("Run"));
    hero->IsMove = false;
    step();
    EXPECT_TRUE(a->getBool("Attack2"));
    EXPECT_FALSE(a->getBool("RunAttack2"));
    scene().destroy(tree);
    // One frame takes the tree away and another lets him look again and choose.
    step(2);
    EXPECT_TRUE(a->getBool("Idle"));
    EXPECT_FALSE(a->getBool("Attack2"));
}

TEST_F(HeroTest, AttackSpeedsKeepTheLastValueWhileATargetIsFound) {
    makeHero();
    step();
    eng::Animator* a = anim();
    // Running past nothing writes the ordinary running speed...
    hero->IsMove = true;
    step();
    EXPECT_FLOAT_EQ(a->getFloat("RunAttackSpeed"), 1.3f);
    // ...which an ordinary target leaves as it is.
    a->setFloat("RunAttackSpeed", 9.0f);
    GameObject* tree = target("Tree", fromEye(0.0f, 1.2f), 0.1f);
    step();
    EXPECT_FLOAT_EQ(a->getFloat("RunAttackSpeed"), 9.0f);
    scene().destroy(tree);
    step();

    // This tag sets a faster speed than usual: 2.6 in place of 1.3 on the run, and 5 in place of
    // 2.4 standing. The chosen value is also kept in the hero's speed field.
    struct Case {
        bool moving;
        const char* parameter;
        float value;
    } ads[] = {{true, "RunAttackSpeed", 2.6f}, {false, "AttackSpeed", 5.0f}};
    GameObject* adTree = target("TreeAds", fromEye(0.0f, 1.2f), 0.1f);
    for (const auto& c : ads) {
        hero->IsMove = c.moving;
        step();
        EXPECT_FLOAT_EQ(a->getFloat(c.parameter), c.value) << c.parameter;
        EXPECT_FLOAT_EQ(hero->speed, c.value);
    }
    scene().destroy(adTree);
    hero->IsMove = false;
    // With the target gone and the hero standing, the ordinary speed has to come back and replace
    // the 5 left by the last case.
    step(2);
    EXPECT_FLOAT_EQ(a->getFloat("AttackSpeed"), 2.4f);
}

// --- attack events and the skill ---------------------------------------------------------

TEST_F(HeroTest, SwingEventsSwitchTheWeaponAndEnemyAttacksCharge) {
    makeHero();
    step();
    WeaponDamage* wd = hero->WeaponController->gameObject().getComponent<WeaponDamage>();
    hero->Attack1start("begin");
    EXPECT_FALSE(hero->WeaponController->enabled()) << "only the text \"start\" starts a swing";
    hero->IsEnemy = false;
    hero->Attack1start("start");
    EXPECT_TRUE(hero->WeaponController->enabled());
    EXPECT_TRUE(wd->AttackEffect->activeSelf());
    EXPECT_FALSE(hero->isPlay) << "chopping trees never charges the skill";
    EXPECT_EQ(hero->SkillNumber, 0.0f);
    // As with the start, another text is ignored, so the weapon stays on until "end" arrives.
    hero->Attackend("stop");
    EXPECT_TRUE(hero->WeaponController->enabled());
    hero->Attackend("end");
    EXPECT_FALSE(hero->WeaponController->enabled());
    EXPECT_FALSE(wd->AttackEffect->activeSelf());

    // Each enemy attack adds 1; the charge decays by 0.3 per second.
    for (int i = 0; i < 7; ++i) {
        hero->IsEnemy = true;
        hero->Attack1start("start");
        hero->Attackend("end");
        run(0.5);
    }
    EXPECT_TRUE(hero->isPlay);
    // Seven attacks half a second apart add 7, and 3.5 s of decay take 1.05, which leaves 5.95.
    // Slow attacks can therefore stay below the charge that fires the skill.
    EXPECT_NEAR(hero->SkillNumber, 7.0f - 0.3f * 3.5f, 0.02f);
    EXPECT_FALSE(hero->IsSkillEnd) << "seven attacks are not enough";
}

TEST_F(HeroTest, ChargeDecaysToEmptyAndHidesTheBar) {
    makeHero();
    gm->SkillProgress = hidden("SkillProgress");
    step();
    hero->IsEnemy = true;
    hero->Attack1start("start");
    step();
    EXPECT_TRUE(gm->SkillProgress->activeSelf());
    run(1.0 / 0.3 + 0.1);  // one attack decays within 3.3 s
    // Exactly zero, not nearly: the decay must stop at empty and not run below it.
    EXPECT_EQ(hero->SkillNumber, 0.0f);
    EXPECT_FALSE(gm->SkillProgress->activeSelf());
}

class SkillTest : public HeroTest {
protected:
    // With frames of 0.02 s the numbers come out even: one frame of decay is 0.006, and 4.5 s are
    // 225 frames.
    float frameSeconds() const override { return 0.02f; }
};

TEST_F(SkillTest, TheEighthEnemyAttackFiresTheSkillWhichLastsFourAndAHalfSeconds) {
    makeHero();
    gm->SkillProgress = hidden("SkillProgress");
    GameObject* canvas = scene().createObject("Canvas");
    GameObject* barObj = scene().createObject("bar", &canvas->transform());
    GameObject* endObj = scene().createObject("barEnd", &canvas->transform());
    endObj->setActive(false);
    gm->bar = barObj->addComponent<eng::ui::Image>();
    gm->barEnd = endObj->addComponent<eng::ui::Image>();
    step();
    eng::Animator* a = anim();

    // Seven attacks so far; the eighth comes from the swing clip's event, after the frame's
    // updates (and their decay), in the frame the skill must fire.
    hero->IsEnemy = true;
    for (int i = 0; i < 7; ++i) hero->Attack1start("start");
    // The frame takes 0.006 off 7.006 and leaves 7, and the clip's event then adds 1 to reach 8.
    // Without the extra 0.006 the charge would end at 7.994 and the skill would not fire.
    hero->SkillNumber = 7.0f + 0.3f * 0.02f;  // what one frame of decay takes
    // The swing controller goes in after the charge is set, so the next step plays the event
    // exactly once, after the hero's own update.
    a->setController(swingController());
    a->play("Swing", 0.0f);
    step();
    EXPECT_TRUE(a->isInState("Swing"));
    EXPECT_TRUE(hero->IsSkillEnd);
    EXPECT_TRUE(a->getBool("Attack3"));
    EXPECT_FALSE(a->getBool("Idle"));
    EXPECT_TRUE(hero->WeaponController->enabled()) << "the weapon stays on while he spins";
    EXPECT_TRUE(hero->SurroundEffect->activeSelf());
    step();  // the drain bar takes over from the next frame
    EXPECT_TRUE(gm->barEnd->gameObject().activeSelf());
    EXPECT_FALSE(gm->bar->gameObject().activeSelf());

    // No targeting during the skill, even with a monster in front.
    target("Enemy", fromEye(0.0f, 1.0f), 0.1f);
    // Starts at 1 because the step above has already used one frame of the skill. The limit of
    // 1000 frames ends the loop if the skill never does.
    int frames = 1;
    while (hero->IsSkillEnd && frames < 1000) {
        step();
        ++frames;
        // Asked again after the step, because in the frame that ends the skill he may already be
        // aiming at the monster.
        if (hero->IsSkillEnd) {
            EXPECT_FALSE(a->getBool("Attack2"));
        }
    }
    // 4.5 s of the 5 s drain at 0.02 s per frame.
    EXPECT_NEAR(frames * 0.02f, 4.5f, 0.021f);
    EXPECT_EQ(hero->SkillNumber, 0.0f);
    EXPECT_FALSE(hero->isPlay);
    // The drain bar is filled up again when it is hidden, so it starts full at the next skill.
    EXPECT_FLOAT_EQ(gm->barEnd->fillAmount(), 1.0f);
    EXPECT_TRUE(gm->bar->gameObject().activeSelf());
    EXPECT_FALSE(gm->barEnd->gameObject().activeSelf());
    EXPECT_FALSE(gm->SkillProgress->activeSelf());
    step();
    EXPECT_TRUE(a->getBool("Attack2")) << "targeting resumes after the skill";
}

TEST_F(HeroTest, VictoryEndsTheChargeAndShowsTheWinPanelAfterThreeSeconds) {
    makeHero();
    ui->WinPanel = hidden("WinPanel");
    step();
    hero->IsEnemy = true;
    hero->Attack1start("start");
    gm->IsWin = true;
    // Raised by hand so that the check at the end can see that the hero lowers it again.
    anim()->setBool("Tiao", true);
    const Vec3 before = hero->transform().position();
    hero->OnMove(eng::Vec2(0, 1));
    EXPECT_FALSE(hero->IsMove) << "no movement during the victory pose";
    step();
    EXPECT_EQ(hero->SkillNumber, 0.0f);
    EXPECT_FALSE(hero->isPlay);
    // With the single step before it this stays just under 3 s, and the 0.2 s that follow go just
    // past it, so the delay is pinned from both sides.
    run(2.9);
    EXPECT_FALSE(ui->WinPanel->activeSelf());
    run(0.2);
    EXPECT_TRUE(ui->WinPanel->activeSelf());
    EXPECT_FALSE(gm->IsWin);
    EXPECT_FALSE(anim()->getBool("Tiao"));
    // The countdown is wound back to its full length, ready for another victory.
    EXPECT_FLOAT_EQ(hero->WinTime, 3.0f);
    EXPECT_TRUE(near(hero->transform().position(), before));
}

// --- hit points and damage ----------------------------------------------------------------

TEST_F(HeroTest, HitPointsAndDamageFollowTheUpgradeLevels) {
    // Damage is 25 plus 50 for each arms level, and hit points are 300 plus 200 for each shield
    // level: levels 3 and 2 give 175 and 700. The cases go down as well as up, so a version that
    // added to the previous values would fail.
    struct Case {
        int arms, shield;
        float damage, hp;
    } cases[] = {{0, 0, 25, 300}, {3, 2, 175, 700}, {1, 0, 75, 300}, {0, 5, 25, 1300}};
    makeHero();
    step();
    Health* health = hero->gameObject().getComponent<Health>();
    WeaponDamage* wd = hero->WeaponController->gameObject().getComponent<WeaponDamage>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.arms) + "/" + std::to_string(c.shield));
        PlayeData::SetArms(c.arms);
        PlayeData::SetShield(c.shield);
        // An upgrade also fills him up: current hit points, maximum and total_power all end at the
        // new figure.
        hero->UpHpAttack();
        EXPECT_FLOAT_EQ(hero->AttackNumber, c.damage);
        EXPECT_FLOAT_EQ(wd->AttackNum, c.damage);
        EXPECT_FLOAT_EQ(hero->HpNumber, c.hp);
        EXPECT_FLOAT_EQ(health->Hp, c.hp);
        EXPECT_FLOAT_EQ(health->MaxHp, c.hp);
        EXPECT_FLOAT_EQ(health->total_power, c.hp);
    }
}

TEST_F(HeroTest, WakeUpAppliesTheSavedLevels) {
    // The levels are saved before he is made and no frame is stepped afterwards, so they have to
    // be applied while he is being created.
    PlayeData::SetArms(3);
    PlayeData::SetShield(2);
    makeHero();
    EXPECT_FLOAT_EQ(hero->gameObject().getComponent<Health>()->Hp, 700.0f);
    EXPECT_FLOAT_EQ(hero->WeaponController->gameObject().getComponent<WeaponDamage>()->AttackNum, 175.0f);
}

// --- movement -----------------------------------------------------------------------------

TEST_F(HeroTest, EachJoystickReportMovesATenthAndTurnsTheHero) {
    makeHero();
    step();
    eng::Input::instance().injectKey(eng::Key::D, true);  // right: +x
    // One frame passes before counting starts, so the key press has already reached the joystick.
    step();
    const long long before = joystick->reportCount();
    const float x0 = hero->transform().position().x;
    run(1.0);
    const long long reports = joystick->reportCount() - before;
    // The distance is compared with the number of reports and not with time, because he moves 0.1
    // per report. A second brings about 60 reports, which is 6 units.
    EXPECT_NEAR(hero->transform().position().x - x0, 0.1f * static_cast<float>(reports), 1e-3f);
    EXPECT_NEAR(static_cast<double>(reports), 60.0, 1.0);
    EXPECT_TRUE(hero->IsMove);
    EXPECT_TRUE(near(hero->transform().forward(), Vec3(1, 0, 0)));
    eng::Input::instance().injectKey(eng::Key::D, false);
    step();
    EXPECT_FALSE(hero->IsMove);
}

TEST_F(HeroTest, DirectionFollowsTheCameraYaw) {
    makeHero();
    // The camera is pitched as well as turned. If the pitch were not taken out, he would cover
    // only 0.1 * cos 30, about 0.087, along the ground.
    camera->transform().setEulerAngles(Vec3(30, 90, 0));  // looking along +x, pitched down
    step();
    hero->Move(0.0f, 1.0f);  // stick forward: the camera's forward on the ground
    EXPECT_TRUE(near(hero->transform().position(), Vec3(0.1f, 0, 0)));
    EXPECT_TRUE(near(hero->transform().forward(), Vec3(0, 0, 1))) << "he faces the stick in world axes";
}

TEST_F(HeroTest, HeroCannotWalkThroughABuilding) {
    makeHero();
    GameObject* house = scene().createObject("Building");
    house->transform().setPosition(Vec3(0, 1.5f, 3.0f));
    house->addComponent<eng::BoxCollider>(Vec3(4, 3, 2));  // front face at z = 2
    step();
    eng::Input::instance().injectKey(eng::Key::W, true);
    run(3.0);  // 18 units' worth of reports
    const Vec3 at = hero->transform().position();
    // His body keeps its centre 0.35 from the wall, so he stops at about z = 1.65, with 0.02
    // allowed for contact.
    EXPECT_LT(at.z, 2.0f - 0.35f + 0.02f) << "stopped at the wall";
    EXPECT_GT(at.z, 1.5f) << "but walked up to it";
    // Diagonal reports slide him along the wall and past its corner, never into it.
    eng::Input::instance().injectKey(eng::Key::D, true);
    for (int i = 0; i < 120; ++i) {
        step();
        const Vec3 p = hero->transform().position();
        // The limit on z holds while he is still in front of the wall. Near the corner at x = 2 he
        // may begin to pass it, so those frames are left out.
        if (p.x < 2.0f - 0.36f) {
            EXPECT_LT(p.z, 1.67f) << "frame " << i;
        }
    }
    EXPECT_GT(hero->transform().position().x, 2.0f);
    EXPECT_GT(hero->transform().position().z, 2.0f) << "and on beside the building";
}

TEST_F(HeroTest, MovementIsSuspendedByGuideFlightsPortalsAndZeroReports) {
    makeHero();
    step();
    struct Case {
        bool guide, portal;
        eng::Vec2 report;
        bool moves;
    } cases[] = {
        {false, false, {0, 1}, true},
        {true, false, {0, 1}, false},
        {false, true, {0, 1}, false},
        {false, false, {0, 0}, false},
    };
    for (const auto& c : cases) {
        gm->IsGuideMove = c.guide;
        gm->IsLevelMove = c.portal;
        // Cleared in every case, so the check below sees this report setting it. It must be set
        // even for a zero report, although he then stays where he is.
        hero->IsMove = false;
        const Vec3 before = hero->transform().position();
        hero->OnMove(c.report);
        EXPECT_TRUE(hero->IsMove) << "the stick is held either way";
        EXPECT_EQ(!near(hero->transform().position(), before), c.moves);
    }
}

// --- start places, logs, flash ------------------------------------------------------------

TEST_F(HeroTest, StartPlacesSetWhetherTheHeroIsAtHome) {
    makeHero();
    step();
    // The build stage matters for type 3: stage 5 puts him at the same home spot as type 2, and
    // stage 6 at another one. Type 1 is the place away from home.
    struct Case {
        int stage, type;
        Vec3 at;
        bool home;
    } cases[] = {{0, 1, {0, 0, -200}, false}, {5, 3, {-18, 0, -11.11f}, true},
                 {6, 3, {-3.5f, 0, -13.7f}, true}, {0, 2, {-18, 0, -11.11f}, true}};
    for (const auto& c : cases) {
        PlayeData::SetBuildStage(c.stage);
        // Set to the opposite of what is expected, so the check passes only if StartLocation
        // really writes the flag.
        AtHome::IsBrush = !c.home;
        hero->StartLocation(c.type);
        EXPECT_TRUE(near(hero->transform().position(), c.at));
        EXPECT_EQ(AtHome::IsBrush, c.home) << "type " << c.type;
    }
}

TEST_F(HeroTest, TouchingAPropFlashesForASecond) {
    makeHero();
    step();
    GameObject* prop = scene().createObject("coin");
    prop->setTag("Prop");
    prop->transform().setPosition(Vec3(0, 0.5f, 0));
    prop->addComponent<eng::SphereCollider>(0.5f)->setTrigger(true);
    step(2);
    EXPECT_TRUE(hero->CollisionEffect->activeSelf());
    // The prop is taken away so that it cannot touch him again and restart the flash while it runs
    // out.
    scene().destroy(prop);
    run(1.1);
    EXPECT_FALSE(hero->CollisionEffect->activeSelf());
    // The timer is back at its full second, ready for the next prop.
    EXPECT_FLOAT_EQ(hero->EffectTime, 1.0f);
}

// There may be one hero at a time, held in _instance. A second one made while the first lives must
// give way, but one made while the first is being destroyed must take its place.
TEST_F(HeroTest, ASecondHeroRemovesItselfAndAReplacementTakesOver) {
    PlayerController* first = makeHero();
    step();
    makeHero();
    step();
    EXPECT_EQ(PlayerController::_instance.get(), first);
    // The death panel destroys the old hero and creates the new one in the same frame.
    scene().destroy(&first->gameObject());
    PlayerController* second = makeHero();
    // Checked before any frame has run, when the old hero has been marked for removal in this same
    // frame. The newcomer must not take him for a living rival and remove itself.
    EXPECT_EQ(PlayerController::_instance.get(), second);
    step();
    // Checked again after the frame, because the old hero's own removal must not clear an instance
    // that now belongs to his successor.
    EXPECT_TRUE(PlayerController::_instance);
    EXPECT_FALSE(second->gameObject().destroyed());
}

} // namespace
