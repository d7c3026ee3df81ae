// Contacts, ray casts and bodies of the physics layer, driven through real scenes.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace eng;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// At this step 50 frames make one simulated second, which the force and falling tests count on.
constexpr float kStep = 0.02f;  // one frame = one fixed step

// Writes every contact callback as "<self>:<kind>:<other object>" into a shared log.
class ContactLog : public Component {
public:
    // Listeners given the same vector write into one sequence, so the order of lines across
    // objects is the order in which the callbacks ran.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
    void onTriggerEnter(Collider& o) override { add("tEnter", o); }
    void onTriggerStay(Collider& o) override { add("tStay", o); }
    void onTriggerExit(Collider& o) override { add("tExit", o); }
    void onCollisionEnter(const Collision& c) override {
        add("cEnter", *c.collider);
        // Taken at the enter and not refreshed by stays, so a test reads the first touch, not the
        // resting state.
        lastContacts = c.contacts.size();
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    }
    void onCollisionStay(const Collision& c) override { add("cStay", *c.collider); }
    void onCollisionExit(const Collision& c) override { add("cExit", *c.collider); }
    size_t lastContacts = 0;
    Vec3 lastNormal{0.0f};
    std::string lastOtherTag;

private:
    // Reads the tag and name through the other collider at the moment of the call. In an exit
    // caused by destruction, that object therefore still has to be intact.
    void add(const char* kind, Collider& o) {
        lastOtherTag = o.tag();
        log_->push_back(gameObject().name() + ":" + kind + ":" + o.gameObject().name());
    }
    std::vector<std::string>* log_;
};

// Keeps the first of each stay line between enters and exits, so sequences read as
// enter, stay, exit.
std::vector<std::string> squeezeStays(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    // Holds the stay lines already kept since the last enter or exit. Lines from different
    // listeners differ, so one stay per listener survives: enter, stay, stay, exit shrinks to
    // enter, stay, exit. The match is on the text Stay, so an object name containing it would be
    // mistaken for one.
    std::vector<std::string> seen;
    for (const auto& l : log) {
        if (l.find("Stay") == std::string::npos) {
            // Forgetting here lets a stay show again after the contact has ended and begun anew.
            seen.clear();
            out.push_back(l);
        } else if (std::find(seen.begin(), seen.end(), l) == seen.end()) {
            seen.push_back(l);
            out.push_back(l);
        }
    }
    return out;
}

struct Physics_ : ::testing::Test {
    Physics_() { scene.makeCurrent(); }  // the static ray and overlap fronts ask the current scene
    Scene scene;
    std::vector<std::string> log;

    // Adds no Rigidbody, so a box alone is static; contact tests pair it with something that has a
    // body, or add one to it.
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject* g = scene.createObject(name);
        g->transform().setPosition(pos);
        g->addComponent<BoxCollider>(size)->setTrigger(trigger);
        return g;
    }
    // A sphere with a body. Kinematic ones go where the test puts them; the others are moved by
    // the simulation, without gravity unless asked for.
    GameObject* ball(const std::string& name, Vec3 pos, float radius, bool kinematic, bool gravity = false) {
        GameObject* g = scene.createObject(name);
        g->transform().setPosition(pos);
        g->addComponent<SphereCollider>(radius);
        auto* rb = g->addComponent<Rigidbody>();
        rb->setKinematic(kinematic);
        rb->setUseGravity(gravity);
        return g;
    }
    ContactLog* listen(GameObject* g) { return g->addComponent<ContactLog>(&log); }
    void frames(int n) { scene.runFrames(n, kStep); }
};

using PhysicsContacts = Physics_;

// --- contact sequences --------------------------------------------------------------------

