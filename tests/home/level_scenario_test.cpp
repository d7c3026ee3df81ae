// A level run in the shipped home scene, driven only by joystick reports: from a saved base
// with the portal door built, the hero walks into the portal, level 1 plays out and its result
// panel appears.
#include "tests/home/HomeTestKit.h"
#include "tests/support/ScreenClick.h"

#include "game/config/DataAssets.h"
#include "game/config/SpawnGroups.h"
#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/core/Alive.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UiMain.h"
#include "engine/ui/Text.h"
#include "game/wood/GetTree.h"
#include "game/flow/UIManger.h"
#include "game/flow/WinPanel.h"
#include "game/player/CoinAnimation.h"
#include "game/player/Health.h"
#include "game/presentation/AdvanceTips.h"
#include "game/services/analytics/JsonLinesAnalytics.h"

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hometest {
namespace {

using Sylvark::GameManger;
using Sylvark::LoadEnemyManager;
using Sylvark::PlayeData;
using Sylvark::PlayerController;

class LevelScenario : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // A base with every stage built, the portal door among them.
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(8);
        PlayeData::SetLevel(1);
        eng::Input::instance().setScreenSize(1280, 720);
        Sylvark::DataError error;
        ASSERT_TRUE(Sylvark::DataAssets::Load(error)) << error.ToString();  // as the runner does before the first frame
    }
    void TearDown() override {
        ScenarioTest::TearDown();
    }
    GameManger* launch() {
        if (!instantiateHome()) return nullptr;
        // Past the login screen, as a player starts.
        if (auto* ui = Sylvark::alive(Sylvark::UIManger::_instance); ui && ui->LoginPanel)
            if (auto* play = ui->LoginPanel->getComponentInChildren<eng::ui::Button>()) click(play->gameObject());
        return Sylvark::alive(GameManger::_instance);
    }
    static void stick(eng::Vec2 v) { eng::Input::instance().injectGamepadStick(v); }
    PlayerController* hero() { return Sylvark::alive(PlayerController::_instance); }

    // Walks the hero towards a point on the ground, one stick report per frame.
    void walkTowards(const eng::Vec3& goal) {
        // Height is ignored and the direction is scaled to a full tilt: a goal 3 along x and 4
        // along z is 5 away and gives a stick of (0.6, 0.8). Within 0.3 units the stick is
        // centred, which also avoids dividing by zero on the goal itself.
        PlayerController* h = hero();
        if (!h) return;
        eng::Vec3 d = goal - h->transform().position();
        d.y = 0.0f;
        const float len = glm::length(d);
        stick(len > 0.3f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
    }


    // The nearest live monster, or null.
    eng::GameObject* nearestMonster(GameManger& gm) {
        // Scans the manager's list for the smallest distance; on a tie the earlier entry stays.
        PlayerController* h = hero();
        if (!h) return nullptr;
        eng::GameObject* best = nullptr;
        float bestD = 1e9f;
        for (const auto& m : gm.mEnemyList) {
            // The list can hold handles whose monster is already gone, and monsters at zero hit
            // points that have not left it yet. Neither is worth running at. A monster without a
            // Health counts as alive.
            if (!m) continue;
            auto* hp = m->getComponent<Sylvark::Health>();
            if (hp && hp->Hp <= 0.0f) continue;
            const float d = glm::distance(m->transform().position(), h->transform().position());
            if (d < bestD) bestD = d, best = m.get();
        }
        return best;
    }

    // The player's plan in a level: walk up to the nearest skeleton, then let go of the stick
    // while it is within reach ahead and let the hero swing on his own (standing swings are
    // twice as quick as running ones, and each knocks the skeleton out of its reach); with
    // none about, wait near the start.
    void fight(GameManger& gm) {
        eng::GameObject* m = nearestMonster(gm);
        if (!m) {
            walkTowards(eng::Vec3(0, 0, -196));
            return;
        }
        const eng::Transform& h = hero()->transform();
        eng::Vec3 to = m->transform().position() - h.position();
        to.y = 0.0f;
        const float d = glm::length(to);
        const bool ahead = d > 1e-3f && glm::dot(to / d, h.forward()) > std::cos(glm::radians(kFaceWithin));
        if (d < kReach && ahead) stick(eng::Vec2(0.0f));
        else walkTowards(m->transform().position());
    }
    static constexpr float kReach = 1.8f;       // the target fan reaches 2 from the eye
    static constexpr float kFaceWithin = 45.0f;  // degrees either side of his facing

    // Lines of analytics.jsonl that report `mission` in `state` (begin, completed, failed).
    int missionLines(const std::string& state, const std::string& mission) const {
        // Reads the whole log on each call and counts lines holding all three words. The quotes
        // are part of the search, so "关卡1" does not also match "关卡10".
        std::istringstream in(analyticsText());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"mission\"") != std::string::npos && line.find("\"" + state + "\"") != std::string::npos &&
                 line.find("\"" + mission + "\"") != std::string::npos;
        return n;
    }

    // Null while no level exists. The name hides the base fixture's run(seconds), so tests of this
    // class advance time with step.
    static LoadEnemyManager* run(GameManger& gm) {
        return gm.LevelObj ? gm.LevelObj->getComponent<LoadEnemyManager>() : nullptr;
    }

    // Only a portal of type kHome will do; others in the scene are passed over.
    Sylvark::Portal* homePortal() {
        for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) return p;
        return nullptr;
    }

    // Walks into the home portal and stands there until the level is created.
    bool enterLevel(GameManger& gm, int maxFrames = 60 * 30) {
        Sylvark::Portal* portal = homePortal();
        if (!portal) return false;
        // Taken once before the walk, so the goal stays fixed while the level is being created.
        const eng::Vec3 goal = portal->transform().position();
        for (int f = 0; f < maxFrames && !gm.LevelObj; ++f) {
            walkTowards(goal);
            step();
        }
        // The stick is released before the extra step, so the hero does not walk on from the entry
        // point. The result then depends on the level alone: running out of frames gives false.
        stick(eng::Vec2(0.0f));
        step();
        return static_cast<bool>(gm.LevelObj);
    }

    // Clicks a button through the pointer, as a player would.
    bool click(eng::GameObject& buttonObj) {
        // The step lets the scene handle the injected click; without it the caller would check a
        // button that has not reacted yet. When the click cannot be injected, no frame runs.
        if (!eng::test::injectClick(buttonObj)) return false;
        step();
        return true;
    }

};

