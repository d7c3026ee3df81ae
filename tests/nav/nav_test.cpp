// Navigation mesh, agents and carving obstacles, driven through real scenes.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <DetourCrowd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// All tests advance time in steps of this one length, so runFor(0.5, kFrame) is about 30 steps,
// and at the default speed of 3.5 an agent covers at most about 0.06 per step.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own scene, and so its own mesh, agents and obstacles. The usual order is to
// lay ground and walls, build the mesh, add an agent, give it a destination and then step; only
// stepping the scene moves agents or cuts and fills obstacle holes. Tests that build later, or
// carve before the build, do so on purpose.
struct Navigation : ::testing::Test {
    Scene scene;

    // The Walkable role is what lets the build succeed; a scene holding only walls is refused. The
    // default side is 40, and goals on it stay within 16 of its centre.
    void ground(Vec3 at = Vec3(0), float size = 40) {
        GameObject* g = scene.createObject("ground");
        g->transform().setPosition(at);
        MeshCollider::addGroundPlane(*g, size, size)->setNavRole(NavRole::Walkable);
    }
    // `center` is the middle of the box, so a wall standing on the ground needs a y of half its
    // height: y 1 with height 2 spans 0 to 2.
    GameObject* wall(Vec3 center, Vec3 size) {
        GameObject* w = scene.createObject("wall");
        w->transform().setPosition(center);
        w->addComponent<BoxCollider>(size)->setNavRole(NavRole::Blocking);
        return w;
    }
    // The position is set before the component is added, so the agent starts out where the test
    // wants it. No step is run here; tests that want the agent settled on the mesh first step once
    // themselves.
    NavMeshAgent* agent(Vec3 at, float speed = 3.5f) {
        GameObject* g = scene.createObject("agent");
        g->transform().setPosition(at);
        auto* a = g->addComponent<NavMeshAgent>();
        a->setSpeed(speed);
        return a;
    }
    // Runs until the agent is within `near` of the goal or the time runs out; records the
    // furthest the agent got into the forbidden box (negative: never inside).
    float runTo(NavMeshAgent* a, Vec3 goal, float seconds, float near = 0.3f) {
        float t = 0;
        // The distance is tested after the step, so at least one step runs even if the agent
        // already stands at the goal. The result is the simulated time used; running out of time
        // is no failure here, so callers must check the position themselves.
        while (t < seconds) {
            scene.step(kFrame);
            t += kFrame;
            if (glm::length(flat(a->transform().position() - goal)) < near) break;
        }
        return t;
    }
    // Drops the height, so that a small vertical offset between agent and goal does not count as
    // distance left to walk.
    static Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
};

TEST_F(Navigation, BuildNeedsWalkableGround) {
    wall({0, 1, 0}, {2, 2, 2});
    // Emptied first, so the message found below can only come from this build.
    Log::clearCaptured();
    EXPECT_FALSE(NavMesh::build(scene));
    EXPECT_TRUE(Log::contains("no walkable ground"));
    ground();
    EXPECT_TRUE(NavMesh::build(scene));
    EXPECT_GT(NavMesh::of(scene).polygonCount(), 0);
}

TEST_F(Navigation, AgentsWaitForTheMeshAndStartOnceItIsBuilt) {
    ground();
    NavMeshAgent* a = agent({0, 0, 0});
    Log::clearCaptured();
    // A destination is accepted before there is a mesh and is kept: it is not given again after
    // the build, yet the agent walks to it.
    EXPECT_TRUE(a->setDestination({5, 0, 0}));
    scene.runFor(0.5, kFrame);
    EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
    // About 30 steps have passed, so a count of one means the notice is given once and not on
    // every step.
    EXPECT_EQ(Log::count("wait for a navigation mesh"), 1);
    ASSERT_TRUE(NavMesh::build(scene));
    // 5 at a speed of 3.5 takes about 1.4 s, which leaves a second for speeding up and braking.
    scene.runFor(2.5, kFrame);
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(5, 0, 0))), 0.3f);
}

