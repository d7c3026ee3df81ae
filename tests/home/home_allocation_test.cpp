// Steady frames of the full home scene allocate nothing: every operator new of this test binary
// is counted, and 600 frames once warm must count zero.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "tests/support/CountingAllocator.h"

#include <cmath>

namespace hometest {
namespace {

class HomeAllocations : public StoreTest {
protected:
    void launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        ASSERT_TRUE(home);
        ASSERT_NE(scene().instantiate(home), nullptr);
        step();
        ASSERT_TRUE(HomePilot::pressPlay()) << "the title screen holds the hero until PLAY";
        step();
    }
    // Allocations over `frames` frames.
    long long count(int frames) {
        return eng::test::allocationsDuring([&] { step(frames); });
    }
};

TEST_F(HomeAllocations, AFrameAtRestAllocatesNothing) {
    launch();
    step(600);  // warm: pools, scratch buffers and caches have their size
    EXPECT_EQ(count(600), 0);
}

TEST_F(HomeAllocations, AFrameWithTheHeroWalkingAndLookingAllocatesNothing) {
    launch();
    // Round and round in the clearing: joystick reports, the body's swept moves, the target
    // fan, the animator's run state and the fading-tree ray every frame.
    float angle = 0.0f;
    auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i, angle += 0.02f) {
            eng::Input::instance().injectGamepadStick(eng::Vec2(std::cos(angle), std::sin(angle)));
            step();
        }
    };
    walk(600);
    const eng::Vec3 before = Sylvark::PlayerController::_instance->transform().position();
    EXPECT_EQ(eng::test::allocationsDuring([&] { walk(600); }), 0);
    EXPECT_GT(glm::length(Sylvark::PlayerController::_instance->transform().position() - before), 0.5f)
        << "the hero walked";
}

} // namespace
} // namespace hometest