TEST_F(PhysicsContacts, KinematicBodyPassingThroughTriggerEntersStaysAndExitsOnBothSides) {
    // Created before the hero, which is why its line comes first in each pair of callbacks.
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* hero = ball("hero", {-3, 0, 0}, 0.5f, true);
    listen(zone);
    listen(hero);
    // Moves from x = -3 to 2.9 in steps of 0.1, stepping once per position so that no part of the
    // crossing is skipped.
    for (int i = 0; i < 60; ++i) {
        hero->transform().setPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    EXPECT_THAT(squeezeStays(log), ElementsAre("zone:tEnter:hero", "hero:tEnter:zone", "zone:tStay:hero",
                                               "hero:tStay:zone", "zone:tExit:hero", "hero:tExit:zone"));
    // Entering at x = -1.5 (touching) and leaving at x = 1.5: the stay lasts while they overlap.
    long stays = std::count(log.begin(), log.end(), std::string("zone:tStay:hero"));
    // Positions -1.5 to 1.5 make 31 frames, the first of which reports the enter, so about 30
    // stays. The range leaves room for rounding where the shapes barely touch.
    EXPECT_GE(stays, 25);
    EXPECT_LE(stays, 31);
}

TEST_F(PhysicsContacts, StaticCollidersWithoutBodiesNeverReportEachOther) {
    // The two boxes overlap by 1.5 along x and one is a trigger, yet without a body on either side
    // no callback may come.
    box("a", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* b = box("b", {0.5f, 0, 0}, {2, 2, 2});
    listen(b);
    frames(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsContacts, FallingBodyCollidesWithGroundAndLeavesWhenLifted) {
    GameObject* ground = scene.createObject("ground");
    MeshCollider::addGroundPlane(*ground, 20, 20);
    ground->setTag("Ground");
    // The sphere starts 0.5 above its resting height. That fall takes about 0.32 s, or 16 frames,
    // and the rest of the 60 let it settle into stays.
    GameObject* crate = ball("crate", {0, 1.0f, 0}, 0.5f, false, true);
    ContactLog* cl = listen(crate);
    frames(60);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "crate:cEnter:ground");
    EXPECT_EQ(cl->lastOtherTag, "Ground");
    EXPECT_GE(cl->lastContacts, 1u);
    EXPECT_GT(cl->lastNormal.y, 0.9f);  // from the ground towards the crate
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(log.back(), "crate:cStay:ground");
    // Made kinematic so that gravity no longer moves it and the new position holds. The log is
    // cleared after the move, so what follows comes from a single step.
    crate->getComponent<Rigidbody>()->setKinematic(true);
    crate->transform().setPosition({0, 3, 0});
    log.clear();
    frames(1);
    EXPECT_THAT(log, ElementsAre("crate:cExit:ground"));
}

TEST_F(PhysicsContacts, EnablingOverAnOverlapEntersAndDisablingExits) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    listen(hero);
    auto* zc = zone->getComponent<BoxCollider>();
    // Switched off before the first step, so the overlap must go unnoticed until it is enabled.
    zc->setEnabled(false);
    frames(3);
    EXPECT_TRUE(log.empty());

    zc->setEnabled(true);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:zone"));

    log.clear();
    zc->setEnabled(false);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tExit:zone"));
    log.clear();
    frames(3);
    EXPECT_TRUE(log.empty());

    // Off and on again before the next step: the contact ends and begins again.
    zc->setEnabled(true);
    frames(1);
    log.clear();
    // No step runs between the two calls, so comparing states from step to step would show no
    // change; the exit and the new enter must be reported all the same.
    zc->setEnabled(false);
    zc->setEnabled(true);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tExit:zone", "hero:tEnter:zone"));
}

TEST_F(PhysicsContacts, CollidersMadeAndGoneBetweenStepsLeaveNothingBehind) {
    // Their pairs would be searched at the next sync; the objects are gone by then.
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    listen(hero);
    // Mixes triggers and solids, with and without a body. Every fourth box is switched off and
    // stays in the scene, 50 in all; the other 150 are destroyed.
    for (int i = 0; i < 200; ++i) {
        GameObject* flash = box("flash" + std::to_string(i), {0, 0, 0}, {1, 1, 1}, i % 2 == 0);
        if (i % 3 == 0) flash->addComponent<Rigidbody>()->setKinematic(true);
        if (i % 4 == 0) {
            flash->getComponent<BoxCollider>()->setEnabled(false);  // out of the world at once
        } else {
            scene.destroy(flash);
            scene.step(0.0f);  // a frame without a fixed step frees it
        }
    }
    box("stays", {0, 0, 0}, {1, 1, 1}, true);
    frames(1);
    // One line proves both halves: no stale pair from the 200 boxes is reported, and a new
    // collider in the same place is still found.
    EXPECT_THAT(log, ElementsAre("hero:tEnter:stays"));
}

TEST_F(PhysicsContacts, DeactivatingAnObjectOrItsParentEndsItsContacts) {
    GameObject* parent = scene.createObject("parent");
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // The zone is switched off through its parent below, so its own active flag is left alone
    // while its contact must end.
    zone->transform().setParent(&parent->transform());
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    listen(hero);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:zone"));
    log.clear();
    parent->setActive(false);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tExit:zone"));
    log.clear();
    frames(2);
    EXPECT_TRUE(log.empty());
    // Coming back over the same overlap counts as a new contact, so an enter is expected rather
    // than a stay.
    parent->setActive(true);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:zone"));
}

TEST_F(PhysicsContacts, DestroyingOneSideDeliversExitBeforeItsMemoryGoes) {
    GameObject* log1 = box("log", {0, 0, 0}, {1, 1, 1}, true);
    log1->setTag("Prop");
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    ContactLog* heroLog = listen(hero);
    frames(1);
    // Emptied so that the Prop read at the end must come from a callback made after the destroy
    // call.
    heroLog->lastOtherTag.clear();
    log.clear();
    // Destruction waits until the end of the frame, which is why one frame yields both a stay and
    // an exit.
    scene.destroy(log1);
    frames(1);  // the step still sees it; destruction at the end of the frame ends the contact
    EXPECT_THAT(squeezeStays(log), ElementsAre("hero:tStay:log", "hero:tExit:log"));
    EXPECT_EQ(heroLog->lastOtherTag, "Prop");
    log.clear();
    frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsContacts, DestroyingTheListenerDuringItsOwnCallbackIsSafe) {
    // The counter lives in the test because the component is gone by the time it is checked.
    struct SelfDestroy : Component {
        explicit SelfDestroy(int* n) : enters(n) {}
        int* enters;
        void onTriggerEnter(Collider&) override {
            ++*enters;
            scene().destroy(&gameObject());
        }
    };
    int enters = 0;
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // The zone was created first, so its callback requests the destruction before the hero's is
    // delivered. The hero must still get its enter and then the exit, in the same frame.
    zone->addComponent<SelfDestroy>(&enters);
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    listen(hero);
    frames(1);
    EXPECT_EQ(enters, 1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:zone", "hero:tExit:zone"));
    EXPECT_EQ(scene.find("zone"), nullptr);
}

TEST_F(PhysicsContacts, PairsAreDeliveredInCreationOrder) {
    // Three triggers created in a known order, all entered in the same step.
    GameObject* c = box("c", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* a = box("a", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* b = box("b", {0, 0, 0}, {2, 2, 2}, true);
    (void)a;
    (void)b;
    (void)c;
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    listen(hero);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:c", "hero:tEnter:a", "hero:tEnter:b"));
}

TEST_F(PhysicsContacts, ACrowdsThousandsOfPairsAreDeliveredInCreationOrder) {
    // Every pair of 70 sensing spheres at one place: 2,415 pairs, met in Bullet's own order.
    constexpr int kCount = 70;
    for (int i = 0; i < kCount; ++i) {
        // The offsets run from 0 to 0.06 while the radius is 0.5, so each sphere overlaps all the
        // others.
        GameObject* g = ball("s" + std::to_string(i), {0.01f * static_cast<float>(i % 7), 0, 0}, 0.5f, true);
        g->getComponent<SphereCollider>()->setTrigger(true);
        listen(g);
    }
    frames(1);
    // Pairs are ordered by the earlier object and then by the later one, and in each pair the
    // earlier one hears first. 70 * 69 / 2 = 2,415 pairs make 4,830 lines.
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i)
        for (int j = i + 1; j < kCount; ++j) {
            expected.push_back("s" + std::to_string(i) + ":tEnter:s" + std::to_string(j));
            expected.push_back("s" + std::to_string(j) + ":tEnter:s" + std::to_string(i));
        }
    EXPECT_EQ(log, expected);
}

// A component hears the contacts its own type or a base of it listens to.
class HeirOfALog : public ContactLog {
public:
    using ContactLog::ContactLog;
};

TEST_F(PhysicsContacts, ListenersInheritedFromABaseStillHear) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // The derived type declares no callbacks of its own, so the line can come only through the
    // inherited ones.
    zone->addComponent<HeirOfALog>(&log);
    ball("hero", {0, 0, 0}, 0.5f, true);
    frames(1);
    EXPECT_THAT(log, ElementsAre("zone:tEnter:hero"));
}

TEST_F(PhysicsContacts, ChildColliderFollowsMovingParentAndReportsToTheBodyObjectToo) {
    GameObject* hero = ball("hero", {-5, 0, 0}, 0.3f, true);
    GameObject* weapon = scene.createObject("weapon", &hero->transform());
    weapon->transform().setLocalPosition({0, 0, 1});
    // The weapon has a collider but no body and so belongs to the hero's, which is why the hero
    // hears of its contacts too.
    weapon->addComponent<BoxCollider>(Vec3(0.4f))->setTrigger(true);
    // Spans z from 0.75 to 1.25, out of reach of the hero's own sphere of radius 0.3 at z = 0. The
    // hero's line must therefore come from the weapon's touch.
    box("target", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
    listen(weapon);
    listen(hero);
    frames(1);
    EXPECT_TRUE(log.empty());
    hero->transform().setPosition({0, 0, 0});  // the parent moves; the child goes with it
    frames(1);
    EXPECT_THAT(log, ElementsAre("weapon:tEnter:target", "hero:tEnter:target"));
    // A body's own colliders never touch each other.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("weapon:tEnter:hero")), 0);
}

TEST_F(PhysicsContacts, IgnoredLayersDoNotTouch) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->setLayer(10);
    GameObject* hero = ball("hero", {0, 0, 0}, 0.5f, true);
    hero->setLayer(3);
    listen(hero);
    // Layers 3 and 10 are switched off for each other in a static setting, which is lifted again
    // below; the overlap already there must then be reported as an enter.
    Physics::ignoreLayerCollision(3, 10);
    frames(2);
    EXPECT_TRUE(log.empty());
    Physics::ignoreLayerCollision(3, 10, false);
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:tEnter:zone"));
}


TEST_F(PhysicsContacts, CentreSizeAndScaleShapeTheVolume) {
    GameObject* parent = scene.createObject("parent");
    parent->transform().setLocalScale(Vec3(2.0f));
    GameObject* g = scene.createObject("box", &parent->transform());
    g->transform().setLocalPosition({2, 0, 0});  // world x = 4
    auto* b = g->addComponent<BoxCollider>(Vec3(1, 1, 1), Vec3(0.5f, 0, 0));  // centre at world x = 5, 2 wide
    // Cast before any frame has run, so a new collider must be found without a step. The box is
    // centred at 5 and 2 wide, which puts its near face at 4.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // A local width of 2 under the parent's scale of 2 is 4 in the world; centred at 5, the near
    // face moves to 3.
    b->setSize({2, 1, 1});
    frames(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The scale acts on the child's offset, the collider's centre and its size alike: 2 + 0.5 =
    // 2.5, with faces at 1.5 and 3.5.
    parent->transform().setLocalScale(Vec3(1.0f));  // centre now at x = 2.5, 2 wide
    frames(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    Bounds bb = b->bounds();
    EXPECT_NEAR(bb.min.x, 1.5f, 1e-4f);
    EXPECT_NEAR(bb.max.x, 3.5f, 1e-4f);
}

TEST_F(PhysicsContacts, BodyWithOffsetShapeRestsWithItsObjectInPlace) {
    GameObject* ground = scene.createObject("ground");
    MeshCollider::addGroundPlane(*ground, 20, 20);
    GameObject* g = scene.createObject("crate");
    g->transform().setPosition({1, 3, 1});
    // The box reaches from 0 to 1 above the object's origin, so at rest the object itself must be
    // at height 0. Mixing up the shape's centre and the object's position would leave it 0.5 off.
    g->addComponent<BoxCollider>(Vec3(1, 1, 1), Vec3(0, 0.5f, 0));  // the object's origin is the crate's foot
    // Without the freeze the crate could tip, and the origin would no longer be its lowest point.
    g->addComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation);
    frames(100);
    EXPECT_NEAR(g->transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(g->transform().position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsContacts, SwitchingATriggerToSolidEndsOneContactKindAndBeginsTheOther) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // The sphere's lowest point is at 0.4, well inside the zone, whose top is at 1. Both kinds of
    // contact thus apply without moving anything.
    GameObject* hero = ball("hero", {0, 0.9f, 0}, 0.5f, true);
    listen(hero);
    frames(1);
    log.clear();
    zone->getComponent<BoxCollider>()->setTrigger(false);
    frames(1);
    // A kinematic body against a solid without a body still reports a collision, and the old kind
    // ends before the new one begins.
    EXPECT_THAT(log, ElementsAre("hero:tExit:zone", "hero:cEnter:zone"));
}

// --- ray casts ----------------------------------------------------------------------------

struct PhysicsRays : Physics_ {
    void SetUp() override {
        // Along +x from the origin: a trigger at 3, a solid on layer 8 at 5, a solid at 9.
        box("trigger", {3, 0, 0}, {1, 1, 1}, true);
        box("tree", {5, 0, 0}, {1, 1, 1})->setLayer(8);
        box("wall", {9, 0, 0}, {1, 1, 1})->setLayer(10);
    }
};

TEST_F(PhysicsRays, FirstHitHonoursLengthMaskAndTriggers) {
    struct Case {
        float length;
        int mask;
        QueryTriggerInteraction q;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    // Boxes 1 wide have their near faces at 2.5, 4.5 and 8.5, which gives the distances; lengths
    // 2.4 and 2.6 fall on either side of the first. Bit n of a mask selects layer n: -1025 is the
    // complement of 1024, which is bit 10.
    const Case cases[] = {
        {100, kAllLayers, QueryTriggerInteraction::UseGlobal, "trigger", 2.5f},
        {100, kAllLayers, QueryTriggerInteraction::Ignore, "tree", 4.5f},
        {2.4f, kAllLayers, QueryTriggerInteraction::UseGlobal, nullptr, 0},
        {2.6f, kAllLayers, QueryTriggerInteraction::UseGlobal, "trigger", 2.5f},
        {100, 1 << 8, QueryTriggerInteraction::UseGlobal, "tree", 4.5f},
        {100, -1025, QueryTriggerInteraction::Ignore, "tree", 4.5f},          // all but layer 10
        {100, 1 << 10, QueryTriggerInteraction::UseGlobal, "wall", 8.5f},
        {100, ~((1 << 0) | (1 << 8) | (1 << 10)), QueryTriggerInteraction::UseGlobal, nullptr, 0},
        {Physics::kInfinity, 1 << 10, QueryTriggerInteraction::UseGlobal, "wall", 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " mask " << c.mask);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come out in world units, not in
        // multiples of the vector.
        bool got = Physics::raycast({0, 0, 0}, {2, 0, 0}, &hit, c.length, c.mask, c.q);
        if (!c.expect) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        // The normal points back towards the ray's origin, out of the face that was hit.
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
}

TEST_F(PhysicsRays, AllHitsAreSortedByDistanceOncePerCollider) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.collider->gameObject().name());
        return n;
    };
    // Approached from the far side the order reverses.
    EXPECT_THAT(names(Physics::raycastAll({0, 0, 0}, {1, 0, 0})), ElementsAre("trigger", "tree", "wall"));
    EXPECT_THAT(names(Physics::raycastAll({12, 0, 0}, {-1, 0, 0})), ElementsAre("wall", "tree", "trigger"));
    // Length 6 reaches the near faces at 2.5 and 4.5 but not the wall's at 8.5.
    EXPECT_THAT(names(Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 6.0f)), ElementsAre("trigger", "tree"));
    EXPECT_THAT(names(Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100, 1 << 8)), ElementsAre("tree"));
    auto hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0});
    // Strictly less, so a collider listed twice at one distance would fail as well.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(PhysicsRays, DisabledAndInactiveCollidersAreNeverHit) {
    // Two ways out of the world, a disabled collider and an inactive object. No frame runs before
    // the ray, so both must act at once.
    scene.find("trigger")->getComponent<BoxCollider>()->setEnabled(false);
    scene.find("tree")->setActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {1, 0, 0}).size(), 1u);
}

