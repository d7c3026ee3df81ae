// The stick the bot pushes walks the hero where it wants, however the camera looks.
#include "app/autoplay/Hands.h"
#include "app/autoplay/Sight.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct View {
    const char* name;
    float yawDegrees;    // the camera's turn about the vertical axis
    float pitchDegrees;  // and how far it looks down
};

class StickFor : public ::testing::TestWithParam<View> {};

// Moves the hero the way the game does: the stick (h, 0, v) turned by the camera's rotation,
// flattened and normalised.
eng::Vec2 heroStep(eng::Quat cam, eng::Vec2 stick) {
    eng::Vec3 d = cam * eng::Vec3(stick.x, 0.0f, stick.y);
    d.y = 0.0f;
    return glm::normalize(eng::Vec2(d.x, d.z));
}

TEST_P(StickFor, WalksTheHeroTowardsTheGoal) {
    const View v = GetParam();
    const eng::Quat cam = glm::angleAxis(glm::radians(v.yawDegrees), eng::Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(v.pitchDegrees), eng::Vec3(1, 0, 0));
    const eng::Vec3 r = cam * eng::Vec3(1, 0, 0), u = cam * eng::Vec3(0, 0, 1);
    for (float angle = 0.0f; angle < 360.0f; angle += 22.5f) {
        SCOPED_TRACE(angle);
        const eng::Vec2 want(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
        const eng::Vec2 stick = autoplay::stickFor(want * 7.0f, eng::Vec2(r.x, r.z), eng::Vec2(u.x, u.z));
        EXPECT_NEAR(glm::length(stick), 1.0f, 1e-4f) << "a full push";
        const eng::Vec2 got = heroStep(cam, stick);
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    }
    EXPECT_EQ(autoplay::stickFor(eng::Vec2(0.0f), eng::Vec2(r.x, r.z), eng::Vec2(u.x, u.z)), eng::Vec2(0.0f))
        << "no direction lets the stick go";
}

INSTANTIATE_TEST_SUITE_P(Views, StickFor,
                         ::testing::Values(View{"Straight", 0.0f, 0.0f}, View{"Behind", 180.0f, 0.0f},
                                           View{"QuarterTurn", 90.0f, 0.0f}, View{"LookingDown", 0.0f, 50.0f},
                                           View{"TurnedAndDown", -135.0f, 62.0f}),
                         [](const ::testing::TestParamInfo<View>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// What the bot injected since the last call, applied as the input system would next frame.
std::vector<eng::InputEvent> deliver() {
    std::vector<eng::InputEvent> out;
    eng::Input::instance().takeInjected(out);
    for (const eng::InputEvent& e : out) eng::Input::instance().apply(e);
    return out;
}

// A window that loses the focus lets go of every held control; the bot's thumb, still wanting
// the same direction, must push again, or the hero stands still under its eyes.
TEST(BotHands, PushTheStickAgainWhenTheWindowLetsGoOfIt) {
    autoplay::Sight s;
    autoplay::Hands hands;
    deliver();
    hands.walk(s, eng::Vec2(1.0f, 0.0f));
    ASSERT_EQ(deliver().size(), 1u);
    EXPECT_NEAR(eng::Input::instance().gamepadLeftStick().x, 1.0f, 1e-5f);

    hands.walk(s, eng::Vec2(1.0f, 0.0f));
    EXPECT_TRUE(deliver().empty()) << "an unchanged push reports nothing";

    eng::Input::instance().apply(eng::InputEvent::stickEvent(eng::Vec2(0.0f)));  // focus lost
    hands.walk(s, eng::Vec2(1.0f, 0.0f));
    const auto again = deliver();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0].stick.x, 1.0f, 1e-5f);
    hands.letGo();
    deliver();
}

} // namespace
