// A physics step with 500 moving bodies among triggers and walls, and the hero's fan of 101
// two-metre rays; each measured through our layer and through bare Bullet doing the same work.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Times the same physics work twice, through the engine's scene and components and through Bullet
// called directly, so the difference is the layer's cost. Layout draws the random positions once
// from a fixed seed; OurWorld and BareWorld read it and create the same objects in the same order.
// In the step benchmarks the movers are placed first, then the world advances by kStep and
// touching pairs turn into events. The ray benchmarks run one step before timing, then query a
// world that stays still. The last benchmark uses neither world and times adding and removing a
// body in its own scene.
constexpr int kMovers = 400;   // kinematic: hero and monsters, moved every step
constexpr int kBalls = 100;    // dynamic: log pickups under gravity
constexpr int kTriggers = 100;
constexpr int kWalls = 50;
constexpr float kStep = 0.02f;

struct Layout {
    std::vector<Vec3> moverCentre, ball, trigger, wall;
    // Trees round the hero's eye at (0, 1.2, 0), some inside the fan's reach.
    std::vector<Vec3> tree{{0.8f, 1, 1.5f}, {-1.2f, 1, 1.1f}, {1.9f, 1, 0.4f}, {-0.3f, 1, 3.0f}, {2.5f, 1, 2.5f}};
    // Runs parallel to moverCentre: moverAt() uses one index for both, so they must be filled
    // together.
    std::vector<float> phase;
    Layout() {
        unsigned s = 12345;
        auto rnd = [&s](float lo, float hi) {
            // Unsigned overflow wraps, which this generator relies on. The shift keeps the upper
            // 24 bits, which a float holds exactly, and dividing by 2^24 scales them to a fraction
            // below 1.
            s = s * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
        };
        // All the loops draw from one sequence, so adding or reordering a draw moves everything
        // placed after it and makes results incomparable with earlier runs. The braces matter too:
        // they evaluate x before z.
        for (int i = 0; i < kMovers; ++i) {
            moverCentre.push_back({rnd(-45, 45), 1.0f, rnd(-45, 45)});
            phase.push_back(rnd(0, 6.28f));
        }
        for (int i = 0; i < kBalls; ++i) ball.push_back({rnd(-45, 45), rnd(0.4f, 3.0f), rnd(-45, 45)});
        for (int i = 0; i < kTriggers; ++i) trigger.push_back({rnd(-45, 45), 1.0f, rnd(-45, 45)});
        for (int i = 0; i < kWalls; ++i) wall.push_back({rnd(-45, 45), 1.0f, rnd(-45, 45)});
    }
    // Circles the centre at radius 2, one radian per second of t, so a mover covers about 0.04
    // units per 0.02 s step. It depends on t alone, which puts both worlds' movers in the same
    // places.
    Vec3 moverAt(int i, float t) const {
        float a = t + phase[static_cast<size_t>(i)];
        return moverCentre[static_cast<size_t>(i)] + Vec3(std::cos(a) * 2.0f, 0, std::sin(a) * 2.0f);
    }
};
// Built on the first call and shared from then on, so constructing it falls to whichever caller
// comes first: the worlds' constructors, ahead of the timed loops.
const Layout& layout() {
    static Layout l;
    return l;
}

// Gives the layer a receiver for its callbacks, so their dispatch is part of the measured step.
// Enter, stay and exit go into one total.
struct Counter : Component {
    long long n = 0;
    void onTriggerEnter(Collider&) override { ++n; }
    void onTriggerStay(Collider&) override { ++n; }
    void onTriggerExit(Collider&) override { ++n; }
    void onCollisionEnter(const Collision&) override { ++n; }
    void onCollisionStay(const Collision&) override { ++n; }
    void onCollisionExit(const Collision&) override { ++n; }
};

