#pragma once
// The game as it ships: the runner's own systems and home scene (app::installGameSystems and
// app::buildGame), the real house-ads network and the JSON-lines analytics, a store and a data
// folder of its own, headless. Tests drive it the way a player does: clicks, keys, the stick.
#include "game/services/ServiceSettings.h"

#include "engine/core/Math.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace eng {
class GameObject;
namespace ui {
class Button;
}
} // namespace eng

class HouseAdNetwork;

namespace shipped {

class ShippedGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the home scene as the runner does and steps its first frame. `settings` are the
    // deployment settings the runner would read from services.json.
    void launch(const ServiceSettings& settings = ServiceSettings{});
    // Quits and starts again over the same store.
    void relaunch(const ServiceSettings& settings = ServiceSettings{});

    void step(int frames = 1) { world->step(frames); }
    void run(double seconds) { world->run(seconds); }
    eng::Scene& scene() { return world->scene(); }

    // A pointer press and release on the centre of the object's rectangle on screen; false when
    // it is not on screen (inactive, or no rectangle).
    bool click(eng::GameObject* object);
    bool click(const eng::ui::Button* button);
    // PLAY on the title screen, then the 2 s swing into the play view.
    void pressPlay();
    // Hands the interface a screen of this size, as a window resize would.
    void resize(int width, int height);

    eng::Vec3 heroPosition() const;
    // Steers the gamepad stick toward `goal` until the hero is within `within` metres of it
    // (along the ground), then lets go; false if he did not get there in `maxSeconds`.
    bool walkTo(const eng::Vec3& goal, float within, double maxSeconds = 20.0);
    // Walks the hero towards `goal` (standing once on it) until `done` holds; whether it did.
    bool walkUntil(const eng::Vec3& goal, const std::function<bool()>& done, double maxSeconds);
    HouseAdNetwork* houseAds() const;
    // Walks the hero into the home portal until the level it leads to is there, then steps a
    // few frames into it.
    void enterLevel();

private:
    // What the executable does before its first frame: a run with its data folder, store and
    // tables.
    void startProcess();

protected:

    eng::test::TempDir dir;
    std::optional<eng::Runtime> process;  // the run of the game's process, ended by a quit
    std::optional<eng::test::TestWorld> world;
};

} // namespace shipped
