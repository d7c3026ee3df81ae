/*
 * Runs the whole game inside a test and plays it through injected input. startProcess sets up the
 * run, the store and the game data, and launch then builds the world on top; relaunch tears both
 * down and repeats them over the same data folder. The walking helpers steer by measuring the
 * hero's position again before each frame, and enterLevel and pressPlay are built from these
 * smaller steps.
 */
#include "tests/shipped/ShippedGame.h"

#include "tests/services/ServicesFixture.h"
#include "tests/support/ScreenClick.h"

#include "app/GameSetup.h"

#include "game/SharedState.h"
#include "game/flow/GameManger.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/HouseAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"

#include <string>

namespace shipped {

void ShippedGame::SetUp() { startProcess(); }

void ShippedGame::TearDown() {
    // The world goes before the run it was built in, the reverse of how they were made.
    world.reset();
    process.reset();
}

void ShippedGame::startProcess() {
    process.emplace();
    eng::Paths::setDataDir(dir.path());
    // The data folder outlives a relaunch, so the second opening finds what the first run saved.
    ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.sqlite"));
    std::string error;
    ASSERT_TRUE(app::loadGameData(error)) << error;
}

void ShippedGame::launch(const ServiceSettings& settings) {
    // The settings become current before ConstApp reloads and before the game is built, so neither
    // starts from those of an earlier launch.
    ServiceSettings::setCurrent(settings);
    ConstApp::Reload();
    world.emplace();
    eng::Input::instance().setScreenSize(1280, 720);
    app::installGameSystems(world->scene(), nullptr);
    std::string error;
    ASSERT_TRUE(app::buildGame(world->scene(), error)) << error;
    step();
}

void ShippedGame::relaunch(const ServiceSettings& settings) {
    // The shared state is reset only once the old world is gone and before the new one is built,
    // so no live object sees it change.
    world.reset();
    process.reset();
    // What a new process starts from: the game's statics as at start-up, a new run, the store
    // read back from its file.
    Sylvark::resetSharedState();
    startProcess();
    launch(settings);
}

bool ShippedGame::click(eng::GameObject* object) {
    if (!object || !eng::test::injectClick(*object)) return false;
    // One frame lets the game handle the click, so the caller can check its effect at once.
    step();
    return true;
}

bool ShippedGame::click(const eng::ui::Button* button) { return button && click(&button->gameObject()); }

void ShippedGame::pressPlay() {
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->LoginPanel && ui->LoginPanel->activeInHierarchy()) << "the title screen is up";
    ASSERT_TRUE(click(ui->LoginPanel->getComponentInChildren<eng::ui::Button>()));
    EXPECT_FALSE(ui->LoginPanel->activeSelf());
    // Runs 0.1 s past the swing, so the caller does not start on its last frame.
    run(Sylvark::UIManger::kSwingSeconds + 0.1);
}

void ShippedGame::resize(int width, int height) {
    eng::Input::instance().setScreenSize(width, height);
    step();
}

eng::Vec3 ShippedGame::heroPosition() const {
    auto* hero = Sylvark::PlayerController::_instance.get();
    // Without a hero this is the origin, and the walking helpers then measure from there.
    return hero ? hero->transform().position() : eng::Vec3(0.0f);
}

bool ShippedGame::walkTo(const eng::Vec3& goal, float within, double maxSeconds) {
    auto& input = eng::Input::instance();
    const int frames = static_cast<int>(maxSeconds / world->frameSeconds());
    for (int f = 0; f < frames; ++f) {
        const eng::Vec3 d = goal - heroPosition();
        // Height is left out, so a goal above or below the hero can still be reached.
        const eng::Vec2 flat(d.x, d.z);
        if (glm::length(flat) <= within) {
            input.injectGamepadStick(eng::Vec2(0.0f));
            step();
            return true;
        }
        // Full deflection whatever the distance: an offset of 3 and 4 gives a stick of 0.6 and
        // 0.8.
        input.injectGamepadStick(glm::normalize(flat));
        step();
    }
    input.injectGamepadStick(eng::Vec2(0.0f));
    step();
    return false;
}

// done is asked before each frame and once more at the end, so it must bear repeated calls; a
// condition met by the very last step still counts.
bool ShippedGame::walkUntil(const eng::Vec3& goal, const std::function<bool()>& done, double maxSeconds) {
    auto& input = eng::Input::instance();
    const int frames = static_cast<int>(maxSeconds / world->frameSeconds());
    for (int f = 0; f < frames && !done(); ++f) {
        const eng::Vec3 d = goal - heroPosition();
        const eng::Vec2 flat(d.x, d.z);
        // Within 0.3 of the goal the stick is centred, which also keeps a zero vector out of
        // normalize.
        input.injectGamepadStick(glm::length(flat) > 0.3f ? glm::normalize(flat) : eng::Vec2(0.0f));
        step();
    }
    input.injectGamepadStick(eng::Vec2(0.0f));
    return done();
}

void ShippedGame::enterLevel() {
    Sylvark::Portal* home = nullptr;
    for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
        if (p->Type == Sylvark::Portal::kHome) home = p;
    ASSERT_NE(home, nullptr);
    Sylvark::GameManger* gm = Sylvark::GameManger::_instance.get();
    ASSERT_NE(gm, nullptr);
    // Up to the portal and into it, stopping as soon as the level is there.
    ASSERT_TRUE(walkUntil(home->transform().position(), [&] { return bool(gm->LevelObj); }, 40.0))
        << "the portal leads into the level";
    step(5);
}

// Null when the current network is of another type.
HouseAdNetwork* ShippedGame::houseAds() const { return dynamic_cast<HouseAdNetwork*>(&AdNetwork::current()); }

} // namespace shipped