// Builds the layout from engine components. Counters sit on the zones, monsters and logs; ground,
// walls and trees carry none.
struct OurWorld {
    Scene scene;
    std::vector<GameObject*> movers;
    std::vector<Counter*> counters;
    GameObject* eye = nullptr;
    OurWorld() {
        const Layout& L = layout();
        GameObject* g = scene.createObject("ground");
        MeshCollider::addGroundPlane(*g, 100, 100);
        for (const Vec3& p : L.wall) {
            GameObject* w = scene.createObject("wall");
            w->transform().setPosition(p);
            w->addComponent<BoxCollider>(Vec3(3, 2, 0.5f));
        }
        for (const Vec3& p : L.tree) {
            GameObject* t = scene.createObject("tree");
            t->transform().setPosition(p);
            t->addComponent<BoxCollider>(Vec3(0.4f, 2, 0.4f));
        }
        for (const Vec3& p : L.trigger) {
            GameObject* t = scene.createObject("zone");
            t->transform().setPosition(p);
            t->addComponent<BoxCollider>(Vec3(2, 2, 2))->setTrigger(true);
            counters.push_back(t->addComponent<Counter>());
        }
        for (int i = 0; i < kMovers; ++i) {
            GameObject* m = scene.createObject("monster");
            m->transform().setPosition(L.moverAt(i, 0));
            m->addComponent<CapsuleCollider>(0.4f, 1.8f);
            m->addComponent<Rigidbody>()->setKinematic(true);
            counters.push_back(m->addComponent<Counter>());
            movers.push_back(m);
        }
        for (const Vec3& p : L.ball) {
            GameObject* b = scene.createObject("log");
            b->transform().setPosition(p);
            b->addComponent<SphereCollider>(0.3f);
            b->addComponent<Rigidbody>();
            counters.push_back(b->addComponent<Counter>());
        }
    }
    // Sums since construction, so the caller divides by the number of steps.
    long long events() const {
        long long n = 0;
        for (auto* c : counters) n += c->n;
        return n;
    }
};

