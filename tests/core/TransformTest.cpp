/*
 * Checks the engine's rotation conventions, smoothing, transform tree and prefab instantiation
 * through public calls alone. The convention tests are plain arithmetic, while the others build a
 * TestWorld of their own and read placements back after each change. The last test is a seeded
 * random run that compares the transforms' cached world matrices and version numbers with matrices
 * recomputed from local values. Vectors are compared by component with an absolute tolerance,
 * because the same placement reached by two routes differs by rounding.
 */
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A failure is reported at these lines, not at the caller's, and the test carries on. Callers pass
// a wider eps where values are in degrees or come from a converging loop.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Conventions, PositiveYawTurnsForwardTowardRightAndPitchLooksDown) {
    // A yaw of 90 degrees takes +z to +x.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    // The turned forward has y = -sin(16°), about -0.276, so negating it before asin gives back
    // +16.
    Vec3 f = quatFromEuler({16, 0, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(std::asin(-f.y) * kRad2Deg, 16.0f, 1e-3f) << "16 degrees below the horizon";
    // z first, then x, then y, about world axes.
    Quat q = quatFromEuler({30, 45, 60});
    // The rightmost factor acts first: 60 about z, then 30 about x, then 45 about y. Rotated
    // vectors are compared instead of quaternions because q and -q are the same rotation.
    Quat expected = angleAxis(45, {0, 1, 0}) * angleAxis(30, {1, 0, 0}) * angleAxis(60, {0, 0, 1});
    expectNear(q * Vec3(1, 2, 3), expected * Vec3(1, 2, 3));
}

TEST(Conventions, EulerRoundTrip) {
    // The angles lie in 0 to 360 and no pitch is straight up or down, so each has one expected
    // answer: 350 must come back as 350, not as -10.
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(80, 270, 0), Vec3(0, 359, 90)}) {
        Vec3 back = eulerFromQuat(quatFromEuler(e));
        Vec3 v(0.3f, -1.2f, 2.0f);
        expectNear(quatFromEuler(back) * v, quatFromEuler(e) * v);
        expectNear(back, e, 1e-2f);
    }
}

TEST(Conventions, SmoothDampConvergesWithoutOvershoot) {
    // v carries the velocity from one call to the next, so it must outlive the loop. 600 steps of
    // 1/60 s are 10 s, about 33 smoothing times of 0.3 s.
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        x = smoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    Vec3 vv(0), p(0);
    for (int i = 0; i < 600; ++i) p = smoothDamp(p, Vec3(3, 0, -4), vv, 0.2f, 1.0f / 60.0f);
    expectNear(p, {3, 0, -4}, 1e-3f);
}