TEST_F(PhysicsRays, MovedCollidersAreHitWhereTheyAreNow) {
    GameObject* tree = scene.find("tree");
    // Lets physics take in the tree's first position, so that the move below has to replace a
    // placement already known.
    frames(1);
    tree->transform().setPosition({5, 0, 4});
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, nullptr, 100, 1 << 8));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 4}, {1, 0, 0}, &hit, 100, 1 << 8));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Without an explicit sync the next frame sees the move too.
    tree->transform().setPosition({5, 0, -4});
    frames(1);
    ASSERT_TRUE(Physics::raycast({0, 0, -4}, {1, 0, 0}, &hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject().name(), "tree");
}

// Physics brings up to date only the colliders whose placement changed since it last looked.
// A seeded run of the moves a game makes (parents and children moved, turned and scaled, objects
// re-parented and moved between layers, transforms read in between, frames stepped or not, a
// body among them) holds every sync to the colliders where their objects are now.
TEST_F(PhysicsContacts, QueriesFindEveryColliderWhereverMovesLeaveIt) {
    scene.makeCurrent();
    // Holders carry no collider. Moving one must still carry along the colliders below it.
    std::vector<GameObject*> holders, solids;
    for (int i = 0; i < 4; ++i) holders.push_back(scene.createObject("holder" + std::to_string(i)));
    for (int i = 0; i < 10; ++i) {
        // Most under holders, one at the top level, one under another solid.
        Transform* parent = i < 8 ? &holders[static_cast<size_t>(i % 4)]->transform() : (i == 9 ? &solids[2]->transform() : nullptr);
        GameObject* g = scene.createObject("solid" + std::to_string(i), parent);
        g->transform().setLocalPosition({static_cast<float>(i) * 4.0f, 0.0f, 0.0f});
        g->addComponent<BoxCollider>(Vec3(0.5f));
        if (i == 5) g->addComponent<Rigidbody>()->setKinematic(true);
        solids.push_back(g);
    }
    // The fixed seed makes a failing change number repeatable with the same standard library.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-20.0f, 20.0f);
    for (int op = 0; op < 600; ++op) {
        std::vector<GameObject*> all = holders;
        all.insert(all.end(), solids.begin(), solids.end());
        GameObject* g = all[rng() % all.size()];
        switch (rng() % 7) {
        case 0: g->transform().setLocalPosition({u(rng), u(rng) * 0.2f, u(rng)}); break;
        case 1: g->transform().setLocalEulerAngles({0.0f, u(rng) * 9.0f, 0.0f}); break;
        // The factor stays between 0.6 and 1.4, so a box is never flattened or mirrored by a
        // single change.
        case 2: g->transform().setLocalScale(Vec3(1.0f + 0.02f * u(rng))); break;
        // One time in three the object goes to the top level. The second argument varies too, so
        // both ways of re-parenting are covered.
        case 3: g->transform().setParent(rng() % 3 == 0 ? nullptr : &all[rng() % all.size()]->transform(), rng() % 2 == 0); break;
        case 4: g->setLayer(rng() % 2 == 0 ? 0 : 8); break;
        // Reading a world position can refresh a cached transform; physics must still notice that
        // the collider moved.
        case 5: (void)all[rng() % all.size()]->transform().position(); break;  // a read cleans it
        case 6: frames(1); break;
        }
        // About two changes in three are left unchecked, so a sync often has several of them to
        // bring in together.
        if (rng() % 3 != 0) continue;
        // Within a frame queries see the world as the first of them found it, unless told to
        // look again; a sync then brings in every move since.
        Physics::syncTransforms();
        for (GameObject* solid : solids) {
            const Vec3 at = solid->transform().position();
            // A tiny sphere at the solid's own position, limited to its present layer, so a stale
            // layer fails as surely as a stale place. Other solids may be found there too; the
            // solid itself has to be among them.
            const std::vector<Collider*> found = Physics::overlapSphere(at, 0.05f, 1 << solid->layer());
            ASSERT_TRUE(std::find(found.begin(), found.end(), solid->getComponent<Collider>()) != found.end())
                << solid->name() << " not found where it is, after change " << op;
        }
    }
}

