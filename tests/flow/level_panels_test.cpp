// Around a level run: the countdown markers on and off screen, the win panel's reward and exit
// portals, the death panel's way home, and the portals in and out of levels.
#include "tests/flow/LevelFixture.h"

namespace leveltest {
namespace {

// --- countdown markers --------------------------------------------------------------------

class Marker : public LevelTest {
protected:
    // Builds the home scene and one marker aimed at a fresh seat. The duration and Target are set
    // while the build scope is open, so the marker's first step already finds them. The seat is
    // kept in the fixture for tests that destroy it.
    CircleProcess* make(float duration, const Vec3& seatAt) {
        home.emplace(scene());
        eng::Scene::BuildScope b(scene());
        seat = scene().createObject("Seat");
        seat->transform().setPosition(seatAt);
        GameObject* m = scene().instantiate(eng::Resources::load("Test/UI/ProcessBut"), home->gm->ProcessPar);
        auto* c = m->getComponent<CircleProcess>();
        c->duration = duration;
        c->Target = seat;
        return c;
    }
    GameObject* seat = nullptr;
};

TEST_F(Marker, FillsOverTheWaitAndHidesWhenItEnds) {
    CircleProcess* c = make(10.0f, Vec3(0, 0, 10));
    run(5.0);
    // Half of the 10 s wait has passed. The tolerance of 0.01 stands for 0.1 s, a few frames.
    EXPECT_NEAR(c->processTrans->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(c->gameObject().activeSelf());
    // The extra sixtieth of a second is one more frame, so that rounding in the summed frame times
    // cannot leave the wait just short of its end.
    run(5.0 + 1.0 / 60.0);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_FALSE(c->isPlay);
    // The timer goes back to 0 on hiding and does not stay at the full duration.
    EXPECT_EQ(c->timer, 0.0f);
}

TEST_F(Marker, AMarkerWhoseSeatIsGoneHides) {
    // With 30 s to wait and only a few frames run, the hiding below can only come from the lost
    // seat and not from the timer.
    CircleProcess* c = make(30.0f, Vec3(0, 0, 10));
    step(2);
    ASSERT_TRUE(c->gameObject().activeSelf());
    scene().destroy(seat);  // the level went with the hero's death
    step(2);
    EXPECT_FALSE(c->gameObject().activeSelf());
}

struct PlaceCase {
    const char* name;
    Vec3 seat;
    bool offScreen;
    float x;  // expected local x when off screen (0: either side)
};

class MarkerPlacement : public Marker, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MarkerPlacement, OnScreenOverTheSeatOffScreenHeldAsideWithTheArrow) {
    const PlaceCase& p = GetParam();
    CircleProcess* c = make(30.0f, p.seat);
    step(2);
    // Isfollow is true while the marker is held aside for an off-screen seat, and false while it
    // sits over a visible one.
    EXPECT_EQ(c->Isfollow, p.offScreen);
    EXPECT_EQ(c->ImgAngle->activeSelf(), p.offScreen);
    const Vec3 local = c->transform().localPosition();
    const Vec3 screen = home->camera->worldToScreenPoint(p.seat);
    if (p.offScreen) {
        // For the seat behind the camera the case leaves the side open, so either -200 or 200 is
        // accepted.
        if (p.x != 0.0f) {
            EXPECT_EQ(local.x, p.x);
        } else {
            EXPECT_EQ(std::abs(local.x), 200.0f);
        }
        // A held marker has full size; one over its seat is drawn at 0.8.
        EXPECT_EQ(c->transform().localScale(), Vec3(1.0f));
        EXPECT_LE(std::abs(local.y), CircleProcess::kMaxHeight);
    } else {
        EXPECT_EQ(c->transform().localScale(), Vec3(0.8f));
        // Screen points count from the lower left corner and local positions from the middle of a
        // 1280 by 720 screen, hence the 640 and 360 taken off. The marker floats 100 above the
        // seat: a seat seen at (640, 360) puts it at (0, 100).
        EXPECT_NEAR(local.x, screen.x - 640.0f, 0.01f);
        EXPECT_NEAR(local.y, screen.y + 100.0f - 360.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, MarkerPlacement,
                         ::testing::Values(PlaceCase{"Ahead", Vec3(0, 0, 10), false, 0.0f},
                                           PlaceCase{"OffTheLeftEdge", Vec3(-80, 0, 0), true, -200.0f},
                                           PlaceCase{"OffTheRightEdge", Vec3(80, 0, 0), true, 200.0f},
                                           PlaceCase{"BehindTheCamera", Vec3(3, 0, -60), true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marker, HighOffScreenSeatsAreHeldAtTheTopLimitAndTheArrowPointsTowardsThem) {
    CircleProcess* c = make(30.0f, Vec3(-30, 150, 60));
    // A canvas four times the screen's pixels, as tall as a phone's layout.
    auto* canvas = home->canvas->getComponent<eng::ui::Canvas>();
    // With a fixed factor of 0.25 the 1280 by 720 pixels become 5120 by 2880 canvas units. Half
    // the height is then 1440, which leaves kMaxHeight as the limit that holds the marker, unlike
    // on the short screen of the next test.
    canvas->scaleWithScreenSize = false;
    canvas->constantScaleFactor = 0.25f;
    step(2);
    ASSERT_TRUE(c->Isfollow);
    EXPECT_EQ(c->transform().localPosition().y, CircleProcess::kMaxHeight);
    EXPECT_EQ(c->transform().localPosition().x, -200.0f);
    // Euler angles may come back in the range 0 to 360, so a turn to the left has to read between
    // 0 and 180.
    const float angle = c->ImgAngle->transform().localEulerAngles().z;
    EXPECT_GT(angle, 0.0f) << "turned counter-clockwise, towards a seat on the left";
    EXPECT_LT(angle, 180.0f);
}

TEST_F(Marker, OnAShortScreenTheHeldMarkerStaysBelowTheTopCounters) {
    CircleProcess* c = make(30.0f, Vec3(20, 60, 60));
    step(2);
    ASSERT_TRUE(c->Isfollow);
    // The top edge lies 360 above the middle of this canvas. The marker stops kTopClear below it,
    // and here this limit applies and not kMaxHeight.
    EXPECT_EQ(c->transform().localPosition().y, 360.0f - CircleProcess::kTopClear) << "clear of the objective line";
    EXPECT_EQ(c->transform().localPosition().x, 200.0f);
}

TEST_F(LevelTest, MarkersAreMadePerWaitingGroupAndAimedAtTheirSeats) {
    Item row;
    // Seat 1 waits for two groups and seat 3 for one. Seat 2 keeps its zero times and so must get
    // no marker.
    row.Time_1_1 = 10, row.Birth_1_1 = 1, row.Time_1_2 = 20, row.Birth_1_2 = 1, row.Time_3_1 = 15, row.Birth_3_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    build();
    step(2);
    std::vector<CircleProcess*> ms = markers();
    ASSERT_EQ(ms.size(), 3u) << "no marker for a group whose time is 0";
    std::vector<std::string> names;
    for (CircleProcess* m : ms) names.push_back(m->gameObject().name());
    // The name carries the seat number and not the group, so the two groups of seat 1 share the
    // name 1.
    EXPECT_EQ(names, (std::vector<std::string>{"1", "1", "3"}));
    EXPECT_EQ(ms[0]->Target.get(), level->seats[0]);
    EXPECT_EQ(ms[2]->Target.get(), level->seats[2]);
    // Each marker takes over the wait of its own group; the tolerance is a little over one frame.
    EXPECT_NEAR(ms[0]->duration, 10.0f, 0.02f);
    EXPECT_NEAR(ms[1]->duration, 20.0f, 0.02f);
    // Only the 10 s wait is over at this point; those of 15 s and 20 s go on.
    run(10.5);
    EXPECT_EQ(markers().size(), 2u) << "the first marker ended with its wait";
}

// --- win panel ----------------------------------------------------------------------------

struct WinCase {
    const char* name;
    int won;     // the level just won
    // The listed amounts fit 50 plus 5 for each level: 1 gives 55, 29 gives 195 and 30 gives 200.
    int reward;  // gold paid
    // False only for level 30: winning it stores level 31, for which there is no next level to
    // enter.
    bool nextPortal;
};

class WinPanelPays : public LevelTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinPanelPays, RewardAndExitPortals) {
    const WinCase& c = GetParam();
    Item row;
    // One group in wave 1 and none in wave 2, so killing the single monster is enough to win.
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    PlayeData::SetLevel(c.won);
    PlayeData::SetGold(100);
    build();
    run(2.5);
    killAll();
    step(3);
    ASSERT_TRUE(level->run->OnIsWin);
    EXPECT_EQ(PlayeData::GetLevel(), c.won + 1);
    ASSERT_TRUE(home->gm->IsWin);
    // From here on the hero has no animator, so the panel has to open without one.
    home->hero->animator.reset();
    run(3.2);  // the victory pose, then the panel
    ASSERT_TRUE(home->ui->WinPanel->activeSelf());
    // The stored level has already gone up by now, so the reward must come from the level just
    // won. For level 1 that is 55; reckoned from the stored 2 it would be 60.
    EXPECT_EQ(home->win->Reward, c.reward);
    EXPECT_EQ(home->win->Gold->text, std::to_string(c.reward));
    EXPECT_EQ(PlayeData::GetGold(), 100 + c.reward);
    // The counter on screen and the stored gold are two separate values and must both take in the
    // reward.
    EXPECT_EQ(home->user->GoldNum, 100 + c.reward);
    EXPECT_FALSE(level->exits[0]->activeSelf());
    // Moved away from 60 by hand, so that the check below proves that OnClose sets the view back.
    // The exits likewise stay shut until that call.
    home->camera->fieldOfView = 35.0f;
    home->win->OnClose();
    EXPECT_EQ(home->camera->fieldOfView, 60.0f);
    EXPECT_FALSE(home->ui->WinPanel->activeSelf());
    EXPECT_EQ(level->exits[0]->activeSelf(), c.nextPortal);
    EXPECT_TRUE(level->exits[1]->activeSelf()) << "the way home always opens";
}

INSTANTIATE_TEST_SUITE_P(Levels, WinPanelPays,
                         ::testing::Values(WinCase{"Level1", 1, 55, true}, WinCase{"Level29", 29, 195, true},
                                           WinCase{"Level30", 30, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- death --------------------------------------------------------------------------------

TEST_F(LevelTest, DeathMarksTheLevelAndThePanelBringsANewHeroHome) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    tables(row, {mix({3, 0, 0, 0})});
    PlayeData::SetLevel(4);
    PlayeData::SetBuildStage(8);
    build();
    // The level was built directly and not entered through a portal, so the state that belongs to
    // being inside one is set here: the level object, the IsCopy flag and the logs gathered there.
    home->gm->LevelObj = level->root;
    home->gm->IsCopy = true;
    home->gm->CopyTreeNum = 7;
    auto* hp = home->heroObj->addComponent<Health>();
    hp->type = 1;
    // Fewer hit points than the hit of 10 further down, so one call is enough to kill the hero.
    hp->Hp = 5;
    run(2.5);
    ASSERT_FALSE(monsters().empty());
    ASSERT_FALSE(home->gm->ProcessPar->children().empty()) << "the level's countdown marker, hidden by now";
    hp->RefreshHp(10.0f, 0);
    step();
    EXPECT_TRUE(home->ui->DeathPanel->activeSelf());
    EXPECT_EQ(PlayeData::GetLevelFail(), 4);
    // The game stands still behind the death panel, so OnResurrection has to set the time scale
    // back to 1 itself.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    home->death->OnResurrection();
    step();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(home->ui->DeathPanel->activeSelf());
    EXPECT_TRUE(home->gm->mEnemyList.empty());
    EXPECT_FALSE(home->gm->LevelObj) << "the level is gone";
    EXPECT_TRUE(home->ground->activeSelf());
    EXPECT_FALSE(home->gm->IsCopy);
    // None were held before, so the 7 level logs give 7. Both level counts must drop to 0, or the
    // same logs could be counted in again.
    EXPECT_EQ(PlayeData::GetTree(), 7) << "the level logs come home and are counted in";
    EXPECT_EQ(PlayeData::GetCopyTree(), 0);
    EXPECT_EQ(home->gm->CopyTreeNum, 0);
    EXPECT_EQ(PlayeData::GetLevel(), 4) << "the stored level stays";
    EXPECT_EQ(analytics->count("failed 关卡4 []"), 1);
    // One entry means that the dead hero's was removed and not merely joined by the new one.
    ASSERT_EQ(home->gm->mAttackTager.size(), 1u);
    PlayerController* hero = alive(PlayerController::_instance);
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(&hero->gameObject(), home->heroObj) << "a new hero";
    EXPECT_EQ(home->gm->mAttackTager[0].get(), &hero->gameObject());
    // Stage 8 lies past five, so the hero appears at the keep and not at the early-base spot.
    EXPECT_EQ(hero->transform().position(), Vec3(-3.5f, 0.0f, -13.7f)) << "at home";
    EXPECT_FALSE(home->hud->LevelProgress->activeSelf());
    EXPECT_TRUE(home->gm->ProcessPar->children().empty()) << "the markers went with their level";
    int players = 0;
    // A destroyed object can still turn up in the search by tag, so only living ones are counted;
    // each true adds 1.
    for (GameObject* g : scene().findGameObjectsWithTag("Player")) players += !g->destroyed();
    EXPECT_EQ(players, 1);
}

// --- portals ------------------------------------------------------------------------------

class Portals : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Item row;
        // A wait of 60 s keeps monsters out of the portal tests, which last a few seconds.
        row.Time_1_1 = 60, row.Birth_1_1 = 1;
        tables(row, {mix({1, 0, 0, 0})});
        home.emplace(scene());
        {
            eng::Scene::BuildScope b(scene());
            GameObject* door = scene().createObject("Door");
            // Path and text are set while the scope is open, before the portal takes part in a
            // step.
            portal = door->addComponent<Portal>();
            portal->LevelPath = "Test/Level/Level";
            portal->leveltxt = door->addComponent<eng::TextMesh>();
        }
        heroCollider = home->heroObj->getComponent<eng::BoxCollider>();
        step();  // the game starts: the hero stands at home
    }
    // The hero stands on the portal for `seconds` of physics steps.
    // The contact ends when he is sent away.
    void stand(Portal& p, double seconds) {
        const Vec3 at = home->heroObj->transform().position();
        p.onTriggerEnter(*heroCollider);
        // The trigger calls are made by hand, one stay per physics step as the engine would send
        // them. A change of position means the portal has sent the hero away, and the stay calls
        // stop there.
        for (double t = 0; t < seconds; t += eng::Time::fixedDeltaTime()) {
            step();
            if (home->heroObj->transform().position() != at) return;
            p.onTriggerStay(*heroCollider);
        }
    }
    Portal* portal = nullptr;
    eng::BoxCollider* heroCollider = nullptr;
};

TEST_F(Portals, StandingOnTheHomePortalEntersTheStoredLevel) {
    PlayeData::SetLevel(3);
    PlayeData::SetTree(12);
    PlayeData::SetShield(2);
    PlayeData::SetArms(1);
    // Held through a handle, which reads as false once the object is destroyed and so can be
    // checked safely afterwards.
    eng::Handle<GameObject> raider = scene().createObject("raider");
    home->gm->mEnemyList.emplace_back(raider);
    // Both flags are left raised as if an earlier level had used its offers, and entering must
    // lower them.
    AdvanceTips::IsAdvance_1 = AdvanceTips::IsAdvance_2 = true;
    step();
    EXPECT_EQ(portal->leveltxt->text(), "3");
    // 1.9 s falls short of the two seconds, and the further 0.15 s passes them. The second call
    // enters again without leaving first, so the time already stood must still count.
    stand(*portal, 1.9);
    EXPECT_TRUE(home->ui->PortalTipsPanel->activeSelf());
    EXPECT_TRUE(home->gm->IsLevelMove);
    EXPECT_FALSE(home->gm->LevelObj) << "two seconds on the first visit";
    stand(*portal, 0.15);
    ASSERT_TRUE(home->gm->LevelObj);
    EXPECT_EQ(home->gm->LevelObj->name(), "Level3");
    // The level is placed at -190 on z and the hero at -200, so he starts ten units from its
    // origin.
    EXPECT_EQ(home->gm->LevelObj->transform().position(), Vec3(0, 0, -190));
    EXPECT_EQ(home->hero->transform().position(), Vec3(0, 0, -200));
    EXPECT_TRUE(home->gm->IsCopy);
    // The 12 logs carried at home are moved to the dropped count, so none of them goes into the
    // level.
    EXPECT_EQ(PlayeData::GetDropTree(), 12);
    EXPECT_EQ(PlayeData::GetTree(), 0);
    EXPECT_EQ(home->gm->BuildNum, 20);
    EXPECT_FALSE(AdvanceTips::IsAdvance_1 || AdvanceTips::IsAdvance_2);
    // The raider's removal is checked a frame later, once the destroy has taken effect.
    step();
    EXPECT_FALSE(raider) << "home raiders are cleared";
    EXPECT_EQ(analytics->count("begin 关卡3"), 1);
    EXPECT_EQ(analytics->count("event 玩家关卡3状态 伐木场=等级0 武器=等级1 盾牌=等级2"), 1);
    EXPECT_TRUE(eng::Log::contains("传送门插屏")) << "an interstitial was asked for";

    portal->onTriggerExit(*heroCollider);
    // The first visit needed two seconds; leaving the portal sets the longer wait for the ones
    // after it.
    EXPECT_EQ(portal->timeIndex, 3.0f) << "later visits wait three seconds";
    EXPECT_FALSE(home->ui->PortalTipsPanel->activeSelf());
    EXPECT_FALSE(home->gm->IsLevelMove);
}

TEST_F(Portals, EnteringWithNoLogsKeepsTheDroppedLogs) {
    PlayeData::SetDropTree(5);
    PlayeData::SetTree(0);
    stand(*portal, 2.1);
    ASSERT_TRUE(home->gm->LevelObj);
    // With nothing carried, the entry must not replace the 5 dropped logs with 0.
    EXPECT_EQ(PlayeData::GetDropTree(), 5);
}

TEST_F(Portals, AfterTheLastLevelTheHomePortalSendsNoOneAndLetsTheHeroGo) {
    PlayeData::SetLevel(31);
    // Four seconds is twice the wait of a first visit, so a portal that were merely slow would
    // have acted by now.
    stand(*portal, 4.0);
    EXPECT_TRUE(home->ui->PortalTipsPanel->activeSelf());
    // During the wait for a real level this flag is true; here it stays false, so the hero can
    // walk on.
    EXPECT_FALSE(home->gm->IsLevelMove);
    EXPECT_FALSE(home->gm->LevelObj);
    EXPECT_EQ(analytics->countPrefix("begin"), 0);
}

TEST_F(Portals, AStoredLevelOfZeroEntersLevelOne) {
    // Set only after the launch, because wake-up would have replaced a stored 0 with 1. The portal
    // has to handle the 0 by itself, both on its label and on entry.
    PlayeData::SetLevel(0);
    step();
    EXPECT_EQ(portal->leveltxt->text(), "1");
    stand(*portal, 2.1);
    EXPECT_EQ(PlayeData::GetLevel(), 1);
    ASSERT_TRUE(home->gm->LevelObj);
    EXPECT_EQ(home->gm->LevelObj->name(), "Level1");
}

TEST_F(Portals, TheReturnPortalBringsTheHeroAndHisLevelLogsHome) {
    level.emplace(scene());
    step();  // the run has started
    home->gm->LevelObj = level->root;
    home->gm->IsCopy = true;
    home->gm->CopyTreeNum = 7;
    // Any value other than 20 would do; it shows that the return sets the number anew.
    home->gm->BuildNum = 40;
    home->ground->setActive(false);
    Portal* back = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        // The portal sits under the exit object, which is why its holder disappears with it below.
        back = scene().createObject("Portal", &level->exits[1]->transform())->addComponent<Portal>();
        back->Type = Portal::kReturn;
    }
    // Both handles are taken before the contact, since afterwards one object must be gone and the
    // other still there.
    const eng::Handle<GameObject> exit = level->exits[1], levelRoot = level->root;
    // One contact is enough for the return; the home portal's standing time does not apply.
    back->onTriggerEnter(*heroCollider);
    step();
    EXPECT_FALSE(home->gm->IsCopy);
    EXPECT_EQ(PlayeData::GetTree(), 7) << "the HUD moved the level logs into the log count";
    EXPECT_EQ(home->gm->CopyTreeNum, 0);
    EXPECT_EQ(home->gm->BuildNum, 20);
    EXPECT_TRUE(home->ground->activeSelf());
    // No build stage is stored, so the return leads to the early-base spot and not to the keep.
    EXPECT_EQ(home->hero->transform().position(), Vec3(-18.0f, 0.0f, -11.11f)) << "home (the early-base spot)";
    EXPECT_FALSE(exit) << "the portal's holder goes";
    EXPECT_TRUE(levelRoot) << "the level stays until the next one";
}

TEST_F(Portals, TheNextLevelPortalReplacesTheLevelUnlessTheLastIsBehind) {
    level.emplace(scene());
    home->gm->LevelObj = level->root;
    // Stands for the level after a win, which has already raised the number: the portal loads the
    // stored level itself, 5, and not the one after it.
    PlayeData::SetLevel(5);
    PlayeData::SetTree(9);
    Portal* next = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        next = scene().createObject("Portal", &level->exits[0]->transform())->addComponent<Portal>();
        next->Type = Portal::kNextLevel;
        next->LevelPath = "Test/Level/Level";
    }
    const eng::Handle<GameObject> oldLevel = level->root;
    next->onTriggerEnter(*heroCollider);
    step();
    ASSERT_TRUE(home->gm->LevelObj);
    EXPECT_EQ(home->gm->LevelObj->name(), "Level5");
    EXPECT_FALSE(oldLevel);
    EXPECT_TRUE(home->gm->IsCopy);
    // The home portal would move carried logs to the dropped count; going from level to level
    // leaves them with the hero.
    EXPECT_EQ(PlayeData::GetTree(), 9) << "logs stay as they are";
    EXPECT_EQ(analytics->count("begin 关卡5"), 1);

    // After the last level the next-level portal of a won level leads nowhere.
    PlayeData::SetLevel(31);
    // Remembered for comparing: the refused contact must leave this same level object in place.
    GameObject* current = home->gm->LevelObj.get();
    Portal* last = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        GameObject* holder = scene().createObject("NextLevelPortal", &current->transform());
        last = scene().createObject("Portal", &holder->transform())->addComponent<Portal>();
        last->Type = Portal::kNextLevel;
        last->LevelPath = "Test/Level/Level";
    }
    last->onTriggerEnter(*heroCollider);
    step();
    EXPECT_EQ(home->gm->LevelObj.get(), current);
    // Still the one begin from level 5, so the refused portal has not reported a start either.
    EXPECT_EQ(analytics->countPrefix("begin"), 1);
}

} // namespace
} // namespace leveltest