TEST(TransformHierarchy, WorldPlacementThroughParents) {
    test::TestWorld world;
    auto* parent = world.create("p");
    auto* child = world.create("c", &parent->transform());
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    // The parent's scale makes the offset (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 10, giving (12, 0, 0).
    child->transform().setLocalPosition({0, 0, 1});
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});

    child->transform().setPosition({0, 5, 0});
    expectNear(child->transform().position(), {0, 5, 0});
    // The move is along world axes: along the parent's own x, which the yaw has turned to -z, the
    // child would have ended at z = -1.
    parent->transform().translate({1, 0, 0});
    expectNear(child->transform().position(), {1, 5, 0});  // children follow their parent

    Vec3 before = child->transform().position();
    // Keeping the world placement means the parent's scale of 2 has to move into the child's own
    // local scale.
    child->transform().setParent(nullptr, true);
    expectNear(child->transform().position(), before);
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    child->transform().setParent(&parent->transform(), false);
    expectNear(child->transform().localScale(), {2, 2, 2});  // local values kept
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST(TransformHierarchy, RefusesCycles) {
    test::TestWorld world;
    auto* a = world.create("a");
    auto* b = world.create("b", &a->transform());
    // b already hangs below a, so the call must leave both links as they were.
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

class Counter : public Component {
public:
    int value = 0;
    // -1 tells a wake-up that never ran from one that read the field's default of 0.
    int awakeSawValue = -1;
    void awake() override { awakeSawValue = value; }
};

TEST(ResourcesTest, InstantiateBuildsAFreshTreeAndWakesItAfterBuilding) {
    Resources::registry().registerPrefab("Test/Thing", [](Scene& s) {
        auto* root = s.createObject("Thing");
        auto* c = root->addComponent<Counter>();
        c->value = 5;  // fields set by the builder are seen by wake-up
        s.createObject("Part", &root->transform());
        return root;
    });
    test::TestWorld world;
    Prefab p = Resources::load("Test/Thing");
    ASSERT_TRUE(p);
    auto* a = world.scene().instantiate(p, {1, 2, 3}, quatFromEuler({0, 90, 0}));
    auto* b = world.scene().instantiate(p, {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(a, b);
    EXPECT_EQ(a->getComponent<Counter>()->awakeSawValue, 5);
    // Two failed lookups would both be null and fail this too, so it also shows that the part was
    // found.
    EXPECT_NE(a->transform().find("Part"), b->transform().find("Part"));
    expectNear(a->transform().position(), {1, 2, 3});
    a->getComponent<Counter>()->value = 9;
    EXPECT_EQ(b->getComponent<Counter>()->value, 5);

    EXPECT_FALSE(Resources::load("Test/Missing"));
    EXPECT_TRUE(Log::contains("resource not found: Test/Missing")) << "the log can be read back";
    EXPECT_EQ(world.scene().instantiate(Resources::load("Test/Missing")), nullptr);
}

// A move marks the transforms below it out of date only as far as one already is. A seeded run
// of moves, re-parentings and reads over a small tree holds every world placement to one worked
// out from the local values, and every version read to differ from the one read before it
// whenever the world placement changed in between (what physics and navigation rely on).
TEST(TransformHierarchy, WorldPlacementAndVersionsStayTrueThroughMovesAndReads) {
    test::TestWorld world;
    std::vector<Transform*> nodes;
    // A binary tree: node i hangs under (i - 1) / 2, so nodes 7 and 8 sit under 3, four levels
    // deep.
    for (int i = 0; i < 9; ++i)
        nodes.push_back(&world.create("n" + std::to_string(i), i == 0 ? nullptr : nodes[static_cast<size_t>((i - 1) / 2)])->transform());
    // Climbs from the node to its root, putting each ancestor's local matrix in front. It reads
    // local values only, so a stale cached matrix cannot hide in the expected result.
    auto worked = [](const Transform& t) {
        Mat4 m(1.0f);
        for (const Transform* p = &t; p; p = p->parent())
            m = glm::translate(Mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
                glm::scale(Mat4(1.0f), p->localScale()) * m;
        return m;
    };
    struct Seen {
        unsigned long long version;
        Mat4 world;
    };
    std::vector<Seen> seen(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) seen[i] = {nodes[i]->version(), worked(*nodes[i])};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int op = 0; op < 3000; ++op) {
        const size_t k = rng() % nodes.size();
        Transform& t = *nodes[k];
        // Values 4 and 5 both fall to default, so about a third of the steps read. Only the picked
        // node is read, which leaves others out of date while further moves pile up.
        switch (rng() % 6) {
        case 0: t.setLocalPosition({u(rng), u(rng), u(rng)}); break;
        case 1: t.setLocalEulerAngles({u(rng) * 40.0f, u(rng) * 90.0f, 0.0f}); break;
        // The factor stays between 0.6 and 1.4; a zero scale could not be inverted when a later
        // re-parenting keeps the world placement.
        case 2: t.setLocalScale(Vec3(1.0f + 0.2f * u(rng))); break;
        case 3: {
            Transform& to = *nodes[rng() % nodes.size()];
            t.setParent(rng() % 4 == 0 ? nullptr : &to, rng() % 2 == 0);  // cycles are refused
            break;
        }
        default: {  // a read, as physics makes after a step
            const Mat4 now = worked(t);
            // The version is read before localToWorld(), so it has to show the change without a
            // matrix read having come first.
            const unsigned long long v = t.version();
            // Only one direction is checked: a new version with an unchanged placement is allowed.
            if (now != seen[k].world) {
                ASSERT_NE(v, seen[k].version) << "placement changed unseen at step " << op << ", node " << k;
            }
            seen[k] = {v, now};
            const Mat4& cached = t.localToWorld();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) ASSERT_NEAR(cached[c][r], now[c][r], 1e-3f) << "node " << k << " at step " << op;
        }
        }
    }
}

} // namespace