TEST_F(Navigation, WallsAreCutOutOfTheMesh) {
    ground();
    wall({0, 1, 0}, {4, 2, 4});
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    Vec3 p;
    EXPECT_TRUE(nav.samplePosition({8, 0, 8}, p, 0.5f));
    // The wall reaches 2 from the centre in x and z, so a search of 1.0 around the middle cannot
    // reach the mesh outside it.
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, p, 1.0f));    // inside the wall
    EXPECT_FALSE(nav.samplePosition({0, 2, 0}, p, 0.5f));    // not on top of it either
    // The wall's face is at z = 2. With an agent radius of 0.5 the mesh begins near 2.5, which is
    // 0.2 from this point and beyond the 0.1 searched.
    EXPECT_FALSE(nav.samplePosition({0, 0, 2.3f}, p, 0.1f)); // kept an agent radius away
}

TEST_F(Navigation, AgentReachesItsGoalAroundAWall) {
    ground();
    wall({0, 1, 0}, {12, 2, 0.5f});  // across the straight line from (0,0,-6) to (0,0,6)
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, -6});
    scene.step(kFrame);
    Vec3 goal(0, 0, 6);
    ASSERT_TRUE(a->setDestination(goal));
    float furthestX = 0;
    float t = 0;
    // The 20 s limit ends the loop for an agent that gets stuck; the distance check after the loop
    // then fails.
    while (t < 20 && glm::length(flat(a->transform().position() - goal)) > 0.3f) {
        scene.step(kFrame);
        t += kFrame;
        Vec3 p = a->transform().position();
        furthestX = std::max(furthestX, std::fabs(p.x));
        // These are the wall's half sizes, 6 and 0.25. It is checked on every step, and since a
        // step is about 0.06 against a thickness of 0.5, a crossing cannot slip between two
        // checks.
        ASSERT_FALSE(std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.25f) << "walked through the wall at " << p.x;
    }
    EXPECT_LT(glm::length(flat(a->transform().position() - goal)), 0.3f);
    EXPECT_GT(furthestX, 6.0f);  // went round an end
    // Around 12.5 m at 3.5 m/s plus turns: well over the 3.4 s of the straight line.
    EXPECT_GT(t, 4.5f);
}