TEST_F(PhysicsContacts, RayFromInsideAColliderDoesNotHitIt) {
    GameObject* hero = scene.createObject("hero");
    // Radius 0.5 and height 2 around the origin enclose the ray's start at height 0.5, so the ray
    // begins inside.
    hero->addComponent<CapsuleCollider>(0.5f, 2.0f);
    box("tree", {0, 0, 1.5f}, {0.5f, 2, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, &hit, 2.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "tree");
    // The tree is centred at 1.5 and 0.5 deep, so its near face is at 1.25.
    EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);
}

// --- bodies -------------------------------------------------------------------------------

struct PhysicsBodies : Physics_ {
    GameObject* hero = nullptr;
    void SetUp() override {
        // The face towards the hero is at z = 4.9. With a capsule radius of 0.4 the hero's centre
        // can get as far as 4.5, the number the tests below build on.
        box("wall", {0, 1, 5}, {10, 2, 0.2f});  // thin wall across +z at z = 5
        hero = scene.createObject("hero");
        hero->transform().setPosition({0, 1, 0});
        hero->addComponent<CapsuleCollider>(0.4f, 1.8f);
        rb = hero->addComponent<Rigidbody>();
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        rb->setUseGravity(false);
    }
    Rigidbody* rb = nullptr;
};

