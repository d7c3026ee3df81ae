#pragma once
// A small world for the monster kinds: a saved-progress store, scripted ads, physics,
// animation and a navigation mesh over a flat ground, the game manager's lists (its object
// sleeps), the HUD's kill counter, and a hero with his back and front points.
#include "tests/services/ServicesFixture.h"

#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/UiMain.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace monstertest {

using eng::GameObject;
using eng::Vec3;
using namespace Sylvark;

class MonsterTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServiceStatics();
        resetStatics();
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        installTestServices(net, analytics);
        eng::Input::instance().reset();
        world.emplace(1.0f / 60.0f, seed());
        eng::Scene& s = world->scene();
        eng::PhysicsWorld::of(s);
        eng::AnimationSystem::ensure(s);

        GameObject* managers = s.createObject("Managers");
        managers->setActive(false);  // only the lists and flags are used
        gm = managers->addComponent<GameManger>();
        GameManger::_instance = gm;
        hud = managers->addComponent<UiMain>();
        UiMain::_instance = hud;
    }
    void TearDown() override {
        world.reset();
        eng::Time::state();
        eng::Input::instance().reset();
        eng::Prefs::instance().close();
        resetStatics();
        resetServiceStatics();
    }
    virtual uint64_t seed() const { return 1; }
    static void resetStatics() {
        GameManger::_instance.reset();
        UiMain::_instance.reset();
        PlayerController::_instance.reset();
        BaseBrushMonster::IsBrush = false;
        BaseBrushMonster::IsBaseBrushMonster = false;
    }

    eng::Scene& scene() { return world->scene(); }
    void step(int frames = 1) { world->step(frames); }
    void run(double seconds) { world->run(seconds); }

    // Flat walkable ground (top at y = 0) and its navigation mesh.
    void ground(float size = 60.0f) {
        GameObject* g = scene().createObject("Ground");
        g->setTag("Ground");
        g->transform().setPosition(Vec3(0, -0.5f, 0));
        g->addComponent<eng::BoxCollider>(Vec3(size, 1.0f, size))->setNavRole(eng::NavRole::Walkable);
        ASSERT_TRUE(eng::NavMesh::build(scene()));
    }

    // The hero at `at` facing `yaw`, first in the attack list: tag "Player", a kinematic body,
    // Health (type 1, `hp` full points) and his Back and Positive points 1.2 behind and ahead.
    PlayerController* makeHero(Vec3 at = Vec3(0), float yaw = 0.0f, float hp = 1000.0f) {
        eng::Scene::BuildScope build(scene());
        GameObject* h = scene().createObject("Player");
        h->setTag("Player");
        h->setLayer(10);
        h->transform().setPosition(at);
        h->transform().setEulerAngles(Vec3(0, yaw, 0));
        auto* body = h->addComponent<eng::Rigidbody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        h->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
        heroHp = h->addComponent<Health>();
        heroHp->type = 1;
        heroHp->Hp = heroHp->MaxHp = hp;
        auto* pc = h->addComponent<PlayerController>();
        auto point = [&](const char* name, Vec3 local) {
            GameObject* p = scene().createObject(name, &h->transform());
            p->transform().setLocalPosition(local);
            return &p->transform();
        };
        pc->Back = point("Back", Vec3(0, 0, -1.2f));
        pc->Positive = point("Positive", Vec3(0, 0, 1.2f));
        gm->mAttackTager.push_back(h);
        hero = h;
        return pc;
    }
    // The hero's hit points are set after his controller's own start wrote the shield level's.
    void setHeroHp(float hp) { heroHp->Hp = heroHp->MaxHp = heroHp->total_power = hp; }

    // Something with hit points: tag, Health type and full points, a solid box of `size`.
    GameObject* target(const std::string& tag, int type, Vec3 at, float maxHp = 1000.0f, Vec3 size = Vec3(0.4f)) {
        GameObject* g = scene().createObject("Target" + tag);
        g->setTag(tag);
        g->transform().setPosition(at);
        g->addComponent<eng::BoxCollider>(size);
        auto* h = g->addComponent<Health>();
        h->type = static_cast<float>(type);
        h->Hp = h->MaxHp = h->total_power = maxHp;
        return g;
    }

    eng::test::TempDir dir;
    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::optional<eng::test::TestWorld> world;
    GameManger* gm = nullptr;
    UiMain* hud = nullptr;
    GameObject* hero = nullptr;
    Health* heroHp = nullptr;
};

} // namespace monstertest