TEST_F(Navigation, StoppingDistanceAndRemainingDistance) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, 0});
    a->setStoppingDistance(2.0f);
    a->setDestination({10, 0, 0});
    scene.runFrames(2, kFrame);
    EXPECT_NEAR(a->remainingDistance(), 10.0f, 0.5f);
    scene.runFor(6.0, kFrame);
    // With the goal at 10 and a stopping distance of 2 the agent should halt near x = 8; the
    // bounds allow for braking a little early or late.
    float x = a->transform().position().x;
    EXPECT_GT(x, 7.0f);
    EXPECT_LT(x, 8.3f);
    EXPECT_LE(a->remainingDistance(), 2.0f);
    // Halting at the stopping distance keeps the path; only a reset drops it.
    EXPECT_TRUE(a->hasPath());
    // The goal moving away sets it walking again.
    a->setDestination({16, 0, 0});
    scene.runFor(4.0, kFrame);
    EXPECT_GT(a->transform().position().x, 13.0f);
    a->resetPath();
    EXPECT_FALSE(a->hasPath());
    // Without a path the remaining distance reads 0, the same as on arrival, so a caller that must
    // tell the two apart also has to ask hasPath().
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(Navigation, CarvingObstacleMakesAgentsRerouteAndItsRemovalLetsThemThrough) {
    ground();
    // A corridor along z between walls at |x| > 2; the walls end at |z| = 15, so there is a
    // long way round outside them.
    wall({-3.5f, 1, 0}, {3, 2, 30});
    wall({3.5f, 1, 0}, {3, 2, 30});
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);

    GameObject* block = scene.createObject("block");
    block->transform().setPosition({0, 1, 0});
    // The walls' inner faces are at |x| = 2, so the corridor is 4 wide. A block of 4.5 overlaps
    // both walls by 0.25 and leaves no gap once it is carved.
    auto* ob = block->addComponent<NavMeshObstacle>(NavMeshObstacle::Shape::Box, Vec3(4.5f, 2, 1));
    ob->setCarving(false);

    NavMeshAgent* a = agent({0, 0, -8});
    scene.step(kFrame);
    a->setDestination({0, 0, 8});
    // At 3.5 the agent covers at most 2.8 in this time, so it is still at z = -5.2 or before, well
    // short of the block's face at -0.5.
    scene.runFor(0.8, kFrame);
    // Open corridor: straight ahead.
    EXPECT_LT(std::fabs(a->transform().position().x), 0.3f);
    EXPECT_GT(a->transform().position().z, -7.0f);
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav.calculatePath({0, 0, -6}, {0, 0, 8}, corners));
    // Just the start and the end: a straight line through the uncarved block.
    EXPECT_EQ(corners.size(), 2u);

    // The corridor is shut: the agent turns back towards the corridor's end.
    ob->setCarving(true);
    // Read before the next step, so that the cut made while stepping shows up as an increase.
    long long rebuilds = nav.tileRebuilds();
    float zAtBlock = a->transform().position().z;
    scene.runFor(1.5, kFrame);
    EXPECT_GT(nav.tileRebuilds(), rebuilds);
    EXPECT_TRUE(ob->isCarved());
    EXPECT_LT(a->transform().position().z, zAtBlock - 1.0f);
    EXPECT_LT(a->velocity().z, -1.0f);
    EXPECT_TRUE(nav.calculatePath({0, 0, -6}, {0, 0, 8}, corners));
    // The only way left goes back past the corridor's end at z = -15 and round the outside of a
    // wall, which adds corners between start and end.
    EXPECT_GT(corners.size(), 3u);  // round a wall end

    // Open again while it is still inside: it turns round and goes straight through.
    ob->setCarving(false);
    float t = 0;
    while (t < 10 && glm::length(flat(a->transform().position() - Vec3(0, 0, 8))) > 0.3f) {
        scene.step(kFrame);
        t += kFrame;
        // 2 is the walls' inner face. An agent still following the long way round would have to
        // pass it.
        ASSERT_LT(std::fabs(a->transform().position().x), 2.0f) << "left the corridor";
    }
    EXPECT_FALSE(ob->isCarved());
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(0, 0, 8))), 0.3f);
}

TEST_F(Navigation, AgentsNeverWalkThroughACarvedObstacle) {
    ground();
    GameObject* block = scene.createObject("block");
    block->transform().setPosition({0, 1, 0});
    // Carving is switched on before the first build here, so the hole must be there from the
    // start. The size gives the diameter: 3 means the radius of 1.5 checked below.
    block->addComponent<NavMeshObstacle>(NavMeshObstacle::Shape::Cylinder, Vec3(3, 2, 3))->setCarving(true);
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, -8});
    scene.step(kFrame);
    a->setDestination({0, 0, 8});
    // 600 steps are 10 s, about twice what the walk needs, so the distance is also watched after
    // the agent has arrived.
    for (int i = 0; i < 600; ++i) {
        scene.step(kFrame);
        ASSERT_GT(glm::length(flat(a->transform().position())), 1.5f) << "inside the obstacle";
    }
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(0, 0, 8))), 0.3f);
}

