// Trigger volumes answer "do they overlap" without Bullet's contact manifolds: the answer must
// match the shapes' geometry on both sides of the touching distance, for every pair of shapes
// a trigger can meet, turned or not.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr float kGap = 0.03f;  // how far either side of touching the mover stops

class Entered : public Component {
public:
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
    int enters = 0, exits = 0;
};

using Build = std::function<void(GameObject&)>;

struct Case {
    std::string name;
    Build fixed;            // the resting trigger, at the origin
    Vec3 fixedTurn;         // its rotation, degrees
    Build mover;            // on a kinematic body
    Vec3 moverTurn;
    Vec3 direction;         // the mover comes from far along this unit direction...
    float touching;         // ...and touches at this distance from the origin
    bool moverIsTrigger;    // otherwise the resting one is the trigger
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Build sphere(float r) {
    return [r](GameObject& g) { g.addComponent<SphereCollider>(r); };
}
Build capsule(float r, float h, CapsuleCollider::Axis axis = CapsuleCollider::Axis::Y) {
    return [r, h, axis](GameObject& g) { g.addComponent<CapsuleCollider>(r, h, axis); };
}
Build box(Vec3 size) {
    return [size](GameObject& g) { g.addComponent<BoxCollider>(size); };
}

std::vector<Case> cases() {
    const Vec3 x(1, 0, 0), y(0, 1, 0), diagonalXZ = glm::normalize(Vec3(1, 0, 1));
    return {
        {"SphereAndSphere", sphere(0.5f), {}, sphere(0.75f), {}, x, 1.25f, false},
        {"SphereAndSphereBothTriggers", sphere(0.5f), {}, sphere(0.45f), {}, diagonalXZ, 0.95f, true},
        {"CapsuleSideAndSphere", capsule(0.3f, 2.0f), {}, sphere(0.5f), {}, x, 0.8f, false},
        {"CapsuleEndAndSphere", capsule(0.3f, 2.0f), {}, sphere(0.5f), {}, y, 1.5f, false},
        {"LyingCapsuleAndSphere", capsule(0.3f, 2.0f), {0, 0, 90}, sphere(0.5f), {}, y, 0.8f, false},
        {"CapsuleAlongXAndCapsule", capsule(0.3f, 2.0f, CapsuleCollider::Axis::X), {}, capsule(0.4f, 1.8f), {}, y, 1.2f, true},
        {"CrossedCapsules", capsule(0.3f, 2.0f), {}, capsule(0.4f, 3.0f), {90, 0, 0}, x, 0.7f, true},
        {"BoxFaceAndSphere", box({2, 2, 2}), {}, sphere(0.5f), {}, x, 1.5f, false},
        {"TurnedBoxEdgeAndSphere", box({2, 2, 2}), {0, 45, 0}, sphere(0.5f), {}, x, 1.41421356f + 0.5f, false},
        {"BoxFaceAndCapsule", box({2, 1, 2}), {}, capsule(0.4f, 2.0f), {}, x, 1.4f, false},
        {"BoxTopAndCapsuleEnd", box({2, 1, 2}), {}, capsule(0.4f, 2.0f), {}, y, 1.5f, false},
        {"BoxAndBox", box({2, 2, 2}), {}, box({1, 1, 1}), {}, x, 1.5f, true},
        // The nearest points lie inside the capsule's segment, not at its ends.
        {"LyingCapsuleAcrossABoxFace", box({2, 2, 2}), {}, capsule(0.3f, 6.0f, CapsuleCollider::Axis::Z), {}, x, 1.3f, false},
        {"LyingCapsuleAcrossABoxEdge", box({2, 2, 2}), {}, capsule(0.3f, 6.0f, CapsuleCollider::Axis::Z), {},
         glm::normalize(Vec3(1, 1, 0)), 1.41421356f + 0.3f, true},
        {"TurnedBoxAndCapsule", box({1, 2, 4}), {0, 90, 0}, capsule(0.5f, 2.0f), {}, x, 2.5f, false},
    };
}

struct TriggerOverlaps : ::testing::TestWithParam<Case> {
    TriggerOverlaps() { scene.makeCurrent(); }
    Scene scene;

    // Places the mover at `distance` along the case's direction and steps; returns the enters
    // and exits the resting side heard.
    std::pair<int, int> stopAt(float distance) {
        const Case& c = GetParam();
        GameObject* fixed = scene.createObject("fixed");
        fixed->transform().setRotation(quatFromEuler(c.fixedTurn));
        c.fixed(*fixed);
        GameObject* mover = scene.createObject("mover");
        mover->transform().setPosition(c.direction * 20.0f);
        mover->transform().setRotation(quatFromEuler(c.moverTurn));
        c.mover(*mover);
        mover->addComponent<Rigidbody>()->setKinematic(true);
        (c.moverIsTrigger ? mover : fixed)->getComponent<Collider>()->setTrigger(true);
        auto* heard = fixed->addComponent<Entered>();
        scene.runFrames(2, kStep);
        mover->transform().setPosition(c.direction * distance);
        scene.runFrames(2, kStep);
        mover->transform().setPosition(c.direction * 20.0f);
        scene.runFrames(2, kStep);
        return {heard->enters, heard->exits};
    }
};

TEST_P(TriggerOverlaps, EnterOnlyWhenTheVolumesOverlap) {
    EXPECT_EQ(stopAt(GetParam().touching - kGap), std::make_pair(1, 1)) << "just inside";
}

TEST_P(TriggerOverlaps, NothingWhenTheyStopJustShort) {
    EXPECT_EQ(stopAt(GetParam().touching + kGap), std::make_pair(0, 0)) << "just outside";
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerOverlaps, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// A trigger against a mesh has no yes-or-no shortcut and still goes through Bullet's contacts.
TEST(TriggerOverlapsMesh, ATriggerOnAMeshFloorStillEnters) {
    Scene scene;
    scene.makeCurrent();
    GameObject* floor = scene.createObject("floor");
    const std::vector<Vec3> vertices{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    floor->addComponent<MeshCollider>(vertices, std::vector<int>{0, 2, 1, 0, 3, 2});
    GameObject* ball = scene.createObject("ball");
    ball->transform().setPosition({0, 3, 0});
    ball->addComponent<SphereCollider>(0.5f)->setTrigger(true);
    ball->addComponent<Rigidbody>()->setKinematic(true);
    auto* heard = ball->addComponent<Entered>();
    scene.runFrames(2, kStep);
    EXPECT_EQ(heard->enters, 0);
    ball->transform().setPosition({0, 0.3f, 0});
    scene.runFrames(2, kStep);
    EXPECT_EQ(heard->enters, 1);
}

} // namespace