TEST_F(PhysicsBodies, MoveToPositionStopsAtTheWallHoweverFar) {
    // The targets are z = 5, 14 and 1004. All must end at the same place, so the path is tested
    // and not just the end point.
    for (float far : {1.0f, 10.0f, 1000.0f}) {
        hero->transform().setPosition({0, 1, 0});
        frames(1);
        Vec3 got = rb->movePosition({0, 1, far + 4.0f});
        SCOPED_TRACE(far);
        EXPECT_NEAR(got.z, 5.0f - 0.1f - 0.4f, 0.01f);
        // Compared exactly: the returned position is the one already on the transform, with no
        // frame needed.
        EXPECT_EQ(hero->transform().position(), got);
    }
}

TEST_F(PhysicsBodies, PressingIntoTheWallEveryFrameNeverPassesIt) {
    for (int i = 0; i < 300; ++i) {
        Vec3 p = hero->transform().position();
        // The forward part is blocked after about 15 frames. The sideways part adds up to 3 over
        // the 300, short of the wall's end at x = 5, so the hero cannot slip round it.
        rb->movePosition(p + Vec3(0.01f, 0, 0.3f));
        frames(1);
        ASSERT_LT(hero->transform().position().z, 4.5f + 1e-3f) << "frame " << i;
    }
    // It slid along the wall meanwhile.
    EXPECT_GT(hero->transform().position().x, 2.9f);
}