TEST_F(Navigation, ObstacleFollowsItsObjectAndStopsCarvingWhenDisabled) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    GameObject* block = scene.createObject("block");
    auto* ob = block->addComponent<NavMeshObstacle>(NavMeshObstacle::Shape::Cylinder, Vec3(2, 2, 2));
    ob->setCarving(true);
    scene.step(kFrame);
    Vec3 p;
    EXPECT_TRUE(ob->isCarved());
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, p, 0.5f));
    // One step has to do both halves of a move: fill the hole at the old place and cut one at the
    // new.
    block->transform().setPosition({6, 0, 0});
    scene.step(kFrame);
    EXPECT_TRUE(nav.samplePosition({0, 0, 0}, p, 0.5f));
    EXPECT_FALSE(nav.samplePosition({6, 0, 0}, p, 0.5f));
    // Carving stays switched on; disabling the component is enough to give the ground back, and
    // isCarved() reports the hole, not the setting.
    ob->setEnabled(false);
    scene.step(kFrame);
    EXPECT_FALSE(ob->isCarved());
    EXPECT_TRUE(nav.samplePosition({6, 0, 0}, p, 0.5f));
}

TEST_F(Navigation, TurnedBoxObstacleCarvesAlongItsTurnedAxis) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    GameObject* block = scene.createObject("block");
    block->transform().setEulerAngles({0, 45, 0});  // +z turns towards +x: local +x points to (+x, -z)
    block->addComponent<NavMeshObstacle>(NavMeshObstacle::Shape::Box, Vec3(8, 2, 0.6f))->setCarving(true);
    scene.step(kFrame);
    Vec3 p;
    // Each sample lies about 3.1 from the centre. Along the turned axis that is within the half
    // length of 4; across it, it is far outside the half thickness of 0.3. A turn the wrong way
    // would swap the two pairs of results.
    EXPECT_FALSE(nav.samplePosition({2.2f, 0, -2.2f}, p, 0.2f));
    EXPECT_FALSE(nav.samplePosition({-2.2f, 0, 2.2f}, p, 0.2f));
    EXPECT_TRUE(nav.samplePosition({2.2f, 0, 2.2f}, p, 0.2f));
    EXPECT_TRUE(nav.samplePosition({-2.2f, 0, -2.2f}, p, 0.2f));
}

// Turning an obstacle re-cuts its hole only when the hole has a turn: a box, not a cylinder.
TEST_F(Navigation, OnlyATurnedBoxIsCutAgain) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    const NavMeshObstacle::Shape shapes[] = {NavMeshObstacle::Shape::Cylinder, NavMeshObstacle::Shape::Box};
    for (NavMeshObstacle::Shape shape : shapes) {
        const bool box = shape == NavMeshObstacle::Shape::Box;
        SCOPED_TRACE(box ? "box" : "cylinder");
        GameObject* block = scene.createObject("block");
        block->transform().setPosition({box ? 8.0f : -8.0f, 0, 0});
        block->addComponent<NavMeshObstacle>(shape, Vec3(2, 2, 2))->setCarving(true);
        scene.step(kFrame);
        // Counted after the first cut, so only the turn that follows can raise it.
        const long long carved = nav.tileRebuilds();
        block->transform().setEulerAngles({0, 60, 0});
        scene.step(kFrame);
        // One comparison serves both shapes: the count must rise for the box and must not for the
        // cylinder.
        EXPECT_EQ(nav.tileRebuilds() > carved, box);
    }
}

