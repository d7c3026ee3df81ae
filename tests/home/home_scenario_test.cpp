// The first loop of the game on the full home scene, from a fresh install, driven only
// through the joystick: chop, collect, carry, build the keep.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "content/prefabs/building/BuildingModels.h"

#include "game/building/BuildController.h"
#include "game/defence/Tower.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/wood/GetTree.h"
#include "game/wood/Tree.h"

#include "engine/core/Resources.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hometest {
namespace {

class HomeScenario : public ScenarioTest {
protected:
    eng::GameObject* launch() {
        eng::GameObject* root = instantiateHome();
        HomePilot::pressPlay();  // the title screen holds the hero until PLAY
        step();
        return root;
    }
    // A later launch with an archer tower saved on slot TopLeft and a cannon on MiddleRight.
    Sylvark::GameManger* launchWithSlotTowers() {
        Sylvark::PlayeData::SetFirstLanding(1);
        Sylvark::PlayeData::SetBuildStage(8);
        Sylvark::PlayeData::SetBartizanBase(1, "Sylvark_TopLeft");
        Sylvark::PlayeData::SetBartizanBase(2, "Sylvark_MiddleRight");
        return launch() ? Sylvark::GameManger::_instance.get() : nullptr;
    }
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
        for (auto& g : scene().objects()) flying += g->name() == "treeg2" && !g->destroyed() && g->activeInHierarchy();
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

// A watchtower built on a home slot in an earlier session stands there again at launch.
TEST_F(HomeScenario, SavedHomeSlotTowersStandAgainAtLaunch) {
    auto* gm = launchWithSlotTowers();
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
    auto* gm = launchWithSlotTowers();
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
        // The hero stands just behind the skeleton with his back to it: it stops to strike him
        // (home has a navigation mesh, so it would walk off otherwise). His stick is held (he
        // would turn to it otherwise), so he never hits it.
        Sylvark::PlayerController::_instance->transform().setPosition(at - eng::Vec3(0, 0, 1.2f));
        Sylvark::PlayerController::_instance->IsMove = true;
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
