// Steady frames of the engine allocate nothing, also when pooled objects come and go: bodies
// entering and leaving a trigger, objects deactivated and taken back, delayed calls, messages,
// a routine stepping every frame and sounds on the silent backend; nor do parts built inactive
// when first shown, nor log lines. Every operator new of this
// binary is counted (tests/support/CountingAllocator.cpp).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eng::GameObject;
using eng::Vec3;

struct Counts {
    int enters = 0, exits = 0, pings = 0, messages = 0, routineSteps = 0, fixed = 0, late = 0;
};

// Swings through the zone at the origin along a lane of its own, pings itself with a delayed call of a method whose
// name is longer than a short string, answers messages and keeps a routine stepping.
class Shuttle : public eng::Component {
public:
    Counts* counts = nullptr;
    float phase = 0.0f;
    float lane = 0.0f;  // its own z, clear of the others
    void awake() override {
        bindMethod("PingAfterAQuarterSecond", [this] { ++counts->pings; });
        bindMethod("HeardTheBellRinging", [this] { ++counts->messages; });
    }
    void onEnable() override {
        invoke("PingAfterAQuarterSecond", 0.25f);
        if (auto* s = getComponent<eng::AudioSource>()) s->play();
    }
    void update() override {
        phase += eng::Time::deltaTime();
        transform().setPosition(Vec3(std::sin(phase * 3.0f) * 4.0f, 0.0f, lane));
    }
    void fixedUpdate() override { ++counts->fixed; }
    void lateUpdate() override {
        ++counts->late;
        gameObject().sendMessage("HeardTheBellRinging");
    }
    void onTriggerEnter(eng::Collider&) override { ++counts->enters; }
    void onTriggerExit(eng::Collider&) override { ++counts->exits; }
};

// A routine that steps every frame for the whole run.
class Clock : public eng::Component {
public:
    Counts* counts = nullptr;
    void start() override { startCoroutine(tick()); }

private:
    eng::Routine tick() {
        for (;;) {
            co_await eng::nextFrame();
            ++counts->routineSteps;
        }
    }
};

TEST(EngineAllocations, PooledObjectsComingAndGoingAllocateNothingOnceWarm) {
    eng::Scene scene;
    scene.makeCurrent();
    eng::PhysicsWorld::of(scene);
    eng::AudioSystem::ensure(scene);
    eng::PcmData pcm;
    pcm.sampleRate = 8000;
    pcm.channels = 1;
    pcm.samples.assign(800, 0);  // 0.1 s
    auto clip = eng::AudioClip::fromPcm("blip", pcm);

    GameObject* zone = scene.createObject("Zone");
    zone->addComponent<eng::BoxCollider>(Vec3(2.0f, 2.0f, 20.0f))->setTrigger(true);
    Counts counts;
    zone->addComponent<Clock>()->counts = &counts;
    for (int i = 0; i < 50; ++i) {  // the rest of the world: resting walls
        GameObject* wall = scene.createObject("Wall");
        wall->transform().setPosition(Vec3(static_cast<float>(i % 10) * 5.0f - 25.0f, 0.0f, 10.0f + static_cast<float>(i / 10) * 5.0f));
        wall->addComponent<eng::BoxCollider>(Vec3(1.0f));
    }
    std::vector<GameObject*> pool;
    for (int i = 0; i < 16; ++i) {
        GameObject* g = scene.createObject("Pooled");
        auto* body = g->addComponent<eng::Rigidbody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        g->addComponent<eng::SphereCollider>(0.3f);
        g->addComponent<eng::AudioSource>()->clip = clip;
        auto* s = g->addComponent<Shuttle>();
        s->counts = &counts;
        s->phase = static_cast<float>(i) * 0.4f;
        s->lane = static_cast<float>(i) - 8.0f;
        pool.push_back(g);
    }
    // Every few frames one object goes back to the pool and one comes out of it.
    int frame = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % 7 == 0) {
                GameObject* g = pool[static_cast<size_t>(frame / 7) % pool.size()];
                g->setActive(!g->activeSelf());
            }
            scene.step(1.0f / 60.0f);
        }
    };
    run(1200);  // warm: lists, pools and scratch buffers have their size
    const Counts before = counts;
    const long long allocations = eng::test::allocationsDuring([&] { run(600); });
    EXPECT_EQ(allocations, 0);
    // The frames did the work the test is about.
    EXPECT_GT(counts.enters, before.enters);
    EXPECT_GT(counts.exits, before.exits);
    EXPECT_GT(counts.pings, before.pings);
    EXPECT_GT(counts.messages, before.messages);
    EXPECT_GT(counts.routineSteps, before.routineSteps);
    EXPECT_GT(counts.fixed, before.fixed);
    EXPECT_GT(counts.late, before.late);
}

