// The first loop of the game on the full home scene, from a fresh install, driven only
// through the joystick: chop, collect, carry, build the keep.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"
#include "tests/home/MiniHome.h"

#include "content/prefabs/building/BuildingModels.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/defence/Tower.h"
#include "game/flow/UIManger.h"
#include "game/player/CameraShareScript.h"
#include "game/presentation/AudioManager.h"
#include "game/player/Health.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/wood/GetTree.h"
#include "game/wood/Tree.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hometest {
namespace {

class HomeScenario : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        log = dir.path() / "analytics.jsonl";
        AnalyticsBackend::install(std::make_shared<JsonLinesAnalytics>(log));
    }
    eng::GameObject* launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        if (!home) return nullptr;
        eng::GameObject* root = scene().instantiate(home);
        step();
        return root;
    }
    std::string analyticsText() {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path log;
};

TEST_F(HomeScenario, FreshInstallChopsCarriesAndBuildsTheKeep) {
    ASSERT_NE(launch(), nullptr);
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(Sylvark::PlayeData::GetGold(), 100);
    EXPECT_EQ(Sylvark::PlayeData::GetBuildStage(), 0);
    ASSERT_TRUE(gm->Foundation[0]->activeSelf()) << "the keep pad opens on a fresh install";

    HomePilot pilot(scene());
    const int keepCost = content::buildCost(2);
    int maxBack = 0, sawSite = 0, maxInFlight = 0;
    bool built = false;
    for (int frame = 0; frame < 60 * 60 * 15 && !built; ++frame) {
        pilot.steer(keepCost, 0);
        step();
        if (pilot.closeGuidePage()) step();
        int lit = 0;
        for (auto& l : Sylvark::PlayerController::_instance->BackTree) lit += l && l->activeSelf();
        maxBack = std::max(maxBack, lit);
        int flying = 0;
        for (auto& g : scene().objects()) flying += g->name() == "treeg2" && !g->destroyed();
        maxInFlight = std::max(maxInFlight, flying);
        sawSite = std::max(sawSite, static_cast<int>(scene().findObjectsOfType<Sylvark::BuildController>().size()));
        built = Sylvark::PlayeData::GetBuildStage() == 1;
        if (std::getenv("HOME_DEBUG") && frame % 300 == 0) {
            auto* h = Sylvark::PlayerController::_instance.get();
            auto p = h->transform().position();
            std::printf("f%d %s pos %.1f %.1f %.1f logs %d\n", frame, pilot.phase().c_str(), p.x, p.y, p.z,
                        Sylvark::PlayeData::GetTree());
        }
    }
    ASSERT_TRUE(built) << "phase " << pilot.phase() << ", logs " << Sylvark::PlayeData::GetTree();
    EXPECT_EQ(maxBack, 18) << "a full back of logs on the way to the keep";
    EXPECT_GE(sawSite, 1);
    EXPECT_GT(maxInFlight, 0) << "logs flew from the hero to the site";
    EXPECT_NE(analyticsText().find("建造主基地状态"), std::string::npos);
    EXPECT_TRUE(eng::Log::contains("统计建筑主基地"));
    EXPECT_TRUE(gm->Foundation[1] && gm->Foundation[1]->activeSelf()) << "the logging yard pad opens";

    // The guide page paused the game; its button resumed it.
    for (int i = 0; i < 5 && eng::Time::timeScale() == 0.0f; ++i) {
        pilot.closeGuidePage();
        step();
    }
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace hometest

namespace hometest {
namespace {

// PLAY on the login panel: the panel closes with the button click and the camera swings out
// from close over the hero to the play view, behind and above him.
TEST_F(HomeScenario, PlayClosesTheLoginPanelWithAClickAndSwingsTheCameraOut) {
    ASSERT_NE(launch(), nullptr);
    auto* ui = Sylvark::UIManger::_instance.get();
    auto* audio = Sylvark::AudioManager::_instance.get();
    auto* cam = scene().findObjectOfType<Sylvark::CameraShareScript>();
    ASSERT_TRUE(ui && audio && cam && ui->LoginPanel && ui->LoginPanel->activeSelf());
    eng::Transform* play = ui->LoginPanel->transform().find("Play");
    auto* button = play ? play->gameObject().getComponent<eng::ui::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(ui->LoginPanel->activeSelf());
    EXPECT_TRUE(ui->IsLoad);
    EXPECT_TRUE(audio->ButtonAudio && audio->ButtonAudio->isPlaying()) << "the login button clicks";
    run(1.0);
    // The camera follows the interface manager's guides, a frame behind their tweens.
    EXPECT_LT(glm::length(cam->Dir - ui->pos->position()), 0.2f);
    EXPECT_NEAR(cam->PlayerAngles, ui->pos_1->position().x, 1.0f);
    EXPECT_GT(cam->PlayerAngles, 16.0f) << "pitching down from the login view";
    run(1.5);
    EXPECT_FALSE(ui->IsLoad) << "the swing lasts two seconds";
}

// A watchtower built on a home slot in an earlier session stands there again at launch.
TEST_F(HomeScenario, SavedHomeSlotTowersStandAgainAtLaunch) {
    Sylvark::PlayeData::SetFirstLanding(1);
    Sylvark::PlayeData::SetBuildStage(8);
    Sylvark::PlayeData::SetBartizanBase(1, "Sylvark_TopLeft");
    Sylvark::PlayeData::SetBartizanBase(2, "Sylvark_MiddleRight");
    ASSERT_NE(launch(), nullptr);
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_NE(gm, nullptr);
    struct Case {
        eng::Transform* anchor;
        const char* tower;
    };
    for (Case c : {Case{gm->TopLeftParent, "Bartizan1"}, Case{gm->MiddleRightParent, "Bartizan3"}}) {
        SCOPED_TRACE(c.tower);
        ASSERT_NE(c.anchor, nullptr);
        eng::Transform* t = c.anchor->find(c.tower);
        ASSERT_NE(t, nullptr) << "restored under its slot";
        EXPECT_TRUE(t->gameObject().activeInHierarchy());
        EXPECT_NE(t->gameObject().getComponentInChildren<Sylvark::Health>(), nullptr) << "a tower has hit points";
    }
    EXPECT_EQ(gm->LowerLeftParent ? gm->LowerLeftParent->find("Bartizan1") : nullptr, nullptr) << "empty slots stay empty";
}


// Towers restored on home slots at launch defend the base: the archer tower shoots pooled
// arrows at a skeleton that comes near, the cannon tower lobs shells.
TEST_F(HomeScenario, RestoredHomeSlotTowersShootAtSkeletons) {
    Sylvark::PlayeData::SetFirstLanding(1);
    Sylvark::PlayeData::SetBuildStage(8);
    Sylvark::PlayeData::SetBartizanBase(1, "Sylvark_TopLeft");
    Sylvark::PlayeData::SetBartizanBase(2, "Sylvark_MiddleRight");
    ASSERT_NE(launch(), nullptr);
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_NE(gm, nullptr);
    struct Case {
        eng::Transform* anchor;
        float damagePerShot;
    };
    for (Case c : {Case{gm->TopLeftParent, 14.0f}, Case{gm->MiddleRightParent, 24.0f}}) {
        SCOPED_TRACE(c.damagePerShot);
        ASSERT_NE(c.anchor, nullptr);
        auto* tower = c.anchor->gameObject().getComponentInChildren<Sylvark::Tower>();
        ASSERT_NE(tower, nullptr);
        const eng::Vec3 at = c.anchor->position() + eng::Vec3(0, 0, 3.0f);
        eng::GameObject* m = scene().instantiate(eng::Resources::load("Sylvark/Enemy/kulou1"), at, eng::Quat(1, 0, 0, 0));
        ASSERT_NE(m, nullptr);
        gm->mEnemyList.push_back(m);
        step();
        auto* hp = m->getComponent<Sylvark::Health>();
        hp->Hp = hp->MaxHp = 1e5f;
        run(3.5);
        const float lost = 1e5f - hp->Hp;
        EXPECT_GE(lost, c.damagePerShot) << "the tower hit it";
        EXPECT_FLOAT_EQ(std::fmod(lost, c.damagePerShot), 0.0f) << "whole shots at level 1";
        gm->mEnemyList.clear();
        scene().destroy(m);
        step();
    }
}

} // namespace
} // namespace hometest

namespace hometest {
namespace {

// The shipped site of a field tower in the smallest home: one log per 0.1 s while it is built,
// and the site stops when the finished tower falls.
class ContentTowerSite : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        home.emplace(scene());
        step();
        home->moveHero(eng::Vec3(0, 0, -30));
        Sylvark::PlayeData::SetTree(100);
        home->user->TreeNum = 100;
    }
    void TearDown() override {
        home.reset();
        StoreTest::TearDown();
    }
    std::optional<MiniHome> home;
};

TEST_F(ContentTowerSite, DrawsOneLogPerTenthOfASecondAndStopsWhenItsTowerFalls) {
    eng::GameObject* site = scene().instantiate(eng::Resources::load(Sylvark::Foundation::SitePath(0)));
    ASSERT_NE(site, nullptr);
    site->transform().setPosition(eng::Vec3(10, 0, 10));
    auto* b = site->getComponent<Sylvark::BuildController>();
    ASSERT_NE(b, nullptr);
    b->Num = b->IsNumber = 20;  // the tower panel's first price
    auto* hp = b->Displayobj ? b->Displayobj->getComponent<Sylvark::Health>() : nullptr;
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->Hp, hp->MaxHp) << "the hidden tower starts whole";
    EXPECT_EQ(hp->Builder.get(), b);

    float halfDepth = 0.0f;
    for (auto* box : site->getComponents<eng::BoxCollider>())
        if (!box->isTrigger()) halfDepth = box->size().z * 0.5f;
    home->moveHero(eng::Vec3(10, 0, 10.0f - halfDepth - 0.35f));  // against the site's wall
    step(3);
    ASSERT_TRUE(b->IsCollision);
    const int before = b->Number;
    run(1.0);
    // One log per 0.1 s, counted in whole 60 Hz frames (7 frames a log); a repair running
    // alongside would draw twice as many.
    EXPECT_GE(b->Number - before, 8);
    EXPECT_LE(b->Number - before, 10);
    run(1.5);
    ASSERT_TRUE(b->IsBuild);
    EXPECT_EQ(Sylvark::PlayeData::GetTree(), 80);

    hp->RefreshHp(hp->Hp + 1.0f, 0);
    step();
    EXPECT_FALSE(b->Displayobj->activeSelf());
    EXPECT_FALSE(b->enabled()) << "the site of a fallen tower stops";
}

} // namespace
} // namespace hometest