TEST_F(LevelScenario, TheHeroWalksIntoThePortalAndLevelOneBegins) {
    PlayeData::SetTree(30);
    GameManger* gm = launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(homePortal(), nullptr) << "the built portal door holds the home portal";
    ASSERT_TRUE(enterLevel(*gm));
    EXPECT_EQ(gm->LevelObj->name(), "Level1");
    EXPECT_TRUE(gm->IsCopy);
    EXPECT_EQ(PlayeData::GetDropTree(), 30);
    EXPECT_EQ(PlayeData::GetTree(), 0);
    EXPECT_NEAR(glm::distance(hero()->transform().position(), eng::Vec3(0, 0, -200)), 0.0f, 0.5f);
    step(5);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 1);
    int markers = 0;
    for (eng::Transform* t : gm->ProcessPar->children())
        markers += t->gameObject().getComponent<Sylvark::CircleProcess>() && t->gameObject().activeInHierarchy();
    EXPECT_EQ(markers, 1) << "level 1 waits on one group at seat 1";
    EXPECT_NE(analyticsText().find("关卡1"), std::string::npos);
    // The camera pulls back for the waves: the hero's hit points are on the HUD.
    auto* hud = Sylvark::UiMain::_instance.get();
    ASSERT_TRUE(hud && hud->textHeroHp);
    EXPECT_TRUE(hud->textHeroHp->gameObject().activeInHierarchy());
    auto* hp = hero()->gameObject().getComponent<Sylvark::Health>();
    EXPECT_EQ(hud->textHeroHp->text,
              std::to_string(static_cast<int>(hp->Hp)) + " / " + std::to_string(static_cast<int>(hp->MaxHp)));
}


