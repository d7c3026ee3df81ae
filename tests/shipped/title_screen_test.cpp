// The title screen holds the hero: no key, stick or drag moves him until PLAY; the same input
// moves him once PLAY is pressed.
#include "tests/shipped/ShippedGame.h"

#include "game/flow/UIManger.h"

#include "engine/input/Input.h"

#include <functional>

namespace shipped {
namespace {

struct HeldInput {
    const char* name;
    std::function<void(int frame)> hold;  // injected before each frame
    std::function<void()> release;
};

void PrintTo(const HeldInput& input, std::ostream* os) { *os << input.name; }

void pointer(eng::PointerEvent::Type type, eng::Vec2 at) { eng::Input::instance().injectPointer(type, 0, at); }

const HeldInput kInputs[] = {
    {"KeyW", [](int) { eng::Input::instance().injectKey(eng::Key::W, true); },
     [] { eng::Input::instance().injectKey(eng::Key::W, false); }},
    {"ArrowLeft", [](int) { eng::Input::instance().injectKey(eng::Key::Left, true); },
     [] { eng::Input::instance().injectKey(eng::Key::Left, false); }},
    {"GamepadStick", [](int) { eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f, 1.0f)); },
     [] { eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f)); }},
    // A drag from an empty part of the screen, upwards.
    {"Drag",
     [](int frame) {
         const eng::Vec2 from(300.0f, 260.0f);
         if (frame == 0) pointer(eng::PointerEvent::Type::Down, from);
         else pointer(eng::PointerEvent::Type::Move, from + eng::Vec2(0.0f, std::min(frame, 10) * 8.0f));
     },
     [] { pointer(eng::PointerEvent::Type::Up, eng::Vec2(300.0f, 340.0f)); }},
};

class TitleScreen : public ShippedGame, public ::testing::WithParamInterface<HeldInput> {
protected:
    // Holds the input for `frames` frames and returns how far the hero went.
    float holdFor(int frames) {
        const eng::Vec3 before = heroPosition();
        for (int f = 0; f < frames; ++f) {
            GetParam().hold(f);
            step();
        }
        GetParam().release();
        step();
        return glm::length(heroPosition() - before);
    }
};

TEST_P(TitleScreen, HoldsTheHeroUntilPlay) {
    launch();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->LoginPanel && ui->LoginPanel->activeInHierarchy());
    EXPECT_LT(holdFor(90), 1e-3f) << "the hero moved under the title";
    EXPECT_TRUE(ui->LoginPanel->activeInHierarchy());

    pressPlay();
    EXPECT_GT(holdFor(60), 1.0f) << "after PLAY the same input walks the hero";
}

INSTANTIATE_TEST_SUITE_P(Inputs, TitleScreen, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<HeldInput>& info) { return std::string(info.param.name); });

// The next launch opens the title screen again, and it holds the hero as well.
TEST_F(ShippedGame, TitleScreenHoldsTheHeroOnEveryLaunch) {
    launch();
    pressPlay();
    relaunch();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->LoginPanel && ui->LoginPanel->activeInHierarchy()) << "the title screen opens again";
    const eng::Vec3 before = heroPosition();
    for (int f = 0; f < 60; ++f) {
        eng::Input::instance().injectKey(eng::Key::D, true);
        step();
    }
    eng::Input::instance().injectKey(eng::Key::D, false);
    EXPECT_LT(glm::length(heroPosition() - before), 1e-3f);
}

} // namespace
} // namespace shipped
