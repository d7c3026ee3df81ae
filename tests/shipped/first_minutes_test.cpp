// The first minutes of the shipped game: the objective line follows the build stage and the
// logs, the start hint waits for the first move, the arrows lead to a tree and then to the open
// pad on every launch at every stage, and a pad asks for logs when the hero has none.
#include "tests/shipped/ShippedGame.h"

#include "game/building/PadHint.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/player/CameraShareScript.h"
#include "game/building/GuideTrail.h"
#include "game/building/ObjectiveLine.h"
#include "game/flow/StartHint.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace shipped {
namespace {

using Sylvark::PlayeData;

// Runs the opening of the shipped game and checks what the scene shows against the saved progress
// behind it. A test either writes PlayeData before launch, posing as a returning player, or
// changes it while the game runs and steps a frame so the scene can catch up. The objective line
// is read through one helper that gives "<hidden>" when the line, its label or its panel is
// missing or inactive, so a mismatch prints a readable value instead of ending in a null access.
// Scene objects belong to one launch and are fetched again after a relaunch.
std::string objective(eng::Scene& scene) {
    auto* line = scene.findObjectOfType<Sylvark::ObjectiveLine>();
    return line && line->Label && line->Panel && line->Panel->activeInHierarchy() ? line->Label->text : "<hidden>";
}

// Saved progress of an earlier session.
void savedBase(int stage, int logs, int level = 1) {
    // Call this before launch(), so that the game starts from these values instead of those of a
    // fresh install.
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(stage);
    PlayeData::SetTree(logs);
    PlayeData::SetLevel(level);
}

struct StageCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters googletest accepts there.
    const char* name;
    int stage, logs, level;
    // Compared as a whole, dashes included: rewording the objective line means changing these rows
    // too.
    const char* line;
};

// The amount needed does not subtract the logs in hand: with 45 carried the keep still asks for
// 100, because a log counts only once it is delivered. Stages 7 and 8 share one sentence and
// differ by level. Level 31 is one past the last of 30, which turns the line into the campaign's
// end.
const StageCase kStages[] = {
    {"KeepWithLogs", 0, 45, 1, "Build the keep — carrying 45 — 100 more needed at the glowing pad"},
    {"LoggingYard", 1, 120, 1, "Build the logging yard — carrying 120 — 150 more needed at the glowing pad"},
    {"TowerCollege", 4, 0, 2, "Build the tower college — carrying 0 — 2000 more needed at the glowing pad"},
    {"PortalDoor", 6, 2000, 2, "Build the portal door — carrying 2000 — 3000 more needed at the glowing pad"},
    {"PortalStands", 7, 10, 3, "Step onto the portal door to defend level 3"},
    {"KeepUpgraded", 8, 10, 12, "Step onto the portal door to defend level 12"},
    {"CampaignWon", 8, 10, 31, "Campaign won — all 30 levels defended; chop, build and upgrade on"},
};

// Googletest finds this by argument lookup, so it stays in the namespace of StageCase; failures
// then print the row's name instead of its raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class ObjectiveAtStage : public ShippedGame, public ::testing::WithParamInterface<StageCase> {};

TEST_P(ObjectiveAtStage, SaysWhatToDoNext) {
    const StageCase& c = GetParam();
    savedBase(c.stage, c.logs, c.level);
    launch();
    pressPlay();
    EXPECT_EQ(objective(scene()), c.line);
}