// Bare Bullet: the same objects, the same filtering (pairs need a body on one side), the
// same contact bookkeeping (touching pairs sorted, enter/stay/exit by merging with the last step).
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Members are initialised in declaration order and the world is handed pointers to the four
    // above, so it has to stay below them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet keeps plain pointers to shapes and objects and does not delete them; these two
    // vectors own them, while movers only borrows from objects.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> movers;
    // Bullet reads these two arrays in place instead of copying them, so neither may be resized
    // once the ground shape exists. Both triangles are wound so that their normals point up.
    std::vector<Vec3> groundVerts{{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    std::vector<int> groundTris{0, 3, 2, 0, 2, 1};
    std::unique_ptr<btTriangleIndexVertexArray> groundArray;
    std::unique_ptr<btBvhTriangleMeshShape> groundBvh;
    // Two user indices with the smaller first, so a pair compares equal whichever way round Bullet
    // reports it. The trigger flag takes no part in ordering or equality.
    struct Pair {
        int lo, hi;
        bool trigger;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };
    std::vector<Pair> prev, cur;
    long long events = 0;
    // Collision groups. Bullet needs each side's mask to accept the other's group: Static accepts
    // only Body, so two statics never pair, while Body accepts both.
    enum { Body = 1, Static = 2 };

    void addStatic(btCollisionShape* s, const Vec3& p, bool trigger, int id) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // With no contact response a trigger still gets contact points, which step() reads, but
        // the solver pushes nothing away from it.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setUserIndex(id);
        o->setUserIndex2(trigger ? 1 : 0);
        o->forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get(), Static, Body);
        objects.push_back(std::move(o));
    }
    // Mass chooses the kind: 0 makes a kinematic body that step() places, above 0 a dynamic one,
    // which needs its inertia computed to be able to turn.
    btRigidBody* addBody(btCollisionShape* s, const Vec3& p, float mass, int id) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        if (mass == 0) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setUserIndex(id);
        // Bullet starts this index at -1, which step() would take for a trigger because it tests
        // for non-zero.
        b->setUserIndex2(0);
        // Keeps resting bodies from falling asleep; otherwise steps would get cheaper as the balls
        // settle.
        b->forceActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = b.get();
        world.addRigidBody(raw, Body, Body | Static);
        objects.push_back(std::move(b));
        return raw;
    }
    BareWorld() {
        const Layout& L = layout();
        world.setGravity(btVector3(0, -9.81f, 0));
        // Ids follow creation order and must be unique, since step() identifies a pair by them:
        // ground 1, walls 2 to 51, trees 52 to 56, triggers 57 to 156, movers 157 to 556, balls
        // 557 to 656.
        int id = 1;
        // Reads Vec3 as consecutive btScalars, so it depends on x, y and z being floats at the
        // start of Vec3 and on Bullet being built in single precision.
        groundArray = std::make_unique<btTriangleIndexVertexArray>(2, groundTris.data(), 3 * static_cast<int>(sizeof(int)), 4,
                                                                   reinterpret_cast<btScalar*>(groundVerts.data()),
                                                                   static_cast<int>(sizeof(Vec3)));
        groundBvh = std::make_unique<btBvhTriangleMeshShape>(groundArray.get(), true);
        shapes.push_back(std::make_unique<btScaledBvhTriangleMeshShape>(groundBvh.get(), btVector3(1, 1, 1)));
        addStatic(shapes.back().get(), {0, 0, 0}, false, id++);
        for (const Vec3& p : L.wall) {
            // Bullet boxes take half extents: the 3 by 2 by 0.5 wall of OurWorld becomes 1.5, 1,
            // 0.25. Trees and triggers are halved the same way.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.5f, 1, 0.25f)));
            addStatic(shapes.back().get(), p, false, id++);
        }
        for (const Vec3& p : L.tree) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 1, 0.2f)));
            addStatic(shapes.back().get(), p, false, id++);
        }
        for (const Vec3& p : L.trigger) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
            addStatic(shapes.back().get(), p, true, id++);
        }
        for (int i = 0; i < kMovers; ++i) {
            // Bullet's capsule height excludes the caps: 1.0 + 2 * 0.4 gives the 1.8 passed to
            // CapsuleCollider.
            shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
            movers.push_back(addBody(shapes.back().get(), L.moverAt(i, 0), 0, id++));
        }
        for (const Vec3& p : L.ball) {
            shapes.push_back(std::make_unique<btSphereShape>(0.3f));
            btRigidBody* b = addBody(shapes.back().get(), p, 1.0f, id++);
            // The sweep starts when a ball moves more than 0.15, half its radius, in one step:
            // above 7.5 units per second at 0.02 s.
            b->setCcdMotionThreshold(0.15f);  // fast bodies must not tunnel: same as our layer
            b->setCcdSweptSphereRadius(0.24f);
        }
    }
    // Stands in for a callback; DoNotOptimize keeps the compiler from merging the increments into
    // one addition.
    static void notify(long long& n) { benchmark::DoNotOptimize(++n); }
    // Moves the movers, steps Bullet, collects the touching pairs into cur and merges them with
    // prev to raise events.
    void step(float t) {
        const Layout& L = layout();
        for (int i = 0; i < kMovers; ++i) {
            Vec3 p = L.moverAt(i, t);
            btTransform xf(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            // Like our layer: Bullet derives the kinematic velocity from the move.
            movers[static_cast<size_t>(i)]->setWorldTransform(xf);
        }
        // With a maximum of 0 substeps Bullet takes one step of exactly kStep and accumulates no
        // leftover time, so each call does one step's work.
        world.stepSimulation(kStep, 0, kStep);
        cur.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            int np = man->getNumContacts();
            // A manifold may exist merely because bounding boxes overlap; without points nothing
            // touches.
            if (!np) continue;
            bool trigger = man->getBody0()->getUserIndex2() || man->getBody1()->getUserIndex2();
            float d = INFINITY;
            for (int k = 0; k < np; ++k) d = std::min(d, man->getContactPoint(k).getDistance());
            // Bullet also keeps points for shapes that are close but apart. A trigger needs real
            // overlap, a solid pair may be up to 0.01 away: at d = 0.005 the solid pair counts and
            // the trigger does not.
            if (trigger ? !(d < 0) : !(d < 0.01f)) continue;
            int a = man->getBody0()->getUserIndex(), b = man->getBody1()->getUserIndex();
            cur.push_back({std::min(a, b), std::max(a, b), trigger});
        }
        std::sort(cur.begin(), cur.end());
        // The merge below needs both lists sorted and free of duplicates, or one pair would raise
        // several events.
        cur.erase(std::unique(cur.begin(), cur.end()), cur.end());
        size_t i = 0, j = 0;
        // Only in prev is an exit, only in cur an enter, in both a stay. With prev (1,600),
        // (60,200) and cur (1,600), (1,601) it yields stay, enter, exit: three rounds, six events.
        while (i < prev.size() || j < cur.size()) {
            if (j == cur.size() || (i < prev.size() && prev[i] < cur[j])) ++i;
            else if (i == prev.size() || cur[j] < prev[i]) ++j;
            else { ++i; ++j; }
            notify(events);  // one callback on each side
            notify(events);
        }
        // Swapping keeps both buffers' capacity, so later steps seldom allocate.
        prev.swap(cur);
    }
};

