#pragma once
// A small headless world for the hero's components: physics, animation, tweens, input with the
// joystick "moveJoystick", a main camera, an open store, and the shared game manager and
// interface manager (kept asleep: only their state is used).
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/player/AtHome.h"
#include "game/player/WeaponDamage.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace herotest {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

inline bool near(const Vec3& a, const Vec3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        world.emplace(frameSeconds());
        eng::Scene& s = world->scene();
        eng::PhysicsWorld::of(s);
        eng::AnimationSystem::ensure(s);
        eng::TweenSystem::ensure(s);
        eng::InputSystem::ensure(s);

        // The managers sleep on an inactive object; their fields are what the hero reads.
        GameObject* managers = s.createObject("Managers");
        managers->setActive(false);
        gm = managers->addComponent<GameManger>();
        GameManger::_instance = gm;
        ui = managers->addComponent<UIManger>();
        UIManger::_instance = ui;

        GameObject* cam = s.createObject("Main Camera");
        camera = cam->addComponent<eng::Camera>();
        joystick = s.createObject(eng::Joystick::kObjectName)->addComponent<eng::Joystick>();
    }
    void TearDown() override {
        world.reset();
        eng::Prefs::instance().close();
    }
    virtual float frameSeconds() const { return 1.0f / 60.0f; }

    eng::Scene& scene() { return world->scene(); }
    void step(int frames = 1) { world->step(frames); }
    void run(double seconds) { world->run(seconds); }

    GameObject* hidden(const std::string& name) {
        GameObject* g = scene().createObject(name);
        g->setActive(false);
        return g;
    }

    // A hero like the prefab's, without the model: kinematic body and capsule on layer 10, the
    // eye 0.9 up, a disabled weapon trigger with its WeaponDamage and effects, a Health of
    // type 1, an animator with the hero's parameters, and his Back and Positive points 1.2
    // behind and ahead.
    PlayerController* makeHero(Vec3 at = Vec3(0), float yaw = 0.0f, bool withAnimator = true) {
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
        if (withAnimator) h->addComponent<eng::Animator>(controller());
        h->addComponent<Health>()->type = 1;
        hero = h->addComponent<PlayerController>();
        GameObject* eye = scene().createObject("eay", &h->transform());
        eye->setLayer(10);
        eye->transform().setLocalPosition(Vec3(0, 0.9f, 0.3f));
        hero->eay = &eye->transform();
        GameObject* weapon = scene().createObject("Axe", &h->transform());
        weapon->setLayer(10);
        auto* box = weapon->addComponent<eng::BoxCollider>(Vec3(1.4f, 1.4f, 1.9f), Vec3(0, 0.9f, 0.95f));
        box->setTrigger(true);
        box->setEnabled(false);
        auto* wd = weapon->addComponent<WeaponDamage>();
        wd->AttackEffect = hidden("AttackEffect");
        wd->SkillEffect = hidden("SkillEffect");
        hero->WeaponController = box;
        hero->SurroundEffect = hidden("SurroundEffect");
        hero->CollisionEffect = hidden("CollisionEffect");
        for (auto [point, z] : {std::pair{&hero->Back, -1.2f}, std::pair{&hero->Positive, 1.2f}}) {
            GameObject* g = scene().createObject(z < 0 ? "Back" : "Positive", &h->transform());
            g->transform().setLocalPosition(Vec3(0, 0, z));
            *point = &g->transform();
        }
        return hero;
    }

    static eng::ControllerPtr controller() {
        static const eng::ControllerPtr c = [] {
            auto ctl = std::make_shared<eng::AnimatorController>("hero-test");
            for (const char* b : {"Idle", "Run", "Attack2", "RunAttack2", "Attack3", "Tiao", "Death", "Attack", "Attac2",
                                  "Attac3", "RunAttac2"})
                ctl->addBool(b);
            ctl->addFloat("AttackSpeed", 0.0f).addFloat("RunAttackSpeed", 0.0f);
            ctl->addState("Idle", nullptr);
            return eng::ControllerPtr(ctl);
        }();
        return c;
    }

    // A thin upright target: a tagged sphere of radius `r` at eye height.
    GameObject* target(const std::string& tag, Vec3 at, float r = 0.015f, int layer = 0) {
        GameObject* g = scene().createObject("Target" + tag);
        g->setTag(tag);
        g->setLayer(layer);
        g->transform().setPosition(at);
        g->addComponent<eng::SphereCollider>(r);
        return g;
    }
    // A point `distance` from the hero's eye at `angle` degrees (negative: his left).
    Vec3 fromEye(float angle, float distance) const {
        const Vec3 eye = hero->eay->position();
        return eye + eng::angleAxis(angle, Vec3(0, 1, 0)) * hero->eay->forward() * distance;
    }
    eng::Animator* anim() const { return hero->animator.get(); }

    eng::test::TempDir dir;
    std::optional<eng::test::TestWorld> world;
    GameManger* gm = nullptr;
    UIManger* ui = nullptr;
    eng::Camera* camera = nullptr;
    eng::Joystick* joystick = nullptr;
    PlayerController* hero = nullptr;
};

} // namespace herotest