TEST_F(PhysicsBodies, BodyHeldAgainstTheWallTouchesIt) {
    listen(hero);
    for (int i = 0; i < 30; ++i) {
        // Asks for 9 in total when 4.5 is free. The stop at the wall must still count as touching,
        // frame after frame, or the last line would not be a stay.
        rb->movePosition(hero->transform().position() + Vec3(0, 0, 0.3f));
        frames(1);
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "hero:cEnter:wall");
    EXPECT_EQ(log.back(), "hero:cStay:wall");
    log.clear();
    rb->movePosition(hero->transform().position() + Vec3(0, 0, -1));
    frames(1);
    EXPECT_THAT(log, ElementsAre("hero:cExit:wall"));
}

TEST_F(PhysicsBodies, DynamicBodiesInTheWayArePushedNotBlocking) {
    rb->setKinematic(true);
    // In the hero's path but free to move, unlike the wall, so it must give way instead of ending
    // the move.
    GameObject* crate = ball("crate", {0, 1, 2}, 0.3f, false);
    frames(1);
    for (int i = 0; i < 20; ++i) {
        rb->movePosition(hero->transform().position() + Vec3(0, 0, 0.1f));
        frames(1);
    }
    // 20 moves of 0.1 arrive in full: the crate cost the hero nothing. Touching it there, the
    // crate's centre would be at 2.0 + 0.4 + 0.3 = 2.7; the bound below allows for some overlap.
    EXPECT_NEAR(hero->transform().position().z, 2.0f, 0.01f);
    EXPECT_GT(crate->transform().position().z, 2.5f);  // shoved ahead of the hero
}