TEST_F(LevelScenario, LogsCarriedIntoALevelJoinThePileStillLyingAtHome) {
    PlayeData::SetDropTree(46);  // dropped on an earlier entry, never picked up
    PlayeData::SetTree(30);
    GameManger* gm = launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(enterLevel(*gm));
    EXPECT_EQ(PlayeData::GetDropTree(), 76) << "nothing vanishes";
    EXPECT_EQ(PlayeData::GetTree(), 0);
    int piles = 0;
    for (auto* pile : scene().findObjectsOfType<Sylvark::GetTree>()) piles += pile->Type == 1;
    EXPECT_EQ(piles, 1) << "one pile, showing the total";
}

TEST_F(LevelScenario, LevelOneIsFoughtWonPaidAndLeftThroughTheReturnPortal) {
    PlayeData::SetGold(100);
    // The hero as he starts: the built-in axe and no shield (weapon and shield level 0).
    ASSERT_EQ(PlayeData::GetArms(), 0);
    ASSERT_EQ(PlayeData::GetShield(), 0);
    GameManger* gm = launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(enterLevel(*gm));
    auto* run = gm->LevelObj->getComponent<LoadEnemyManager>();
    ASSERT_NE(run, nullptr);
    auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
    ASSERT_NE(ui, nullptr);

    int maxAlive = 0, frames = 0, goldBefore = 0;
    bool sawWaveTwo = false;
    for (; frames < 60 * 240 && !ui->WinPanel->activeSelf() && !ui->DeathPanel->activeSelf(); ++frames) {
        fight(*gm);
        goldBefore = PlayeData::GetGold();
        step();
        maxAlive = std::max(maxAlive, static_cast<int>(gm->mEnemyList.size()));
        sawWaveTwo = sawWaveTwo || LoadEnemyManager::WaveNumber == 2;
        if (std::getenv("LEVEL_DEBUG") && frames % 300 == 0) {
            const auto p = hero()->transform().position();
            std::printf("f%d wave %d alive %zu hero %.1f %.1f hp %.0f\n", frames, LoadEnemyManager::WaveNumber,
                        gm->mEnemyList.size(), p.x, p.z, hero()->getComponent<Sylvark::Health>()->Hp);
        }
    }
    ASSERT_FALSE(ui->DeathPanel->activeSelf()) << "the hero fell at frame " << frames;
    ASSERT_TRUE(ui->WinPanel->activeSelf()) << "no win after " << frames << " frames; wave " << LoadEnemyManager::WaveNumber;
    EXPECT_TRUE(sawWaveTwo);
    EXPECT_GE(maxAlive, 3) << "the first wave came together";
    EXPECT_TRUE(run->OnIsWin);
    EXPECT_EQ(PlayeData::GetLevel(), 2);
    EXPECT_EQ(PlayeData::GetLevelFail(), 0);
    EXPECT_EQ(PlayeData::GetGold() - goldBefore, 55) << "the win panel pays 55";
    EXPECT_GT(goldBefore, 100) << "the fallen skeletons' coins were picked up";
    stick(eng::Vec2(0.0f));

    // As it pays, coins burst from the panel's coin and fly to the HUD's gold counter.
    auto* burst = Sylvark::alive(Sylvark::CoinAnimation::Instance);
    ASSERT_NE(burst, nullptr) << "the home scene has its coin burst";
    ASSERT_TRUE(burst->Textpos1 && burst->Textpos);
    EXPECT_TRUE(burst->Textpos1->isChildOf(ui->WinPanel->transform())) << "from the win panel";
    EXPECT_GT(burst->CoinsInFlight(), 0);
    const eng::Vec3 from = eng::ui::UiSystem::layoutPosition(*burst->Textpos1);
    const eng::Vec3 to = eng::ui::UiSystem::layoutPosition(*burst->Textpos);
    ASSERT_TRUE(burst->go);
    EXPECT_LT(glm::distance(burst->go->transform().position(), from), 2.0f * burst->startRangeOffect) << "the first coins leave the panel";
    float nearest = 1e9f;
    int coinsSeen = burst->Index;
    for (int f = 0; f < 60 * 5 && burst->CoinsInFlight() > 0; ++f) {
        step();
        if (eng::GameObject* coin = burst->go.get()) nearest = std::min(nearest, glm::distance(coin->transform().position(), to));
        coinsSeen = std::max(coinsSeen, burst->Index);
    }
    EXPECT_EQ(burst->CoinsInFlight(), 0) << "every coin arrived";
    EXPECT_EQ(coinsSeen, 35) << "batches 1 … 5, 6 … 2";
    EXPECT_LT(nearest, 20.0f) << "they reach the gold counter";
    EXPECT_EQ(PlayeData::GetGold() - goldBefore, 55) << "the burst pays nothing more";

    // Continue, then walk through the return portal.
    auto* win = ui->WinPanel->getComponent<Sylvark::WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Reward, 55);
    eng::ui::Button* cont = ui->WinPanel->getComponentInChildren<eng::ui::Button>();
    ASSERT_NE(cont, nullptr);
    ASSERT_TRUE(click(cont->gameObject()));
    EXPECT_FALSE(ui->WinPanel->activeSelf());
    ASSERT_EQ(run->WinExportl.size(), 2u);
    EXPECT_TRUE(run->WinExportl[0]->activeSelf() && run->WinExportl[1]->activeSelf()) << "both exit portals open";
    const eng::Vec3 exit = run->WinExportl[1]->transform().position();
    for (int f = 0; f < 60 * 20 && gm->IsCopy; ++f) {
        walkTowards(exit);
        step();
    }
    stick(eng::Vec2(0.0f));
    step(2);
    EXPECT_FALSE(gm->IsCopy) << "home again";
    EXPECT_LT(glm::distance(hero()->transform().position(), eng::Vec3(-3.5f, 0.0f, -13.7f)), 1.0f);

    EXPECT_EQ(missionLines("begin", "关卡1"), 1) << analyticsText();
    EXPECT_EQ(missionLines("completed", "关卡1"), 1) << analyticsText();
}

