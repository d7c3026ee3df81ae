/*
 * Drives CameraShareScript on a headless main camera and checks where each mode leaves it:
 * following the hero, backing off from distant monsters, victory, guide flights, the keep view and
 * the login swing. A test sets state on gm, ui, AtHome or a transform, lets frames pass with
 * step() or run(), then reads the script's public fields and the camera. While following, Dir is
 * subtracted from the hero's position, so a negative y puts the camera above him. The fixture has
 * already spent one frame, so the script has started before a test body begins.
 */
#include "HeroFixture.h"

#include "game/player/CameraShareScript.h"

#include "engine/core/Log.h"

using namespace herotest;

namespace {

class CameraTest : public HeroTest {
protected:
    // The script's fields are filled before step(), because the first frame reads them: camerto's
    // first entry becomes the keep place in pos.
    void SetUp() override {
        HeroTest::SetUp();
        makeHero(Vec3(2, 0, 3));
        offset = scene().createObject("pos_1");
        offset->transform().setPosition(Vec3(0, -8.5f, 10.5f));
        follow = camera->gameObject().addComponent<CameraShareScript>();
        follow->pos_1 = &offset->transform();
        follow->camerto = {Vec3(5, 12, -4)};
        follow->targetAngles = 35.0f;
        step();
        // The kill must follow step(), since the tween exists only once the script has started.
        // Left running, it would carry the anchor to (0, -3.5, 6.4) during the tests.
        eng::Tween::kill(offset->transform());  // the offset stays where the test puts it
        offset->transform().setPosition(Vec3(0, -8.5f, 10.5f));
    }
    // Being listed in mEnemyList is what makes the object count as a monster for the camera; it
    // needs no collider or Health.
    GameObject* monsterAt(Vec3 at) {
        GameObject* m = scene().createObject("kulou");
        m->transform().setPosition(at);
        gm->mEnemyList.push_back(m);
        return m;
    }
    GameObject* offset = nullptr;
    CameraShareScript* follow = nullptr;
};

TEST_F(CameraTest, FollowsTheHeroAtTheOffsetOfItsAnchor) {
    offset->transform().setPosition(Vec3(1, -4, 7));
    step();
    EXPECT_TRUE(near(follow->Dir, Vec3(1, -4, 7)));
    EXPECT_EQ(follow->EnemyFurthest, 0.0f);
    // The hero is at (2, 0, 3), so the camera belongs at (1, 4, -4). A single frame gets it there:
    // plain following is not smoothed.
    EXPECT_TRUE(near(camera->transform().position(), hero->transform().position() - Vec3(1, -4, 7)));
    EXPECT_TRUE(near(camera->transform().localEulerAngles(), Vec3(16, 0, 0)));
    hero->transform().setPosition(Vec3(-6, 0, 9));
    step();
    EXPECT_TRUE(near(camera->transform().position(), Vec3(-7, 4, 2)));
}

TEST_F(CameraTest, StartTweensTheAnchorAndTakesTheKeepView) {
    EXPECT_FLOAT_EQ(follow->PlayerAngles, 16.0f);
    EXPECT_TRUE(near(follow->pos, Vec3(5, 12, -4)));
    // The fixture killed the tween on its own anchor, so a second script with a fresh anchor is
    // needed to see where the tween ends.
    GameObject* fresh = scene().createObject("pos_1b");
    auto* second = scene().createObject("cam2")->addComponent<CameraShareScript>();
    second->pos_1 = &fresh->transform();
    step();
    run(1.6);
    EXPECT_TRUE(near(fresh->transform().localPosition(), Vec3(0, -3.5f, 6.4f)));
}

// The pull-back amount a grows by 3 per second, so it takes 10 / 3 s to reach 10. It is subtracted
// from the anchor's y and added to its z: -8.5 becomes -18.5 and 10.5 becomes 20.5.
TEST_F(CameraTest, AMonsterTwentyAwayPullsTheCameraBackForThreeSecondsAndAThird) {
    monsterAt(hero->transform().position() + Vec3(0, 0, 20));
    double t = 0.0;
    // The limit on t ends the loop if a stops growing; the time check below then fails instead of
    // the test hanging.
    while (follow->a < 10.0f && t < 10.0) {
        step();
        t += frameSeconds();
    }
    EXPECT_NEAR(t, 10.0 / 3.0, 0.05);
    EXPECT_FLOAT_EQ(follow->EnemyFurthest, 20.0f);
    // One frame adds 3 / 60 = 0.05 to the pull-back, so the tolerance of 0.06 allows for being a
    // frame off.
    EXPECT_NEAR(follow->Y, -8.5f - 10.0f, 0.06f);
    EXPECT_NEAR(follow->Z, 10.5f + 10.0f, 0.06f);
    EXPECT_NEAR(camera->transform().position().x, 0.0f, 0.1f) << "drifted toward world x = 0";
    const Vec3 held = follow->Dir;
    run(1.0);
    EXPECT_TRUE(near(follow->Dir, held)) << "then holds";
    EXPECT_TRUE(near(camera->transform().position(), hero->transform().position() - held));
}

TEST_F(CameraTest, NearMonstersOrHomeGiveUpThePullBack) {
    GameObject* m = monsterAt(hero->transform().position() + Vec3(0, 0, 20));
    run(1.0);
    // At 3 per second a is about 3 by now, so the reset below starts from a real pull-back.
    ASSERT_GT(follow->a, 2.0f);
    m->transform().setPosition(hero->transform().position() + Vec3(0, 0, 5));
    step();
    // The amount drops to zero in one frame instead of shrinking at the rate it grew.
    EXPECT_EQ(follow->a, 0.0f);
    EXPECT_FLOAT_EQ(follow->Y, -8.6f);
    // One smoothing step from the anchor's offset toward (0, -8.6, 10.5).
    EXPECT_LT(follow->Dir.y, -8.5f);
    EXPECT_GT(follow->Dir.y, -8.6f);

    // At 30 away this monster would pull the camera back, but IsBrush overrides it: the distance
    // is not even recorded and Dir is the plain anchor offset.
    m->transform().setPosition(hero->transform().position() + Vec3(0, 0, 30));
    AtHome::IsBrush = true;
    run(0.5);
    EXPECT_EQ(follow->EnemyFurthest, 0.0f);
    EXPECT_TRUE(near(follow->Dir, Vec3(0, -8.5f, 10.5f)));
}

TEST_F(CameraTest, VictoryZoomsInAndDisablingRestoresTheView) {
    gm->IsWin = true;
    step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
    // Victory takes the -8.6 offset in one frame, where a near monster only starts a glide toward
    // it.
    EXPECT_TRUE(near(follow->Dir, Vec3(0, -8.6f, 10.5f)));
    gm->IsWin = false;
    // No step follows, so the field of view is put back by the disabling itself and not by a later
    // frame.
    follow->setEnabled(false);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraTest, GuideFlightEndsAboveTheNewBuildingAndReopensItsPanel) {
    GameObject* site = scene().createObject("LoggingField");
    site->transform().setPosition(Vec3(10, 0, 20));
    // GuideIndex counts from 1 and 0 means no flight, so index 1 flies to the first entry of
    // PosEnd.
    follow->PosEnd = {&site->transform()};
    ui->LoggingFieldTips = scene().createObject("LoggingFieldTips");
    gm->GuideIndex = 1;
    step();
    EXPECT_TRUE(gm->IsGuideMove);
    EXPECT_FALSE(ui->LoggingFieldTips->activeSelf());
    const Vec3 before = hero->transform().position();
    hero->OnMove(eng::Vec2(1, 0));
    EXPECT_TRUE(near(hero->transform().position(), before)) << "the hero waits during the flight";
    int frames = 0;
    // The flight ends by itself when the camera is close enough, and GuideIndex returns to 0. The
    // cap of 3000 frames, 50 s, keeps a stuck flight from looping forever.
    while (gm->GuideIndex != 0 && frames < 3000) {
        step();
        ++frames;
    }
    EXPECT_EQ(gm->GuideIndex, 0);
    EXPECT_FALSE(gm->IsGuideMove);
    EXPECT_TRUE(ui->LoggingFieldTips->activeSelf());
    // The goal is the site plus (0, 8.5, -7), here (10, 8.5, 13); the flight may stop up to 1
    // short of it.
    EXPECT_LE(eng::distance(camera->transform().position(), Vec3(10, 8.5f, 13)), 1.0f);
}

TEST_F(CameraTest, KeepViewGlidesToItsPlaceWhileAGuideFlightStillMoves) {
    gm->IsCameraShare = true;
    run(8.0);
    EXPECT_TRUE(near(camera->transform().position(), Vec3(5, 12, -4), 0.05f));
    EXPECT_TRUE(near(camera->transform().localEulerAngles(), Vec3(35, 0, 0)));

    GameObject* site = scene().createObject("Shop");
    site->transform().setPosition(Vec3(-20, 0, 0));
    // Index 2 picks the second entry, so the first can stay null.
    follow->PosEnd = {nullptr, &site->transform()};
    gm->GuideIndex = 2;
    const Vec3 at = camera->transform().position();
    step();
    EXPECT_FALSE(near(camera->transform().position(), at, 0.01f));
}

TEST_F(CameraTest, AGuideFlightWithoutTargetDoesNotStrandTheHero) {
    ui->ShopPanelTips = scene().createObject("ShopPanelTips");
    // PosEnd is empty here. The flight must end within the same frame, because the hero ignores
    // OnMove while IsGuideMove is set.
    gm->GuideIndex = 2;
    step();
    EXPECT_EQ(gm->GuideIndex, 0);
    EXPECT_FALSE(gm->IsGuideMove);
    EXPECT_TRUE(ui->ShopPanelTips->activeSelf());
}

TEST_F(CameraTest, LoginSwingDrivesOffsetAndPitchForTwoSeconds) {
    GameObject* login = scene().createObject("LoginPanel");
    GameObject* guideA = scene().createObject("pos");
    GameObject* guideB = scene().createObject("pos_1");
    guideA->transform().setPosition(Vec3(0, -2, 3));
    UIManger* live = nullptr;
    {
        eng::Scene::BuildScope build(scene());
        live = scene().createObject("UI")->addComponent<UIManger>();
        live->pos = &guideA->transform();
        live->pos_1 = &guideB->transform();
        live->LoginPanel = login;
    }
    // The fixture's manager sleeps on an inactive object and would never run the swing, so a live
    // one takes its place as the shared instance.
    UIManger::_instance = live;
    step();
    // The second guide is no position: its x carries the pitch, starting from the 16 degrees the
    // camera already has.
    EXPECT_TRUE(near(guideB->transform().position(), Vec3(16, 0, 0)));
    live->OnCloseLogin();
    EXPECT_TRUE(live->IsLoad);
    EXPECT_FALSE(login->activeSelf());
    step();
    // The guides move after the frame updates, so the camera follows them a frame behind.
    const Vec3 a = guideA->transform().position();
    const float b = guideB->transform().position().x;
    step();
    EXPECT_TRUE(near(follow->Dir, a));
    EXPECT_FLOAT_EQ(follow->PlayerAngles, b);
    EXPECT_GT(follow->PlayerAngles, 16.0f);
    // By now about 1.6 s of the swing have passed: offset and pitch have arrived, yet IsLoad holds
    // until the full 2 s are over. The further 0.5 s below crosses that mark.
    run(1.6);
    EXPECT_TRUE(near(follow->Dir, Vec3(0, -8.5f, 10.5f)));
    EXPECT_FLOAT_EQ(follow->PlayerAngles, 40.0f);
    EXPECT_TRUE(near(camera->transform().localEulerAngles(), Vec3(40, 0, 0)));
    EXPECT_TRUE(live->IsLoad);
    run(0.5);
    EXPECT_FALSE(live->IsLoad);
    EXPECT_FLOAT_EQ(live->tim, 2.0f);
    step();
    EXPECT_TRUE(near(follow->Dir, offset->transform().position())) << "back to the anchor's offset";
    EXPECT_FLOAT_EQ(follow->PlayerAngles, 40.0f) << "the pitch stays where the swing left it";
}

} // namespace
