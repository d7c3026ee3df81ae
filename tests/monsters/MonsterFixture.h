#pragma once
// A small world for the monster kinds: the hero's world (store, physics, animation, input, the
// sleeping game manager) with scripted ads, the HUD's kill counter and a navigation mesh over
// a flat ground.
#include "tests/player/HeroFixture.h"
#include "tests/services/ServicesFixture.h"

#include "content/Content.h"
#include "game/flow/UiMain.h"
#include "game/monsters/BaseBrushMonster.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

#include <memory>
#include <string>

namespace monstertest {

using eng::GameObject;
using eng::Vec3;
using namespace Sylvark;

class MonsterTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        herotest::HeroTest::SetUp();
        content::registerAll(eng::Resources::registry());
        installTestServices(net, analytics);
        hud = gm->gameObject().addComponent<UiMain>();
        UiMain::_instance = hud;
    }

    // Flat walkable ground (top at y = 0) and its navigation mesh.
    void ground(float size = 60.0f) {
        GameObject* g = scene().createObject("Ground");
        g->setTag("Ground");
        g->transform().setPosition(Vec3(0, -0.5f, 0));
        g->addComponent<eng::BoxCollider>(Vec3(size, 1.0f, size))->setNavRole(eng::NavRole::Walkable);
        ASSERT_TRUE(eng::NavMesh::build(scene()));
    }

    // The hero at `at` facing `yaw`, first in the attack list, with `hp` full hit points once
    // his own start has written the shield level's.
    PlayerController* heroAt(Vec3 at = Vec3(0), float yaw = 0.0f, float hp = 1000.0f) {
        makeHero(at, yaw);
        gm->mAttackTager.push_back(&hero->gameObject());
        heroHp = hero->getComponent<Health>();
        step();
        setHeroHp(hp);
        return hero;
    }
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

    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    UiMain* hud = nullptr;
    Health* heroHp = nullptr;
};

} // namespace monstertest