TEST_F(PhysicsBodies, DiagonalMoveSlidesAlongTheWall) {
    // Starts 0.1 short of the stopping place, so nearly all of the forward part is blocked while
    // the sideways 2 must survive.
    hero->transform().setPosition({0, 1, 4.4f});
    frames(1);
    Vec3 got = rb->movePosition({2, 1, 6.4f});
    EXPECT_NEAR(got.x, 2.0f, 0.05f);
    EXPECT_LT(got.z, 4.5f);
}

TEST_F(PhysicsBodies, FrozenHeightHoldsWhenSlidingOverALowEdge) {
    // A kerb lower than the capsule's rounded bottom: its edge turns a slide upward.
    box("kerb", {3, 0.15f, 0}, {1, 0.3f, 6});
    // Frees the two horizontal directions alone, so a slide that the kerb's edge deflects upward
    // has to lose its vertical part.
    rb->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    hero->transform().setPosition({1.5f, 1, 0});
    frames(1);
    // All 60 moves run without a frame between them, so nothing but movePosition can be holding
    // the height. They ask for 6 along x, far past the kerb, which starts at 2.5.
    for (int i = 0; i < 60; ++i) rb->movePosition(hero->transform().position() + Vec3(0.1f, 0, 0.02f));
    EXPECT_FLOAT_EQ(hero->transform().position().y, 1.0f) << "no climbing with the height frozen";
    EXPECT_LT(hero->transform().position().x, 3.0f) << "the kerb still blocks";
}