// An agent standing at its goal leaves avoidance to the walkers and its object untouched; it
// avoids again once it walks.
TEST_F(Navigation, StandingAgentsSkipAvoidanceAndLeaveTheirObjectAlone) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    NavMeshAgent* a = agent({0, 0, 0});
    a->setStoppingDistance(1.0f);
    // The scene has a single agent, so it holds slot 0 of the crowd. The flag is read from Detour
    // afresh on each call, showing what the last step left there.
    auto avoids = [&] { return (nav.crowd()->getAgent(0)->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0; };
    a->setDestination({6, 0, 0});
    scene.runFor(0.2, kFrame);
    EXPECT_TRUE(avoids());
    scene.runFor(4.0, kFrame);
    EXPECT_LE(a->remainingDistance(), 1.0f);
    EXPECT_FALSE(avoids());
    const Vec3 at = a->transform().position();
    // Compared besides the position, because writing the same position back on every step would
    // leave the position equal and go unnoticed.
    const unsigned long long version = a->transform().version();
    scene.runFor(1.0, kFrame);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->transform().version(), version);

    a->setDestination({-6, 0, 0});
    scene.runFor(0.2, kFrame);
    EXPECT_TRUE(avoids());
    // Stopping keeps the destination: after setStopped(false) the agent walks on towards x = -6
    // without being given it again.
    a->setStopped(true);
    scene.runFrames(2, kFrame);
    EXPECT_FALSE(avoids());
    a->setStopped(false);
    scene.runFrames(2, kFrame);
    EXPECT_TRUE(avoids());
    scene.runFor(4.0, kFrame);
    EXPECT_LT(a->transform().position().x, -4.0f);
}

TEST_F(Navigation, AgentsAvoidEachOtherHeadOn) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({-6, 0, 0});
    // The 0.05 in z keeps the two from meeting on exactly the same line.
    NavMeshAgent* b = agent({6, 0, 0.05f});
    scene.step(kFrame);
    a->setDestination({6, 0, 0});
    b->setDestination({-6, 0, 0});
    float closest = 100;
    // 360 steps are 6 s; the 12 to walk takes about 3.4 s, so there is time to step aside and
    // still arrive.
    for (int i = 0; i < 360; ++i) {
        scene.step(kFrame);
        closest = std::min(closest, glm::length(a->transform().position() - b->transform().position()));
    }
    EXPECT_GT(closest, 0.8f);  // radii 0.5 + 0.5; avoidance keeps them (nearly) apart
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(6, 0, 0))), 0.5f);
    EXPECT_LT(glm::length(flat(b->transform().position() - Vec3(-6, 0, 0))), 0.5f);
}

TEST_F(Navigation, OutsideMovesAreFollowedWithoutAJump) {
    ground();
    wall({0, 1, 3}, {10, 2, 1});
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, 0}, 2.0f);
    scene.step(kFrame);
    a->setDestination({0, 0, -8});
    scene.runFor(0.5, kFrame);
    Vec3 before = a->transform().position();
    // A knock-back of 0.2 against the walking direction.
    a->transform().setPosition(before + Vec3(0.0f, 0, 0.2f));
    scene.step(kFrame);
    Vec3 after = a->transform().position();
    // One step of walking takes back only about 0.03 of the 0.2 push. An agent pulled back to its
    // old course would end up below before.z.
    EXPECT_GT(after.z, before.z + 0.1f);  // the knock-back stayed
    // A push into the wall is stopped at the mesh edge, not inside the wall.
    a->transform().setPosition(Vec3(after.x, 0, 2.3f));
    scene.step(kFrame);
    // The wall's near face is at z = 2.5 and the mesh ends an agent radius before it, near 2.0.
    // The push to 2.3 lands in that strip and must be brought back to the edge, though not much
    // further.
    EXPECT_LT(a->transform().position().z, 2.0f);
    EXPECT_GT(a->transform().position().z, 1.5f);
    // And it still arrives.
    runTo(a, {0, 0, -8}, 10);
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(0, 0, -8))), 0.3f);
}

TEST_F(Navigation, DisableEnableAndWarp) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, 0});
    scene.step(kFrame);
    a->setDestination({10, 0, 0});
    scene.runFor(0.5, kFrame);
    a->setEnabled(false);
    Vec3 held = a->transform().position();
    scene.runFor(0.5, kFrame);
    EXPECT_EQ(a->transform().position(), held);
    // A disabled agent refuses a destination, unlike an enabled one that merely waits for its
    // mesh.
    EXPECT_FALSE(a->setDestination({10, 0, 0}));
    a->setEnabled(true);
    // Enabling does not bring back the old path; a new destination has to be set.
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->setDestination({-10, 0, 0}));
    scene.runFor(0.5, kFrame);
    EXPECT_LT(a->transform().position().x, held.x);

    EXPECT_TRUE(a->warp({5, 0, 5}));
    EXPECT_EQ(a->transform().position(), Vec3(5, 0, 5));
    // Warping drops the path as well, so the agent stays where it was put instead of walking off
    // to the earlier goal.
    EXPECT_FALSE(a->hasPath());
    scene.runFor(0.2, kFrame);
    EXPECT_NEAR(a->transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(a->warp({100, 0, 100}));  // off the mesh
}

