/*
 * Checks how the hero is placed on entering the home scene and how the logs on his back follow the
 * saved tree count. The tests write saved values through PlayeData, start the scene with launch(),
 * call a hero method directly and then read transforms, active flags and captured log text. Saved
 * values and captured logs carry over between table rows, so each row sets the state it depends on
 * before the call.
 */
#include "HomeFixture.h"

#include "engine/core/Log.h"

using namespace flowtest;

namespace {
// The distance must stay strictly under 0.001. Angles are compared as plain numbers too, so -180
// would not count as 180.
bool near(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(a - b) < 1e-3f; }
} // namespace

TEST_F(FlowTest, StartLocations) {
    struct Case {
        int stage;
        int type;
        bool gifBefore;
        eng::Vec3 expected;
        bool gifAfter;
    } cases[] = {
        {0, 1, true, {0, 0, -200}, false},
        {5, 3, false, {-18, 0, -11.11f}, false},  // early base: like 2, promotion untouched
        {5, 3, true, {-18, 0, -11.11f}, true},
        {6, 3, false, {-3.5f, 0, -13.7f}, true},
        {8, 2, false, {-18, 0, -11.11f}, false},
        {8, 2, true, {-18, 0, -11.11f}, true},
    };
    Home& h = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " type " + std::to_string(c.type));
        PlayeData::SetBuildStage(c.stage);
        h.gif->setActive(c.gifBefore);
        // Start from a heading of 45 degrees, so that reading 180 afterwards proves the call
        // turned the hero.
        h.hero->transform().setEulerAngles(eng::Vec3(0, 45, 0));
        // Without this, the message logged by the type 1 row would still be found in the rows
        // after it.
        eng::Log::clearCaptured();
        h.hero->StartLocation(c.type);
        EXPECT_TRUE(near(h.hero->transform().position(), c.expected));
        EXPECT_TRUE(near(h.hero->UpdataPos, c.expected));
        EXPECT_TRUE(near(h.hero->transform().localEulerAngles(), {0, 180, 0}));
        EXPECT_EQ(h.gif->activeSelf(), c.gifAfter);
        EXPECT_EQ(eng::Log::contains("移动"), c.type == 1);
    }
    // An unknown type keeps the last location but still turns the hero.
    h.hero->StartLocation(1);
    // Move away first: ending at (0, 0, -200) then shows that the earlier location was applied
    // again, not that the hero stayed put.
    h.hero->transform().setPosition(eng::Vec3(5, 0, 5));
    h.hero->transform().setEulerAngles(eng::Vec3(0, 10, 0));
    h.hero->StartLocation(9);
    EXPECT_TRUE(near(h.hero->transform().position(), {0, 0, -200}));
    EXPECT_TRUE(near(h.hero->transform().localEulerAngles(), {0, 180, 0}));
}

TEST_F(FlowTest, BackLogsFollowTheSavedCount) {
    Home& h = launch();
    ASSERT_EQ(h.shownBackLogs(), 0);
    struct Case {
        int saved;
        int shownBefore;  // the first n are lit before the call
        int shownAfter;
    } data[] = {{20, 0, 18}, {18, 0, 18}, {5, 0, 5}, {5, 9, 9}, {0, 3, 3}, {-2, 3, 3}};
    // BackTreeData only adds logs here: 5 saved with 9 lit leaves 9. It stops at the 18 that
    // exist, so 20 saved lights 18, and zero or a negative count changes nothing.
    for (const auto& c : data) {
        SCOPED_TRACE(c.saved);
        for (int i = 0; i < 18; ++i) h.backLogs[i]->setActive(i < c.shownBefore);
        PlayeData::SetTree(c.saved);
        h.hero->BackTreeData();
        EXPECT_EQ(h.shownBackLogs(), c.shownAfter);
        for (int i = 0; i < c.shownAfter; ++i) EXPECT_TRUE(h.backLogs[i]->activeSelf()) << i;
    }

    // Hiding down to the saved count.
    for (auto* l : h.backLogs) l->setActive(true);
    PlayeData::SetTree(5);
    eng::Log::clearCaptured();
    h.hero->UpBackTree();
    EXPECT_EQ(h.shownBackLogs(), 5);
    EXPECT_TRUE(h.backLogs[4]->activeSelf());
    EXPECT_FALSE(h.backLogs[5]->activeSelf());
    EXPECT_TRUE(eng::Log::contains("当前树木5背部树木18"));
    // UpBackTree only hides: 30 saved with 5 lit stays at 5.
    PlayeData::SetTree(30);
    h.hero->UpBackTree();
    EXPECT_EQ(h.shownBackLogs(), 5);
    h.hero->OnBackTree();
    EXPECT_EQ(h.shownBackLogs(), 0);
}

TEST_F(FlowTest, TheHeroShowsHisSavedLogsOnWakeAndADuplicateRemovesItself) {
    // Saved before launch(), because the hero reads the count as he wakes.
    PlayeData::SetTree(7);
    Home& h = launch();
    EXPECT_EQ(h.shownBackLogs(), 7);
    EXPECT_EQ(PlayerController::_instance.get(), h.hero);
    auto* dupObj = world->create("Player2");
    dupObj->addComponent<PlayerController>();
    world->step();
    EXPECT_EQ(PlayerController::_instance.get(), h.hero);
    EXPECT_TRUE(named("Player2").empty());
}