// Short routines started over and over, as hits and deaths start them in a fight: each waits,
// awaits a nested one and ends. Once warm they reuse the frames and entries of those that ended.
class Flashes : public eng::Component {
public:
    int started = 0, ended = 0;
    void update() override {
        if (scene().time().frameCount % 3 == 0) {
            startCoroutine(flash(started % 4));
            ++started;
        }
    }

private:
    eng::Routine fade(int steps) {
        for (int i = 0; i < steps; ++i) co_await eng::nextFrame();
    }
    eng::Routine flash(int steps) {
        co_await eng::seconds(0.05);
        co_await fade(steps);
        co_await eng::until([this] { return started > 0; });
        ++ended;
    }
};

TEST(EngineAllocations, RoutinesStartedAndEndingAllocateNothingOnceWarm) {
    eng::Scene scene;
    scene.makeCurrent();
    auto* flashes = scene.createObject("Flashes")->addComponent<Flashes>();
    for (int i = 0; i < 300; ++i) scene.step(1.0f / 60.0f);  // warm
    const int started = flashes->started, ended = flashes->ended;
    const long long allocations = eng::test::allocationsDuring([&] {
        for (int i = 0; i < 600; ++i) scene.step(1.0f / 60.0f);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GE(flashes->started - started, 190);
    EXPECT_GE(flashes->ended - ended, 180) << "the routines ran to their end";
}

// A prefab with a burst built inactive (a shell's landing flash): it plays on waking, the first
// time its object is shown. Once as many have been shown and hidden as will show at once (the
// lists they join have that size), shown for the first time mid-game, with log lines written in
// the same frames, nothing is allocated: the burst took its room when it was built.
TEST(EngineAllocations, PartsBuiltInactiveAndLogLinesAllocateNothingWhenShown) {
    eng::Scene scene;
    scene.makeCurrent();
    const std::string key = "Test/Allocations/Flash";
    eng::Resources::registry().registerPrefab(key, [](eng::Scene& s) {
        GameObject* root = s.createObject("Shell");
        GameObject* flash = s.createObject("Flash", &root->transform());
        auto* burst = flash->addComponent<eng::ParticleSystem>();
        burst->playOnAwake = true;
        burst->burstCount = 40;
        flash->setActive(false);
        return root;
    });
    constexpr int kAtOnce = 8;
    std::vector<GameObject*> shells;
    for (int i = 0; i < 2 * kAtOnce; ++i) shells.push_back(scene.instantiate(eng::Resources::load(key)));
    auto flash = [&](int i) -> GameObject& { return shells[static_cast<size_t>(i)]->transform().child(0)->gameObject(); };
    int flying = 0;  // the most particles in the air at once
    auto frames = [&](int n, int& shown, int last, bool hideAfter) {
        for (int f = 0; f < n; ++f) {
            if (f % 15 == 0 && shown < last) flash(shown++).setActive(true);
            eng::Log::info("shell {} landed at frame {} ({:.2f} s)", shown, f, f / 60.0);
            scene.step(1.0f / 60.0f);
            int now = 0;
            for (int i = 0; i < shown; ++i) now += flash(i).getComponent<eng::ParticleSystem>()->particleCount();
            flying = std::max(flying, now);
        }
        if (hideAfter)
            for (int i = 0; i < shown; ++i) flash(i).setActive(false);
    };
    int shown = 0;
    frames(150, shown, kAtOnce, true);  // warm
    flying = 0;
    const long long allocations = eng::test::allocationsDuring([&] { frames(150, shown, 2 * kAtOnce, false); });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(shown, 2 * kAtOnce);
    EXPECT_GT(flying, 0) << "the bursts played";
    EXPECT_TRUE(eng::Log::contains("shell 16 landed")) << "the lines were kept";
}

} // namespace
