// Every screen without a mouse, in the shipped scene: the title screen, the pause panel, a
// building panel, the death panel and the win panel, walked once with the keyboard alone and
// once with the gamepad alone. Each panel opens with its main button focused; the focus moves,
// presses and closes the panel with nothing but keys or pad buttons.
#include "tests/shipped/ShippedGame.h"

#include "app/GameSetup.h"

#include "game/flow/PausePanel.h"
#include "game/flow/UIManger.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <functional>

namespace shipped {
namespace {

using eng::Input;
using eng::Key;
using eng::PadButton;

// One way of driving the interface: a tap of each of its controls (down, a frame, up, a frame).
struct Controls {
    const char* name;
    std::function<void(bool down)> pause, next, previous, press, back;
    // Moves the focus in a panel the hero walks on through (a building's card).
    std::function<void(bool down)> walkingNext;
};

void PrintTo(const Controls& c, std::ostream* os) { *os << c.name; }

std::function<void(bool)> key(Key k) {
    return [k](bool down) { Input::instance().injectKey(k, down); };
}
std::function<void(bool)> pad(PadButton b) {
    return [b](bool down) { Input::instance().injectPad(b, down); };
}
std::function<void(bool)> stick(eng::Vec2 v) {
    return [v](bool down) { Input::instance().injectGamepadStick(down ? v : eng::Vec2(0.0f)); };
}

const Controls kControls[] = {
    {"Keyboard", key(Key::Escape), key(Key::Down), key(Key::Up), key(Key::Return), key(Key::Escape), key(Key::Tab)},
    {"KeyboardTabAndSpace", key(Key::Escape), key(Key::Tab), key(Key::Up), key(Key::Space), key(Key::Escape),
     key(Key::Tab)},
    {"GamepadDpad", pad(PadButton::Start), pad(PadButton::DpadDown), pad(PadButton::DpadUp), pad(PadButton::A),
     pad(PadButton::B), pad(PadButton::DpadUp)},
    {"GamepadStick", pad(PadButton::Start), stick(eng::Vec2(0.0f, -1.0f)), stick(eng::Vec2(0.0f, 1.0f)),
     pad(PadButton::A), pad(PadButton::B), pad(PadButton::DpadUp)},
};

class KeysAndPad : public ShippedGame, public ::testing::WithParamInterface<Controls> {
protected:
    void tap(const std::function<void(bool)>& control) {
        control(true);
        step();
        control(false);
        step();
    }
    eng::ui::Button* focused() { return eng::ui::UiSystem::ensure(scene()).focus().focused(); }
    std::string focusedName() {
        eng::ui::Button* b = focused();
        return b ? b->gameObject().name() : "(none)";
    }
    // The focused button's panel is `panel`.
    bool focusIn(const eng::Handle<eng::GameObject>& panel) {
        eng::ui::Button* b = focused();
        return b && panel && b->transform().isChildOf(panel->transform());
    }
    Sylvark::UIManger* ui() { return Sylvark::UIManger::_instance.get(); }
};

TEST_P(KeysAndPad, WalkEveryScreen) {
    const Controls& c = GetParam();
    launch();
    step();  // the title screen shows in the first frame; its focus is set in the next
    Sylvark::UIManger* u = ui();
    ASSERT_TRUE(u && u->LoginPanel && u->LoginPanel->activeInHierarchy());

    // Title screen: PLAY has the focus and is pressed.
    EXPECT_EQ(focusedName(), "Play");
    tap(c.press);
    EXPECT_FALSE(u->LoginPanel->activeSelf()) << "PLAY pressed";
    run(2.5);  // the swing into the play view

    // Pause: opens on the pause control, Resume first; down to Quit and back, then resume.
    tap(c.pause);
    auto* pause = Sylvark::PausePanel::_instance.get();
    ASSERT_TRUE(pause && pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(focusedName(), "Resume");
    tap(c.next);
    EXPECT_EQ(focusedName(), "Settings");
    tap(c.next);
    EXPECT_EQ(focusedName(), "Quit");
    tap(c.previous);
    tap(c.previous);
    EXPECT_EQ(focusedName(), "Resume");
    tap(c.press);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    // A building panel: its main action has the focus, the focus moves to another of its
    // buttons, back closes it and does not pause the game.
    ASSERT_TRUE(u->KeepPanel);
    u->KeepPanel->setActive(true);
    step();
    ASSERT_TRUE(focusIn(u->KeepPanel)) << focusedName();
    EXPECT_NE(focusedName(), "Close") << "the main action, not the way out";
    const eng::ui::Button* main = focused();
    tap(c.walkingNext);
    EXPECT_NE(focused(), main);
    EXPECT_TRUE(focusIn(u->KeepPanel)) << focusedName();
    tap(c.back);
    EXPECT_FALSE(u->KeepPanel->activeSelf());
    EXPECT_FALSE(pause->IsPaused());

    // The death panel: the way home has the focus and is pressed.
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    auto* hp = hero->getComponent<Sylvark::Health>();
    ASSERT_NE(hp, nullptr);
    hp->RefreshHp(hp->Hp + 1.0f, 0);
    step(3);
    ASSERT_TRUE(u->DeathPanel && u->DeathPanel->activeSelf()) << "the hero fell";
    EXPECT_TRUE(focusIn(u->DeathPanel)) << focusedName();
    tap(c.press);
    EXPECT_FALSE(u->DeathPanel->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    // The win panel: Continue has the focus; back closes it.
    ASSERT_TRUE(u->WinPanel);
    u->WinPanel->setActive(true);
    step();
    EXPECT_EQ(focusedName(), "Close");
    EXPECT_TRUE(focusIn(u->WinPanel));
    tap(c.back);
    EXPECT_FALSE(u->WinPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Controls, KeysAndPad, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<Controls>& info) { return std::string(info.param.name); });

// Resume gives back what was there: a game the death panel had frozen stays frozen.
struct Before {
    const char* name;
    bool heroFalls;
    float timeScale;
};
void PrintTo(const Before& b, std::ostream* os) { *os << b.name; }

class PauseRestores : public ShippedGame, public ::testing::WithParamInterface<Before> {};

TEST_P(PauseRestores, WhatWasThere) {
    launch();
    pressPlay();
    if (GetParam().heroFalls) {
        auto* hp = Sylvark::PlayerController::_instance->getComponent<Sylvark::Health>();
        ASSERT_NE(hp, nullptr);
        hp->RefreshHp(hp->Hp + 1.0f, 0);
        step(3);
    }
    ASSERT_EQ(eng::Time::timeScale(), GetParam().timeScale);
    app::notifyPause(true);  // the window lost the focus
    step();
    auto* pause = Sylvark::PausePanel::_instance.get();
    ASSERT_TRUE(pause && pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(eng::ui::UiSystem::ensure(scene()).focus().focused()->gameObject().name(), "Resume")
        << "the pause panel is in front of every other";
    Input::instance().injectKey(Key::Escape, true);
    step();
    Input::instance().injectKey(Key::Escape, false);
    step();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), GetParam().timeScale);
}

INSTANTIATE_TEST_SUITE_P(States, PauseRestores,
                         ::testing::Values(Before{"Playing", false, 1.0f}, Before{"DeathPanel", true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Quit from the pause panel ends the run the way closing the window does.
TEST_F(ShippedGame, QuitFromThePausePanelEndsTheRun) {
    launch();
    pressPlay();
    Input::instance().injectPad(PadButton::Start, true);
    step();
    Input::instance().injectPad(PadButton::Start, false);
    step();
    auto* pause = Sylvark::PausePanel::_instance.get();
    ASSERT_TRUE(pause && pause->IsPaused());
    EXPECT_FALSE(Input::instance().quitRequested());
    for (PadButton b : {PadButton::DpadDown, PadButton::DpadDown, PadButton::A}) {
        Input::instance().injectPad(b, true);
        step();
        Input::instance().injectPad(b, false);
        step();
    }
    EXPECT_TRUE(Input::instance().quitRequested());
}

// Settings from the pause panel: the settings panel takes the focus, Escape brings the pause
// panel back (still paused), and Resume then plays on.
TEST_F(ShippedGame, PauseSettingsAndBackWithKeys) {
    launch();
    pressPlay();
    auto tapKey = [&](Key k) {
        Input::instance().injectKey(k, true);
        step();
        Input::instance().injectKey(k, false);
        step();
    };
    auto focusedName = [&] {
        eng::ui::Button* b = eng::ui::UiSystem::ensure(scene()).focus().focused();
        return b ? b->gameObject().name() : std::string("(none)");
    };
    tapKey(Key::Escape);
    auto* pause = Sylvark::PausePanel::_instance.get();
    ASSERT_TRUE(pause && pause->IsPaused());
    tapKey(Key::Down);
    ASSERT_EQ(focusedName(), "Settings");
    tapKey(Key::Return);
    ASSERT_TRUE(pause->SettingsPanel && pause->SettingsPanel->activeInHierarchy()) << "the settings panel is open";
    EXPECT_EQ(focusedName(), "SoundButton");
    EXPECT_FALSE(pause->Panel->activeSelf()) << "the pause card waits hidden";
    tapKey(Key::Escape);
    EXPECT_FALSE(pause->SettingsPanel->activeInHierarchy());
    EXPECT_TRUE(pause->Panel->activeSelf()) << "back on the pause panel";
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    step();
    EXPECT_EQ(focusedName(), "Resume");
    tapKey(Key::Return);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace shipped
