/*
 * Each test gets a fresh store in a temporary folder and one scene advanced in fixed steps of a
 * sixtieth of a second. SetUp opens the store and registers the content first, then builds the
 * scene, its systems and the managers. The helpers build on that scene: arena() fills the member
 * a, while skeleton() and post() also enter what they create in the lists of gm. The raw pointers
 * handed out belong to the scene and are dead after TearDown.
 */
#pragma once
// A headless arena for combat tests: physics, navigation, animation, an open store at a chosen
// level, the shared game manager and counters, and the real monster and projectile content.
#include "content/Content.h"
#include "content/prefabs/arena/Arena.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace combattest {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

// Ignores height: (0, 5, 0) and (3, 0, 4) are 5 apart.
inline float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here ends SetUp with world still empty. The test body is then skipped, but
        // TearDown runs, and resetting an empty optional does nothing.
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        content::registerAll(eng::Resources::registry());
        world.emplace(1.0f / 60.0f);
        eng::Scene& s = world->scene();
        eng::PhysicsWorld::of(s);
        eng::AnimationSystem::ensure(s);
        eng::TweenSystem::ensure(s);
        eng::InputSystem::ensure(s);
        managers = content::arena::standAlone(s);
        gm = managers.gm;
        s.createObject("Main Camera")->addComponent<eng::Camera>();
        s.createObject(eng::Joystick::kObjectName)->addComponent<eng::Joystick>();
    }
    void TearDown() override {
        // The scene goes first, so its objects are torn down while the store is still open.
        world.reset();
        eng::Prefs::instance().close();
    }
    eng::Scene& scene() { return world->scene(); }
    void step(int frames = 1) { world->step(frames); }
    void run(double seconds) { world->run(seconds); }

    // The arena without the hero unless asked; its navigation mesh built.
    content::arena::Arena& arena(bool hero = false, int pads = 4) {
        content::arena::Settings st;
        st.hero = hero;
        st.pads = pads;
        // A second call overwrites a, and every reference returned earlier then shows the newer
        // arena.
        a = content::arena::build(scene(), st);
        EXPECT_TRUE(content::arena::buildNavigation(scene()));
        return a;
    }
    // A template instance at `at`, listed as live.
    GameObject* skeleton(int tier, int kind, const Vec3& at) {
        GameObject* m = scene().instantiate(eng::Resources::load(content::monsters::kulouPath(tier, kind)), at, eng::Quat(1, 0, 0, 0));
        // Tests that bypass this helper must keep the list filled themselves if their checks rely
        // on it.
        gm->mEnemyList.push_back(m);
        return m;
    }
    // Something monsters may attack: a plain post with hit points, tagged and listed.
    GameObject* post(const char* tag, const Vec3& at, float hp = 1000.0f, float type = 3.0f) {
        GameObject* g = scene().createObject(tag);
        g->setTag(tag);
        g->transform().setPosition(at);
        auto* h = g->addComponent<Health>();
        h->type = type;
        h->Hp = h->MaxHp = hp;
        gm->mAttackTager.push_back(g);
        return g;
    }
    // Destroyed objects can still be in the scene's list, so its plain size would count too many.
    size_t liveObjects() {
        size_t n = 0;
        for (auto& g : world->scene().objects())
            if (!g->destroyed()) ++n;
        return n;
    }

    // Declared before world, so the folder outlives the scene.
    eng::test::TempDir dir;
    std::optional<eng::test::TestWorld> world;
    content::arena::StandAlone managers;
    GameManger* gm = nullptr;
    content::arena::Arena a;
};

} // namespace combattest
