// A navigation update with 200 agents walking among walls: our layer (agents on scene objects,
// outside-move checks, stopping, transforms written) against a bare dtCrowd on the same mesh.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace {

constexpr int kAgents = 200;
constexpr float kFrame = 1.0f / 60.0f;

// The ground, walls and routes both benchmarks build afresh, so they walk the same course.
struct Level {
    Scene scene;
    std::vector<Vec3> start, goal;
    Level() {
        GameObject* g = scene.createObject("ground");
        MeshCollider::addGroundPlane(*g, 80, 80)->setNavRole(NavRole::Walkable);
        for (int i = 0; i < 12; ++i) {
            GameObject* w = scene.createObject("wall");
            // Walls stand 5.5 apart from x = -30 to 30.5, alternately at z = -8 and 8, so routes
            // have to weave between them.
            w->transform().setPosition({-30.0f + 5.5f * static_cast<float>(i), 1, (i % 2 ? 8.0f : -8.0f)});
            w->addComponent<BoxCollider>(Vec3(1, 2, 14))->setNavRole(NavRole::Blocking);
        }
        // Comes after the ground and walls have their roles, as the mesh is made from them.
        NavMesh::build(scene);
        for (int i = 0; i < kAgents; ++i) {
            float x = -34.0f + static_cast<float>(i % 20) * 3.5f;
            // Integer division makes ten rows of twenty. Agent 0 starts at (-34, -32) and agent
            // 199 at (32.5, -18.5); each goal is the start mirrored through the origin, so
            // everyone crosses the middle.
            float z = -32.0f + static_cast<float>(i / 20) * 1.5f;
            start.push_back({x, 0, z});
            goal.push_back({-x, 0, -z});
        }
    }
};

// The argument, 0 to 3, is the avoidance quality. Only nav.update() is timed along with the
// turning round of agents; the scene itself is never stepped.
void BM_Nav200_Ours(benchmark::State& state) {
    Level L;
    NavMesh& nav = NavMesh::of(L.scene);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* o = L.scene.createObject("monster");
        o->transform().setPosition(L.start[static_cast<size_t>(i)]);
        auto* a = o->addComponent<NavMeshAgent>();
        a->setStoppingDistance(0.5f);
        a->setAvoidanceQuality(static_cast<int>(state.range(0)));
        agents.push_back(a);
    }
    // An untimed update between adding the agents and sending them off keeps first-update work out
    // of the measurement.
    nav.update(L.scene, kFrame);
    std::vector<bool> outbound(kAgents, true);
    for (int i = 0; i < kAgents; ++i) agents[static_cast<size_t>(i)]->setDestination(L.goal[static_cast<size_t>(i)]);
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            auto* a = agents[static_cast<size_t>(i)];
            // The pending check stops an agent that was just turned round from being judged before
            // its new path is ready. The threshold of 1.0 lies beyond the stopping distance of
            // 0.5, so an agent that has stopped at its goal still gets turned.
            if (!a->pathPending() && a->remainingDistance() < 1.0f) {
                outbound[static_cast<size_t>(i)] = !outbound[static_cast<size_t>(i)];
                a->setDestination(outbound[static_cast<size_t>(i)] ? L.goal[static_cast<size_t>(i)] : L.start[static_cast<size_t>(i)]);
            }
        }
        nav.update(L.scene, kFrame);
    }
}
BENCHMARK(BM_Nav200_Ours)->Unit(benchmark::kMicrosecond)->DenseRange(0, 3);

// Runs the same course on a crowd of its own, borrowing the mesh and copying the filter and
// avoidance settings from our layer so that both search by the same rules.
void BM_Nav200_Bare(benchmark::State& state) {
    Level L;
    NavMesh& nav = NavMesh::of(L.scene);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(512, 2.0f, nav.detourMesh());
    *crowd->getEditableFilter(0) = *nav.filter();
    // Copies all four quality presets, since obstacleAvoidanceType below picks one by the
    // benchmark argument.
    for (int q = 0; q < 4; ++q) crowd->setObstacleAvoidanceParams(q, nav.crowd()->getObstacleAvoidanceParams(q));
    // Half extents of the box searched for a polygon around a target.
    const float ext[3] = {2, 4, 2};
    std::vector<int> idx;
    std::vector<Vec3> positions(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = 6.0f;
        p.pathOptimizationRange = 15.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.separationWeight = 2.0f;
        p.obstacleAvoidanceType = static_cast<unsigned char>(state.range(0));
        // Passes the address of x as a float[3], which relies on Vec3 keeping x, y and z next to
        // each other.
        idx.push_back(crowd->addAgent(&L.start[static_cast<size_t>(i)].x, &p));
    }
    // Detour wants a polygon and a point on it, not a bare position, so the target is first
    // snapped to the nearest polygon.
    auto request = [&](int i, const Vec3& target) {
        dtPolyRef ref = 0;
        float nearest[3];
        nav.query()->findNearestPoly(&target.x, ext, nav.filter(), &ref, nearest);
        crowd->requestMoveTarget(idx[static_cast<size_t>(i)], ref, nearest);
    };
    std::vector<bool> outbound(kAgents, true);
    for (int i = 0; i < kAgents; ++i) request(i, L.goal[static_cast<size_t>(i)]);
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[static_cast<size_t>(i)]);
            const Vec3& target = outbound[static_cast<size_t>(i)] ? L.goal[static_cast<size_t>(i)] : L.start[static_cast<size_t>(i)];
            // Straight-line distance on the ground plane; height is ignored.
            float dx = ag->npos[0] - target.x, dz = ag->npos[2] - target.z;
            // The state is not VALID while a new request is still being worked out, so this does
            // the job of pathPending() in the other benchmark.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && std::sqrt(dx * dx + dz * dz) < 1.0f) {
                outbound[static_cast<size_t>(i)] = !outbound[static_cast<size_t>(i)];
                request(i, outbound[static_cast<size_t>(i)] ? L.goal[static_cast<size_t>(i)] : L.start[static_cast<size_t>(i)]);
            }
        }
        crowd->update(kFrame, nullptr);
        // Copies each position out in place of our layer's transform writes; DoNotOptimize keeps
        // the compiler from dropping the copies.
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[static_cast<size_t>(i)]);
            positions[static_cast<size_t>(i)] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        }
        benchmark::DoNotOptimize(positions.data());
    }
    // Frees only the crowd. The mesh belongs to the level's navigation, which outlives it here.
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_Nav200_Bare)->Unit(benchmark::kMicrosecond)->DenseRange(0, 3);

} // namespace
