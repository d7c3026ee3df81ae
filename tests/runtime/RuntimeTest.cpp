// A run's shared services belong to its Runtime: what one run leaves in them is gone in the
// next, and a run made inside another gives the outer one back when it ends.
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using eng::Runtime;

// What a run leaves behind, and how the next run would notice it.
struct Leftover {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    std::string name;
    // Runs inside the first Runtime and changes one shared service. It gets the same folder as
    // noticed, so a case can compare paths or leave files there.
    std::function<void(const eng::test::TempDir&)> leave;
    // Asked once in each run: it must be true in the run that made the change and false in the
    // next.
    std::function<bool(const eng::test::TempDir&)> noticed;
};

class RunLeftovers : public ::testing::TestWithParam<Leftover> {};

TEST_P(RunLeftovers, AreGoneInTheNextRun) {
    eng::test::TempDir dir;
    {
        // The inner block ends this run before the next one is made; otherwise the two would be
        // nested, which is the case tested at the end.
        Runtime run;
        GetParam().leave(dir);
        // Without this check, a case whose change never took effect would pass the final
        // expectation for nothing.
        ASSERT_TRUE(GetParam().noticed(dir)) << "the run itself sees what it left";
    }
    Runtime next;
    EXPECT_FALSE(GetParam().noticed(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Services, RunLeftovers,
    ::testing::Values(
        // The fault that made the suite depend on its order: the stick a bot or test pushed.
        Leftover{"GamepadStick",
                 [](const eng::test::TempDir&) {
                     // The world is gone when this function returns, but the stick value outlives
                     // it in the Runtime's Input. That is what lets noticed still see it without a
                     // world.
                     eng::test::TestWorld world;
                     eng::InputSystem::ensure(world.scene());
                     eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f, 1.0f));
                     world.step();
                 },
                 [](const eng::test::TempDir&) { return eng::Input::instance().gamepadLeftStick() != eng::Vec2(0.0f); }},
        Leftover{"HeldKey",
                 [](const eng::test::TempDir&) {
                     eng::test::TestWorld world;
                     eng::InputSystem::ensure(world.scene());
                     eng::Input::instance().injectKey(eng::Key::W, true);
                     // Steps a frame with the key down and never releases it, so the key is still
                     // held when the run ends.
                     world.step();
                 },
                 [](const eng::test::TempDir&) { return eng::Input::instance().keyHeld(eng::Key::W); }},
        Leftover{"Recording",
                 [](const eng::test::TempDir& dir) { eng::Replay::instance().startRecording(dir.path() / "run.replay"); },
                 [](const eng::test::TempDir&) { return eng::Replay::instance().isRecording(); }},
        Leftover{"StoreValue",
                 [](const eng::test::TempDir& dir) {
                     // The database file may stay in the folder, which both runs share. The next
                     // run doesn't open it, so its store must be closed and must not know the key.
                     eng::Prefs::instance().open(dir.path() / "prefs.sqlite");
                     eng::Prefs::instance().setInt("Sylvark_Gold", 5);
                 },
                 [](const eng::test::TempDir&) { return eng::Prefs::instance().isOpen() || eng::Prefs::instance().hasKey("Sylvark_Gold"); }},
        Leftover{"Prefab",
                 [](const eng::test::TempDir&) {
                     // Only registers the prefab; the function that creates the object is not
                     // called by this case.
                     eng::Resources::registry().registerPrefab("Test/Thing",
                                                               [](eng::Scene& s) { return s.createObject("Thing"); });
                 },
                 [](const eng::test::TempDir&) { return eng::Resources::exists("Test/Thing"); }},
        Leftover{"DataFolder",
                 [](const eng::test::TempDir& dir) { eng::Paths::setDataDir(dir.path()); },
                 [](const eng::test::TempDir& dir) { return eng::Paths::dataDir() == dir.path(); }}),
    [](const ::testing::TestParamInfo<Leftover>& info) { return info.param.name; });

// Covers nesting, where the outer run must be set aside and not emptied.
TEST(Runtime, ARunMadeInsideAnotherGivesTheOuterOneBack) {
    Runtime outer;
    eng::Resources::registry().registerPrefab("Test/Outer", [](eng::Scene& s) { return s.createObject("Outer"); });
    {
        Runtime inner;
        EXPECT_EQ(Runtime::current(), &inner);
        EXPECT_EQ(&eng::Input::instance(), &inner.input());
        // The inner run starts with its own registry, so the outer run's prefab can't be found
        // through it.
        EXPECT_FALSE(eng::Resources::exists("Test/Outer"));
    }
    // Leaving the block destroyed the inner run, and the static accessors must lead to the outer
    // run's services again.
    EXPECT_EQ(Runtime::current(), &outer);
    EXPECT_EQ(&eng::Input::instance(), &outer.input());
    EXPECT_EQ(&eng::Prefs::instance(), &outer.store());
    // Registered before the inner run began, so finding it shows that the outer registry kept its
    // contents throughout.
    EXPECT_TRUE(eng::Resources::exists("Test/Outer"));
}

} // namespace
