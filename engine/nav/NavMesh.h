#pragma once
// The navigation of one scene, on Recast/Detour. NavMesh::build collects the walkable ground
// and the blocking static colliders (Collider::navRole) and builds a tiled navigation mesh
// through a tile cache, so obstacles can carve it. Each frame (after routines and delayed
// calls) obstacle changes are applied, then the crowd moves every enabled agent with local
// avoidance and the agents write their objects' positions.
#include "engine/core/Scene.h"
#include "engine/physics/DebugDraw.h"

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtTileCache;
class dtQueryFilter;

namespace eng {

class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshSettings {
    float agentRadius = 0.5f;   // walls are kept this far from the mesh edge
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileSize = 48;            // cells per tile side
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    int maxAgents = 512;
    float maxAgentRadius = 2.0f;
    int maxObstacles = 1024;
};

class NavMesh : public SceneSystem {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& of(Scene& scene) { return scene.ensureSystem<NavMesh>(); }
    // Builds (or rebuilds, for a new level) the mesh of the scene; agents and obstacles carry
    // over. False, with a log line, when there is no walkable ground or Recast fails.
    static bool build(Scene& scene, const NavMeshSettings& settings = {});
    bool rebuild(Scene& scene, const NavMeshSettings& settings);
    bool built() const;
    const NavMeshSettings& settings() const { return settings_; }

    void onAfterRoutines(Scene& scene, float deltaSeconds) override;
    // Moves the agents by `seconds` now (the frame hook calls this).
    void update(Scene& scene, float seconds);

    // --- queries --------------------------------------------------------------------------
    // Nearest point on the mesh within maxDistance (horizontally and vertically).
    bool samplePosition(const Vec3& point, Vec3& out, float maxDistance) const;
    // Corner points of the shortest path, start and end included; false when no mesh or the
    // end cannot be reached (corners then lead to the nearest reachable point).
    bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    int tileCount() const;
    int polygonCount() const;
    std::vector<DebugSegment> debugLines() const;

    // --- engine internals (agents, obstacles, benchmarks) ----------------------------------
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    void addObstacle(NavMeshObstacle& o);
    void removeObstacle(NavMeshObstacle& o);
    void placeAgent(NavMeshAgent& a);  // into the crowd at its object's position
    dtNavMesh* detourMesh() const;
    dtNavMeshQuery* query() const;
    dtCrowd* crowd() const;
    dtTileCache* tileCache() const;
    const dtQueryFilter* filter() const;
    // Number of tile-cache tile rebuilds so far (obstacle carving).
    long long tileRebuilds() const { return tileRebuilds_; }

private:
    struct Impl;
    void requestTarget(NavMeshAgent& a);
    void updateObstacles();
    void followExternalMoves(NavMeshAgent& a);
    void afterCrowd(NavMeshAgent& a, float dt);

    std::unique_ptr<Impl> impl_;
    NavMeshSettings settings_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<unsigned int> orphanObstacles_;  // removals the full request queue refused
    long long tileRebuilds_ = 0;
    bool meshChanged_ = false;
    bool warnedNoMesh_ = false;
    Scene* scene_ = nullptr;
};

} // namespace eng