void BM_PhysicsStep500_Ours(benchmark::State& state) {
    OurWorld w;
    PhysicsWorld& pw = PhysicsWorld::of(w.scene);
    const Layout& L = layout();
    float t = 0;
    for (auto _ : state) {
        t += kStep;
        for (int i = 0; i < kMovers; ++i) w.movers[static_cast<size_t>(i)]->transform().setPosition(L.moverAt(i, t));
        // Calls the physics system directly, so the rest of a scene frame stays out of the timing.
        pw.onPhysicsStep(w.scene, kStep);
    }
    // Pairs come from the last step alone, while events are averaged over the run.
    state.counters["pairs"] = static_cast<double>(pw.touchingPairs());
    state.counters["events/step"] = static_cast<double>(w.events()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep500_Ours)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep500_Bare(benchmark::State& state) {
    BareWorld w;
    float t = 0;
    for (auto _ : state) {
        t += kStep;
        w.step(t);
    }
    state.counters["pairs"] = static_cast<double>(w.prev.size());
    state.counters["events/step"] = static_cast<double>(w.events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep500_Bare)->Unit(benchmark::kMicrosecond);

// The hero's target search: 101 rays of 2 m, 1.3 degrees apart, first hit, layer mask -1025.
Vec3 fanDirection(int k) {
    // Fans out from straight ahead, alternating sides: k = 0 gives 0 degrees, 1 gives -1.3, 2
    // gives 1.3, and 99 and 100 end at -65 and 65.
    int w = (k + 1) / 2;
    float deg = (k % 2 ? -1.3f : 1.3f) * static_cast<float>(w);
    return quatFromEuler(Vec3(0, deg, 0)) * Vec3(0, 0, 1);
}

// Arg 1: with the once-per-frame transform catch-up the first query of a frame does (all
// 650 colliders checked); arg 0: the rays alone.
void BM_RayFan101_Ours(benchmark::State& state) {
    OurWorld w;
    PhysicsWorld& pw = PhysicsWorld::of(w.scene);
    pw.onPhysicsStep(w.scene, kStep);
    pw.syncTransforms();
    Vec3 eye(0, 1.2f, 0);
    long long hits = 0;
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        // Nothing moves inside the loop, so this measures the check for changes, not the cost of
        // applying them.
        if (sync) pw.syncTransforms();
        for (int k = 0; k < 101; ++k) {
            RaycastHit hit;
            // -1025 has every bit set except bit 10 (value 1024), so only that layer is left out.
            if (pw.raycast(eye, fanDirection(k), &hit, 2.0f, -1025)) ++hits;
        }
    }
    state.counters["hits/fan"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayFan101_Ours)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_RayFan101_Bare(benchmark::State& state) {
    BareWorld w;
    // Matches the single step the other fan benchmark runs before timing.
    w.step(0);
    Vec3 eye(0, 1.2f, 0);
    long long hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < 101; ++k) {
            Vec3 to = eye + fanDirection(k) * 2.0f;
            // Bullet takes end points, not direction and length. The callback's default group is
            // bit 1, the same as Body, so statics, triggers and bodies all pass the filter.
            btCollisionWorld::ClosestRayResultCallback cb(btVector3(eye.x, eye.y, eye.z), btVector3(to.x, to.y, to.z));
            w.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            if (cb.hasHit()) ++hits;
        }
    }
    state.counters["hits/fan"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayFan101_Bare)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Creating and destroying one body (with its box) among N static colliders; the frame runs no
// fixed step, so what is measured is registration and removal.
void BM_BodyCreateDestroyAmong(benchmark::State& state) {
    Scene scene;
    scene.makeCurrent();
    PhysicsWorld::of(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = scene.createObject("static");
        // A grid 3 units apart in rows of 100: i = 250 lands at (150, 0, 6). The new body appears
        // 5 units up between columns, touching none of them.
        g->transform().setPosition(Vec3(static_cast<float>(i % 100) * 3.0f, 0.0f, static_cast<float>(i / 100) * 3.0f));
        g->addComponent<BoxCollider>(Vec3(1.0f));
    }
    scene.time().timeScale = 0.0f;
    // An untimed frame first, so the statics' own setup is not charged to the loop.
    scene.step(1.0f / 60.0f);
    for (auto _ : state) {
        // Each round destroys the body it created, so the population stays at n however many
        // rounds run.
        GameObject* g = scene.createObject("body");
        g->transform().setPosition(Vec3(1.5f, 5.0f, 1.5f));
        g->addComponent<Rigidbody>();
        g->addComponent<BoxCollider>(Vec3(0.5f));
        scene.destroy(g);
        scene.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_BodyCreateDestroyAmong)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
