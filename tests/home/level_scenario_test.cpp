// A level run in the shipped home scene, driven only by joystick reports: from a saved base
// with the portal door built, the hero walks into the portal, level 1 plays out and its result
// panel appears.
#include "tests/home/HomeTestKit.h"

#include "game/config/DataAssets.h"
#include "game/core/Alive.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/flow/WinPanel.h"
#include "game/player/Health.h"
#include "game/presentation/AdvanceTips.h"
#include "game/services/JsonLinesAnalytics.h"

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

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

class LevelScenario : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        log = dir.path() / "analytics.jsonl";
        AnalyticsBackend::install(std::make_shared<JsonLinesAnalytics>(log));
        LoadEnemyManager::WaveNumber = 0;
        LoadEnemyManager::IsLoadEnemy = false;
        Sylvark::AdvanceTips::IsAdvance_1 = Sylvark::AdvanceTips::IsAdvance_2 = false;
        // A base with every stage built, the portal door among them.
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(8);
        PlayeData::SetLevel(1);
        eng::Input::instance().setScreenSize(1280, 720);
        Sylvark::DataError error;
        ASSERT_TRUE(Sylvark::DataAssets::Load(error)) << error.ToString();  // as the runner does before the first frame
    }
    void TearDown() override {
        stick(eng::Vec2(0.0f));
        eng::Time::setTimeScale(1.0f);
        StoreTest::TearDown();
    }
    GameManger* launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        if (!home) return nullptr;
        scene().instantiate(home);
        step();
        return Sylvark::alive(GameManger::_instance);
    }
    static void stick(eng::Vec2 v) { eng::Input::instance().injectGamepadStick(v); }
    PlayerController* hero() { return Sylvark::alive(PlayerController::_instance); }

    // Walks the hero towards a point on the ground, one stick report per frame.
    void walkTowards(const eng::Vec3& goal) {
        PlayerController* h = hero();
        if (!h) return;
        eng::Vec3 d = goal - h->transform().position();
        d.y = 0.0f;
        const float len = glm::length(d);
        stick(len > 0.3f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
    }

    Sylvark::Portal* homePortal() {
        for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) return p;
        return nullptr;
    }

    // Walks into the home portal and stands there until the level is created.
    bool enterLevel(GameManger& gm, int maxFrames = 60 * 30) {
        Sylvark::Portal* portal = homePortal();
        if (!portal) return false;
        const eng::Vec3 goal = portal->transform().position();
        for (int f = 0; f < maxFrames && !gm.LevelObj; ++f) {
            walkTowards(goal);
            step();
        }
        stick(eng::Vec2(0.0f));
        step();
        return static_cast<bool>(gm.LevelObj);
    }

    // Clicks a button through the pointer, as a player would.
    bool click(eng::GameObject& buttonObj) {
        eng::ui::UiFrame frame;
        if (!eng::ui::UiSystem::frameOf(buttonObj, frame)) return false;
        const eng::Vec2 at = frame.toScreenPoint((frame.rectMin + frame.rectMax) * 0.5f);
        auto& input = eng::Input::instance();
        input.injectPointer(eng::PointerEvent::Type::Down, 0, at);
        input.injectPointer(eng::PointerEvent::Type::Up, 0, at);
        step();
        return true;
    }

    std::string analyticsText() {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path log;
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
}

} // namespace
} // namespace hometest