TEST_F(PhysicsBodies, DynamicBodyPushedByForcesIsStoppedByTheWall) {
    rb->setVelocity({0, 0, 80});  // 1.6 m per step, far more than the wall is thick
    frames(30);
    // A step-by-step position check would jump from one side of the wall to the other. The limit
    // is the resting place, 4.5, with a little give.
    EXPECT_LT(hero->transform().position().z, 4.6f);
}

TEST_F(PhysicsContacts, ForceImpulseGravityAndFrozenRotation) {
    GameObject* a = ball("a", {0, 10, 0}, 0.5f, false, false);
    auto* rb = a->getComponent<Rigidbody>();
    rb->addForce({50, 0, 0});  // one step of 50 N on 1 kg: 1 m/s
    frames(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);  // gravity off
    // An impulse acts at once, with no frame before the check: 2 on a mass of 1 gives 2 m/s. The
    // plain force above needed its step.
    rb->addForce({0, 0, 2}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-3f);
    rb->setUseGravity(true);
    // One simulated second of gravity gives -9.81 m/s and a fall of about 4.9, beyond the 4
    // checked below.
    frames(50);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_LT(a->transform().position().y, 10.0f - 4.0f);

    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    // A spin is set on a body whose rotation is frozen; it must have no effect over the next
    // frames.
    rb->setAngularVelocity({0, 5, 0});
    Quat before = a->transform().rotation();
    frames(10);
    // The dot product of two unit quaternions is 1 when they stand for the same rotation.
    EXPECT_NEAR(glm::dot(before, a->transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(PhysicsContacts, IdenticalRunsGiveIdenticalPositions) {
    // Builds its scene inside the call, so the first run's world is gone before the second begins
    // and nothing can carry over.
    auto run = [] {
        Scene s;
        s.makeCurrent();
        GameObject* ground = s.createObject("ground");
        MeshCollider::addGroundPlane(*ground, 40, 40);
        std::vector<GameObject*> logs;
        for (int i = 0; i < 30; ++i) {
            GameObject* g = s.createObject("log");
            // Staggered starts, turns and pushes make the boxes tumble into each other, so a
            // change in the order of contacts would soon show in the positions.
            g->transform().setPosition({static_cast<float>(i % 5) * 0.3f, 1.0f + 0.6f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3)});
            g->transform().setEulerAngles({0, 17.0f * static_cast<float>(i), 5});
            g->addComponent<BoxCollider>(Vec3(0.8f, 0.3f, 0.3f));
            auto* rb = g->addComponent<Rigidbody>();
            rb->addForce(Vec3(static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 4) - 1.5f) * 10.0f);
            logs.push_back(g);
        }
        s.runFrames(200, kStep);
        std::vector<float> out;
        for (GameObject* g : logs) {
            Vec3 p = g->transform().position();
            Quat q = g->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    // Compared without a tolerance: seven numbers for each of 30 boxes have to match exactly.
    EXPECT_THAT(a, ElementsAreArray(b));
}

TEST_F(PhysicsContacts, DebugLinesOutlineEnabledColliders) {
    box("a", {0, 0, 0}, {1, 1, 1});
    GameObject* b = box("b", {3, 0, 0}, {1, 1, 1}, true);
    auto lines = PhysicsWorld::of(scene).debugLines();
    EXPECT_EQ(lines.size(), 24u);  // twelve edges per box
    // Leaves the object in the scene but takes its collider out, so its twelve edges must be gone
    // without a frame being run.
    b->setActive(false);
    EXPECT_EQ(PhysicsWorld::of(scene).debugLines().size(), 12u);
}

} // namespace