INSTANTIATE_TEST_SUITE_P(Stages, ObjectiveAtStage, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST_F(ShippedGame, FreshInstallObjectiveCountsTheLogsAsTheyReachTheSite) {
    launch();
    EXPECT_EQ(objective(scene()), "Build the keep — carrying 0 — 100 more needed at the glowing pad") << "on the title screen too";
    pressPlay();
    // Changes the count under a running game: one step must be enough for the line to follow.
    PlayeData::SetTree(40);
    step();
    EXPECT_EQ(objective(scene()), "Build the keep — carrying 40 — 100 more needed at the glowing pad");
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_TRUE(gm && gm->Foundation[0]);
    ASSERT_TRUE(walkTo(gm->Foundation[0]->transform().position(), 3.2f)) << "up against the site";
    // 40 logs at 0.1 s each take 4 s, which leaves 2 s to spare; the 100 needed then drop to 60.
    run(6.0);  // one log every 0.1 s while he touches the site
    EXPECT_EQ(PlayeData::GetTree(), 0) << "all his logs went to the keep";
    EXPECT_EQ(objective(scene()), "Build the keep — carrying 0 — 60 more needed at the glowing pad");
}

TEST_F(ShippedGame, StartHintStaysUntilTheHeroFirstMoves) {
    launch();
    auto* hint = scene().findObjectOfType<Sylvark::StartHint>();
    ASSERT_NE(hint, nullptr);
    pressPlay();
    // Long enough to show that the hint does not go away with time alone.
    run(20.0);
    EXPECT_TRUE(hint->gameObject().activeInHierarchy()) << "still there after 20 s of standing";
    for (int f = 0; f < 10; ++f) {
        eng::Input::instance().injectKey(eng::Key::W, true);
        step();
    }
    // The injected key stays down until it is released here.
    eng::Input::instance().injectKey(eng::Key::W, false);
    step();
    EXPECT_FALSE(hint->gameObject().activeInHierarchy());
}

class GuideArrows : public ShippedGame {
protected:
    Sylvark::GuideTrail* trail() { return scene().findObjectOfType<Sylvark::GuideTrail>(); }
    int shownArrows() {
        int n = 0;
        // Null slots add nothing and a missing trail gives 0, so the caller's "more than 2" check
        // fails instead of crashing.
        if (auto* t = trail())
            for (auto& a : t->Arrows) n += a && a->activeInHierarchy();
        return n;
    }
    // True only if the trail has a goal and that goal lies on a tree whose IsRefresh is off; a
    // goal on a pad, or no goal at all, gives false.
    bool goalIsAStandingTree() {
        eng::Vec3 goal;
        if (!trail() || !trail()->Goal(goal)) return false;
        for (auto* tree : scene().findObjectsOfType<Sylvark::Tree>())
            if (!tree->IsRefresh && glm::length(tree->transform().position() - goal) < 1e-3f) return true;
        return false;
    }
};

TEST_F(GuideArrows, LeadToATreeThenToTheOpenPadOnEveryLaunchAtEveryStage) {
    launch();
    pressPlay();
    ASSERT_NE(trail(), nullptr);
    EXPECT_GT(shownArrows(), 2);
    EXPECT_TRUE(goalIsAStandingTree()) << "no logs yet: the arrows lead to wood";

    // Any wood in hand should switch the goal from a tree to the open pad.
    PlayeData::SetTree(12);
    step();
    auto* gm = Sylvark::GameManger::_instance.get();
    eng::Vec3 goal;
    ASSERT_TRUE(trail()->Goal(goal));
    EXPECT_LT(glm::length(goal - gm->Foundation[0]->transform().position()), 1e-3f) << "with logs: to the keep's pad";

    // Progress outlives a relaunch, so the logs go back to 0 to make the second session begin in
    // search of wood again.
    PlayeData::SetTree(0);
    relaunch();
    pressPlay();
    EXPECT_GT(shownArrows(), 2) << "a second launch before the keep stands still shows the way";
    EXPECT_TRUE(goalIsAStandingTree());

    // With stage 1 saved the keep is finished, and the open pad moves from Foundation[0] to
    // Foundation[1].
    PlayeData::SetBuildStage(1);
    relaunch();
    pressPlay();
    EXPECT_GT(shownArrows(), 2) << "the keep stands: the arrows go on leading, to wood first";
    EXPECT_TRUE(goalIsAStandingTree());
    // The relaunch built a new scene, so the manager is looked up again before its pads are read.
    gm = Sylvark::GameManger::_instance.get();
    PlayeData::SetTree(12);
    step();
    ASSERT_TRUE(trail()->Goal(goal));
    EXPECT_LT(glm::length(goal - gm->Foundation[1]->transform().position()), 1e-3f) << "then to the logging yard's pad";
    ASSERT_TRUE(trail()->PadGlow && trail()->PadGlow->activeInHierarchy()) << "the open pad still glows";
    const eng::Vec3 glow = trail()->PadGlow->transform().position();
    const eng::Vec3 pad = gm->Foundation[1]->transform().position();
    // Only x and z are compared, since the glow may lie at another height than the pad.
    EXPECT_LT(glm::length(eng::Vec2(glow.x - pad.x, glow.z - pad.z)), 1e-3f) << "under the logging yard's pad";
}

TEST_F(ShippedGame, APadAsksForLogsOnlyWhileTheHeroHasNone) {
    launch();
    pressPlay();
    auto* gm = Sylvark::GameManger::_instance.get();
    // The cue depends on two things, being at the pad and having no logs; the checks below change
    // one at a time, first the distance, then the count.
    auto* hint = gm->Foundation[0]->getComponent<Sylvark::PadHint>();
    ASSERT_TRUE(hint && hint->Cue);
    EXPECT_FALSE(hint->Cue->activeInHierarchy()) << "away from the pad";
    ASSERT_TRUE(walkTo(gm->Foundation[0]->transform().position(), 3.2f));
    step();
    EXPECT_TRUE(hint->AsksForLogs());
    EXPECT_TRUE(hint->Cue->activeInHierarchy()) << "no logs: the pad says to bring some";
    PlayeData::SetTree(3);
    step();
    EXPECT_FALSE(hint->Cue->activeInHierarchy()) << "he carries logs: they fly to the site";
}

// After each building the camera flies to that building and opens its tip panel: the flight of
// guide index k (set by the stage that finished) aims at PosEnd[k - 1], which must be the pad
// the building stands on.
TEST_F(ShippedGame, EachGuideFlightLooksAtTheBuildingJustFinished) {
    launch();
    auto* gm = Sylvark::GameManger::_instance.get();
    auto* cam = scene().findObjectOfType<Sylvark::CameraShareScript>();
    ASSERT_TRUE(gm && cam);
    // Guards the indexing below, which reaches PosEnd[4].
    ASSERT_EQ(cam->PosEnd.size(), 5u);
    struct Flight {
        const char* building;
        int guideIndex, pad;
    };
    // PosEnd starts at the logging yard while Foundation starts at the keep, hence the shift by
    // one: the yard pairs PosEnd[0] with Foundation[1], the hospital PosEnd[4] with Foundation[5].
    for (Flight f : {Flight{"logging yard", 1, 1}, Flight{"shop", 2, 2}, Flight{"blacksmith", 3, 3},
                     Flight{"tower college", 4, 4}, Flight{"hospital", 5, 5}}) {
        SCOPED_TRACE(f.building);
        ASSERT_TRUE(cam->PosEnd[static_cast<size_t>(f.guideIndex - 1)] && gm->Foundation[static_cast<size_t>(f.pad)]);
        const eng::Vec3 aim = cam->PosEnd[static_cast<size_t>(f.guideIndex - 1)]->position();
        const eng::Vec3 pad = gm->Foundation[static_cast<size_t>(f.pad)]->transform().position();
        EXPECT_LT(glm::length(aim - pad), 1e-3f);
    }
}

} // namespace
} // namespace shipped