// Loses level 10 by standing still, returns home through the death panel and enters again. The
// second run must know of the failure and bring a reduced first group, which is worked out here
// from the same data row the game uses.
TEST_F(LevelScenario, TheHeroDiesAndTheNextAttemptMeetsHalfTheMonsters) {
    PlayeData::SetLevel(10);
    GameManger* gm = launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(enterLevel(*gm));
    auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
    ASSERT_NE(ui, nullptr);
    const Sylvark::Item* row = Sylvark::DataAssets::LevelRecord(10);
    ASSERT_NE(row, nullptr);
    const Sylvark::Enemy* first = Sylvark::DataAssets::EnemyRecord(row->Birth_1_1);
    ASSERT_NE(first, nullptr);

    // The hero stands still at the start; the skeletons come to him.
    for (int f = 0; f < 60 * 240 && !ui->DeathPanel->activeSelf(); ++f) {
        // Aims at the entry point itself, so the stick stays centred unless something pushes the
        // hero more than 0.3 units away.
        walkTowards(eng::Vec3(0, 0, -200));
        step();
    }
    stick(eng::Vec2(0.0f));
    ASSERT_TRUE(ui->DeathPanel->activeSelf());
    // The save holds the number of the failed level, not a count of failures; after a win it is 0.
    EXPECT_EQ(PlayeData::GetLevelFail(), 10);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    eng::ui::Button* back = ui->DeathPanel->getComponentInChildren<eng::ui::Button>();
    ASSERT_NE(back, nullptr);
    // The panel is clicked while time stands still, so this also shows that buttons work at a time
    // scale of 0.
    ASSERT_TRUE(click(back->gameObject()));
    step();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->IsCopy);
    EXPECT_TRUE(gm->mEnemyList.empty());
    EXPECT_FALSE(gm->LevelObj);
    ASSERT_NE(hero(), nullptr);
    EXPECT_LT(glm::distance(hero()->transform().position(), eng::Vec3(-3.5f, 0.0f, -13.7f)), 1.0f) << "a new hero at home";
    EXPECT_EQ(PlayeData::GetLevel(), 10);
    EXPECT_EQ(missionLines("failed", "关卡10"), 1) << analyticsText();

    // The next attempt runs in retry mode: the first group brings half its monsters.
    ASSERT_TRUE(enterLevel(*gm));
    auto* run = gm->LevelObj->getComponent<LoadEnemyManager>();
    ASSERT_NE(run, nullptr);
    // The total stays 0 until the first group has been brought in, so the loop waits for that, for
    // at most 40 s.
    for (int f = 0; f < 60 * 40 && run->EnemyTotal == 0; ++f) {
        walkTowards(eng::Vec3(0, 0, -200));
        step();
    }
    EXPECT_TRUE(run->IsLevelFail);
    int halved = 0;
    // Each kind of monster is halved on its own, rounding down, but a single one stays: 5 become
    // 2, 1 stays 1 and 0 stays 0. Halving the sum would differ: kinds of 3 and 1 give 1 + 1 = 2,
    // kinds of 3 and 3 give 2 and not 3.
    for (const Sylvark::EnemyCount& c : Sylvark::EnemyCounts()) {
        const int n = first->*c.count;
        halved += n > 1 ? n / 2 : n;
    }
    EXPECT_EQ(run->EnemyTotal, halved);
    // Guards the check above: if no kind had more than one monster, the halved total would equal
    // the full one and prove nothing.
    EXPECT_LT(run->EnemyTotal, static_cast<int>(Sylvark::MonsterTotal(*first)));
}