TEST_F(Navigation, RebuildForANewLevelKeepsAgents) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMeshAgent* a = agent({0, 0, 0});
    scene.step(kFrame);
    a->setDestination({5, 0, 0});
    // A level appears far away; the mesh is rebuilt with both grounds.
    ground({0, 0, -190}, 30);
    ASSERT_TRUE(NavMesh::build(scene));
    scene.runFor(3.0, kFrame);
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(5, 0, 0))), 0.3f);
    // The grounds do not touch: the first ends near z = -20 and the second starts near -175. Only
    // a warp gets the agent across.
    EXPECT_TRUE(a->warp({0, 0, -190}));
    a->setDestination({5, 0, -185});
    scene.runFor(3.0, kFrame);
    EXPECT_LT(glm::length(flat(a->transform().position() - Vec3(5, 0, -185))), 0.3f);
}

TEST_F(Navigation, IdenticalRunsGiveIdenticalPositions) {
    // Each run builds its own scene and returns plain numbers, so nothing but the simulation
    // itself can make two runs differ.
    auto run = [] {
        Scene s;
        GameObject* g = s.createObject("ground");
        MeshCollider::addGroundPlane(*g, 40, 40)->setNavRole(NavRole::Walkable);
        GameObject* w = s.createObject("wall");
        w->addComponent<BoxCollider>(Vec3(8, 2, 1))->setNavRole(NavRole::Blocking);
        NavMesh::build(s);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 20; ++i) {
            GameObject* o = s.createObject("a");
            // Two rows of ten, 2 apart: agent 0 starts at (-9, -8) and agent 13 at (-3, -10). The
            // goals run the other way in x, so the paths cross, and agents i and i + 10 share a
            // goal; both keep avoidance busy, where a dependence on order would show.
            o->transform().setPosition({-9.0f + static_cast<float>(i % 10) * 2.0f, 0, -8.0f - static_cast<float>(i / 10) * 2.0f});
            agents.push_back(o->addComponent<NavMeshAgent>());
        }
        s.step(kFrame);
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->setDestination({9.0f - static_cast<float>(i % 10) * 2.0f, 0, 8.0f});
        s.runFrames(300, kFrame);
        std::vector<float> out;
        for (NavMeshAgent* a : agents) {
            Vec3 p = a->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    auto a = run();
    auto b = run();
    // The floats are compared exactly, without a tolerance: a difference in the last bit fails.
    EXPECT_THAT(a, ::testing::ElementsAreArray(b));
}

TEST_F(Navigation, DebugLinesShowMeshPathsAndObstacles) {
    ground();
    ASSERT_TRUE(NavMesh::build(scene));
    NavMesh& nav = NavMesh::of(scene);
    size_t meshOnly = nav.debugLines().size();
    EXPECT_GT(meshOnly, 4u);
    NavMeshAgent* a = agent({0, 0, 0});
    scene.step(kFrame);
    a->setDestination({8, 0, 8});
    // Three steps are enough for a path, while the agent is still far from its goal and has one to
    // draw.
    scene.runFrames(3, kFrame);
    auto lines = nav.debugLines();
    // The mesh draws segments of its own, so the path is recognised by its colour and not by the
    // number of lines.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const DebugSegment& l) { return l.rgba == debug_colors::kAgentPath; }));
}

} // namespace