TEST_F(LevelScenario, ATowerAndAWallBuiltWithLevelLogsFightAndAreGoneAfterTheWin) {
    GameManger* gm = launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(enterLevel(*gm));
    auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
    ASSERT_NE(ui, nullptr);
    gm->CopyTreeNum = 40;  // logs gathered in the level (the trees here are the hero's to chop)

    // Onto the nearest tower pad, then buy an archer tower from its panel.
    Sylvark::Foundation* pad = nullptr;
    for (auto* f : gm->LevelObj->getComponentsInChildren<Sylvark::Foundation>())
        if (!pad || glm::distance(f->transform().position(), hero()->transform().position()) <
                        glm::distance(pad->transform().position(), hero()->transform().position()))
            pad = f;
    ASSERT_NE(pad, nullptr);
    const eng::Vec3 padAt = pad->transform().position();
    for (int f = 0; f < 60 * 10 && !ui->FoundationPanel->activeSelf(); ++f) {
        walkTowards(padAt);
        step();
    }
    stick(eng::Vec2(0.0f));
    step();
    ASSERT_TRUE(ui->FoundationPanel->activeSelf()) << "the pad opens the tower panel";
    eng::ui::Button* archer = ui->FoundationPanel->getComponentInChildren<eng::ui::Button>();
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(click(archer->gameObject()));
    ASSERT_NE(scene().findObjectOfType<Sylvark::BuildController>(), nullptr) << "a tower site stands on the pad";
    // Into the site: the logs fly from his back one by one.
    for (int f = 0; f < 60 * 10 && gm->mAttackTager.size() < 2; ++f) {
        walkTowards(padAt);
        step();
    }
    stick(eng::Vec2(0.0f));
    ASSERT_EQ(gm->mAttackTager.size(), 2u) << "the finished tower is something monsters may attack";
    eng::Handle<eng::GameObject> tower = gm->mAttackTager[1];
    EXPECT_EQ(gm->CopyTreeNum, 20) << "the first tower costs 20 logs";
    EXPECT_EQ(gm->BuildNum, 30);

    // Through the wall slots across the lane: one log raises a segment.
    for (int f = 0; f < 60 * 8 && gm->mAttackTager.size() < 3; ++f) {
        walkTowards(eng::Vec3(0.0f, 0.0f, -190.0f));
        step();
    }
    ASSERT_GE(gm->mAttackTager.size(), 3u) << "a wall segment stands in the lane";
    eng::Handle<eng::GameObject> wall = gm->mAttackTager[2];
    EXPECT_TRUE(wall->compareTag("wallOne")) << wall->tag();

    for (int f = 0; f < 60 * 240 && !run(*gm)->OnIsWin && !ui->DeathPanel->activeSelf(); ++f) {
        fight(*gm);
        step();
    }
    ASSERT_TRUE(run(*gm)->OnIsWin);
    step(2);
    EXPECT_FALSE(tower) << "towers built in the level go with the win";
    EXPECT_FALSE(wall) << "and walls";
    EXPECT_TRUE(gm->LevelObj->getComponentsInChildren<Sylvark::Foundation>().empty()) << "and so do its pads";
    ASSERT_EQ(gm->mAttackTager.size(), 1u);
    EXPECT_TRUE(gm->mAttackTager[0]->compareTag("Player"));
}

} // namespace
} // namespace hometest
